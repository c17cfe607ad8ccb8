// Files a test puts into its application folder (the folder of the test
// programs, where the container, Startup and Change look); each is removed
// again when the AppFolder ends. Tests using it share the ctest resource
// lock "test_app_folder".
#ifndef CANOPY_TEST_APPFOLDER_H
#define CANOPY_TEST_APPFOLDER_H

#include <QByteArray>
#include <QString>
#include <QStringList>

class AppFolder {
public:
    AppFolder() = default;
    ~AppFolder();
    AppFolder(const AppFolder&) = delete;
    AppFolder& operator=(const AppFolder&) = delete;

    static QString path();
    // Writes (replaces) a file; relative to the folder, e.g. "config/x.xml".
    void write(const QString& relative, const QByteArray& content);
    void remove(const QString& relative);
    // config/pluginslib.xml and config/PluginsConfig.xml: the plugin
    // elements (see ContainerFiles::plugin) and the rule elements.
    void writeRegistry(const QString& mainPlugin, const QString& plugins, const QString& rules);

private:
    QStringList m_files;
};

#endif
