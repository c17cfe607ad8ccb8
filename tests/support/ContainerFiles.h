// Writes pluginslib.xml, PluginsConfig.xml and drop-ins for a container test, and
// reads the calls the fixture plug-ins recorded.
#ifndef CANOPY_TEST_CONTAINERFILES_H
#define CANOPY_TEST_CONTAINERFILES_H

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class IPluginContainer;

class ContainerFiles {
public:
    ContainerFiles();
    // A <plugin> element with every child; setting_title is true so that
    // GetSettingsPlugins lists exactly the enabled plug-ins.
    static QString plugin(const QString& name, const QString& clsid, const QString& url, int type = 0,
                          bool active = true, bool isStatic = false);
    // Writes pluginslib.xml with the main plug-in and the plugin elements.
    void writeLib(const QString& mainPlugin, const QString& plugins);
    void writeLibRaw(const QByteArray& content);
    void writeConfig(const QString& content);
    // A registry drop-in: a records part (plugin elements) and a rules part.
    static QByteArray dropIn(const QString& plugins, const QString& rules);
    // Writes plugins.d/<name> beside pluginslib.xml.
    void writeDropIn(const QString& name, const QByteArray& content);
    QString dropInPath(const QString& name) const;
    QString libPath() const;
    QString configPath() const;

    // Lets the fixture plug-ins call back into a container built without
    // Startup (null: no more).
    static void lend(IPluginContainer* container);

    // "<name>:<call>" lines recorded by the fixture plug-ins.
    static QStringList calls(const QString& userData);

private:
    QTemporaryDir m_dir;
};

#endif
