// The container's own side: the state and the steps of reading, loading and
// leaving out plug-ins that are not part of the container's interface, kept
// out of PluginContainer.h so that they can change without changing the
// installed class. Not installed.
#ifndef CANOPY_PLUGINCONTAINER_P_H
#define CANOPY_PLUGINCONTAINER_P_H

#include "CrashGuard.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

class IBasePlugin;
class PluginContainer;
class PluginInfo;
class QObject;
class QPluginLoader;
class QXmlStreamReader;

class PluginContainerPrivate {
    Q_DISABLE_COPY(PluginContainerPrivate)

public:
    explicit PluginContainerPrivate(PluginContainer* container);

    bool tablesReady() const;
    // The records of the registry file and the drop-ins, then their rules.
    void readConfiguration(const QString& strPluginsFile, const QString& strConfigFile);

    // A registry drop-in that was read well: its file and its content.
    using DropIns = QList<QPair<QString, QByteArray>>;

    // Configuration files.
    bool readRegistry(QXmlStreamReader& xml, const QString& path, bool dropIn, QList<PluginInfo*>& records);
    PluginInfo* readPluginElement(QXmlStreamReader& xml);
    bool readRules(QXmlStreamReader& xml, const QString& path, bool dropIn);
    void readCommonElements(QXmlStreamReader& xml);
    void noteConfigError(const QString& text);
    // A reader's error: the file, line, column and the reader's text.
    static QString configErrorText(const QXmlStreamReader& xml, const QString& path);

    // Registry drop-ins (config/plugins.d beside pluginslib.xml).
    DropIns readDropInRecords(const QString& pluginsFile);
    bool readDropIn(const QString& path, QByteArray& content);
    void addDropInRecord(PluginInfo* info, const QString& path);
    const PluginInfo* registeredAs(const PluginInfo* info) const;
    void readDropInRules(const DropIns& dropIns);
    bool keepsMainFrame(const QString& clsid);

    // Loading and lifetime.
    QObject* loadLibrary(PluginInfo* info, const QString& url);
    // Why the loader's library must not be loaded (built for another SDK);
    // empty when it may. Reads the metadata only.
    QString refusal(QPluginLoader& loader, const PluginInfo* info, const QString& path);
    QFileInfoList libraryFiles(const QString& url);
    bool loadRecord(PluginInfo* info);
    PluginInfo* findRecord(const QString& clsidOrName);
    IBasePlugin* initialisedPlugin(const QString& clsid);
    IBasePlugin* notifiablePlugin(const QString& clsid, PluginInfo** info);
    bool isMainFrame(const PluginInfo* info) const;

    // Plug-ins left out.
    void applyCrashGuard();
    void decideAfterCrash(const CrashGuard::Entry& entry);
    void refusePlugin(PluginInfo* info, const char* what);

    // Customization and the start-up thread.
    static bool ruleMatches(const QString& key, const QString& ruleKey);
    void startInitThread();
    void stopInitThread();

    PluginContainer* const q;
    // The files of the plug-in folder, listed on the first look-up that
    // needs them.
    QFileInfoList m_listFolderFiles;
    bool m_bFolderListed = false;
    QString m_strConfigError;
    // The drop-in whose rules are being read; empty otherwise.
    QString m_strDropIn;
    CrashGuard m_guard;
    QSet<QString> m_setLeftOut;
};

#endif
