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

    // Registry drop-ins (config/plugins.d beside pluginslib.xml, then the
    // user's, PluginContainerUser.cpp).
    DropIns readDropInRecords(const QStringList& paths);
    DropIns readUserDropInRecords();
    bool readDropIn(const QString& path, QByteArray& content);
    void addDropInRecord(PluginInfo* info, const QString& path);
    const PluginInfo* registeredAs(const PluginInfo* info) const;
    void readDropInRules(const DropIns& dropIns);
    bool keepsMainFrame(const QString& clsid);
    bool isUserPlugin(const PluginInfo* info) const;
    bool claimsMainFrame(const PluginInfo* info, const QString& path) const;
    bool refusesUserRule(const QString& clsid);
    QString userRefusal(const PluginInfo* info, const QString& path) const;
    QFileInfoList userLibraryFiles(const QString& url);
    void publishUserPlugins();

    // Loading and lifetime.
    QObject* loadLibrary(PluginInfo* info, const QString& url);
    // Why the loader's library must not be loaded (built for another SDK);
    // empty when it may. Reads the metadata only.
    QString refusal(QPluginLoader& loader, const PluginInfo* info, const QString& path);
    QFileInfoList libraryFiles(const PluginInfo* info, const QString& url);
    // The libraries for a url among the files: the one named exactly after
    // it, else those whose names start with it.
    static QFileInfoList matchingLibraries(const QFileInfoList& files, const QString& url);
    bool loadRecord(PluginInfo* info);
    void sayLeftOut(const PluginInfo* info);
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
    // The plug-ins whose library could not be loaded, said once each.
    QSet<QString> m_setLoadFailSaid;
    // Whether the user's plug-in folders are read (not in safe mode, not
    // for a tool unless it asks), and the CLSIDs of the records read there.
    bool m_bUserFolders = false;
    QSet<QString> m_setUserPlugins;
};

#endif
