// The plug-in container: the registry read from the configuration files,
// loading and lifetime of plug-ins, and device and operator customization.
#ifndef CANOPY_PLUGINCONTAINER_H
#define CANOPY_PLUGINCONTAINER_H

#include "CoreExport.h"
#include "IPluginContainer.h"
#include "LanguageInfoEx.h"
#include "PluginInfo.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringView>
#include <atomic>

class CInitConfigThread;
class IBasePlugin;
class PluginContainerPrivate;
class QXmlStreamReader;

class CORE_EXPORT PluginContainer : public IPluginContainer {
    Q_DISABLE_COPY(PluginContainer)

public:
    PluginContainer(QString strPluginsFile, QString strConfigFile, bool bQuietStart);
    ~PluginContainer() override;

    void Release() override;
    int GetLastError() override;

    bool IsPluginAvailable(QString strPluginClsid) override;
    bool IsPluginLoaded(QString strPluginClsid) override;
    QList<QString> GetLoadedPluginClsids() override;
    QList<QString> GetPluginClsidsByType(int nType) override;
    QList<QString> GetSettingsPlugins() override;
    QObject* GetPlugin(QString strClsidOrName, int nInterface) override;
    int GetPluginType(QString strPluginClsid) override;
    QString GetMainFramePluginName() override;
    void LoadAllStaticOrActivePlugin() override;
    bool IsCustomizationForDevice(QString strKey) override;
    bool UnloadPlugin(QString strClsidOrName) override;
    bool UnloadAllPlugins() override;
    void ApplyCustomizationForDevice(QString strDevice) override;
    QString GetPluginNameByClsid(QString strClsid) override;
    QString GetClsidByName(QString strName) override;
    void HandleDeviceSwitched(QString strDevice, QList<QString>& enabledNow, QList<QString>& disabledNow) override;
    bool DestroyPlugin(QString strClsid) override;
    bool IsPluginsConfigInitialized() override;
    void StartInitPluginsConfig() override;
    void UpdateAllStaticOrActivePlugins() override;
    QList<QString> GetGIDGroups() override;
    bool UnRegisterFormPluginContainer(QString strClsid) override;

    // Calls ChangeLang(strLang) of every UI plug-in (type 0) that is loaded
    // and initialised, the main frame excepted, in registry order and under
    // the registry's lock; returns how many were called.
    int ChangeLangOfUIPlugins(const QString& strLang);

    // The start-up language decision.
    QString GetAdapterLang();
    bool GetCurLanguageInfo(QList<LanguageInfoEx>& out);
    QString GetCurrentSystemLang();

    // Why config/pluginslib.xml or config/PluginsConfig.xml could not be
    // read: the file and the reader's error, with its line and column when
    // the file is not well formed; empty when both were read. Drop-ins
    // (plugins.d beside pluginslib.xml) are never part of it.
    QString GetConfigError() const;
    // Whether the customization rules enable the plug-in; false when it is
    // not registered.
    bool IsPluginEnabled(QString strClsid);
    // Whether this start leaves the plug-in out (it stopped an earlier
    // start, its Init threw, or safe mode); such a plug-in is never handed
    // out nor loaded.
    bool IsPluginLeftOut(QString strClsid);

    // For tools that inspect an installation: a container that reads the two
    // configuration files and the drop-ins with the readers above, applying
    // the customize section named strCustomizeName, and enables the common
    // plug-ins. It loads no plug-in, starts no thread and reads or writes no
    // setting. With bUserFolders it reads the user's plug-in folders too.
    // The caller owns it.
    static PluginContainer* ReadConfiguration(QString strPluginsFile, QString strConfigFile,
                                              QString strCustomizeName, bool bUserFolders = false);
    // Copies of the records, in file order; their loader and plug-in
    // pointers are not for use.
    QList<PluginInfo> GetPluginRecords();
    // The stored rules as (key, CLSID) pairs: the enable rules, or the
    // disable rules.
    QList<QPair<QString, QString>> GetRules(bool bEnable);
    // The library files a load of strUrl tries, in the order it tries them
    // (absolute paths); none for an empty url.
    QStringList GetLibraryFiles(QString strUrl);
    // The registry drop-ins read after the registry file strPluginsFile,
    // in the order they are read.
    static QStringList GetDropInFiles(const QString& strPluginsFile);
    // The languages SysConfig.dat of the application folder offers, in key
    // order; false when it cannot be read.
    bool getLanguageList(QStringList& out);

    // Device events of the SDK, on the SDK's thread.
    static bool OnDevMgrEvent(int enNotifyType, void* data);

    static QString m_strDeviceName;
    static QRecursiveMutex m_LockStrDevName;

private:
    friend class PluginContainerPrivate;
    using RuleTable = QMultiHash<QString, QString>;

    // The members, with empty tables; reads nothing.
    explicit PluginContainer(bool bQuietStart);

    // Configuration files.
    bool populatePluginInfo(QString path);
    void populatePluginsConfig(QString path);
    void readDeviceElements(const QString& key, QXmlStreamReader& xml);
    void readCustomizeElements(QXmlStreamReader& xml);
    bool isPluginInList(QString clsid);
    void addToDisEnableList(QString key, RuleTable* table, QStringView clsid, bool enable);
    void removePluginInfo(QString clsid);

    // Loading and lifetime.
    QObject* loadPlugin(PluginInfo* info, QString url);
    void initPlugin(QObject* plugin, QString clsid, PluginInfo* info);
    QObject* getPlugin(QString id, bool bInit, int nInterface);
    bool unloadPlugin(PluginInfo* info);
    void loadAllStaticOrActivePlugin();
    QString getPluginNameByClsid(QString clsid);

    // Customization.
    void updatePluginInfo(QString clsid, bool enable);
    void processFromSet(const QSet<QString>& set, bool enable);
    void updateCommonOperatorCustomization();
    void processFromList(QString key, const RuleTable& table, bool enable);
    void updateDeviceCustomization(QString key);
    void disableAllPlugins();
    QString getDeviceName();

    // Start-up language.
    void setStartupLanguage();
    bool isFirstTimeStart();
    void setRunningMark();
    QString decideDefaultLanguage(const QStringList& available);
    QString getDefaultLan(const QHash<QString, QString>& candidates, const QStringList& available,
                          const QList<LanguageInfoEx>& entries);
    QString getShortLan(const QString& longName, const QList<LanguageInfoEx>& entries);

    QDir m_dirPlugins;
    QString m_strMainPlugin;
    QHash<QString, PluginInfo*>* m_pHashPlugins;
    QList<PluginInfo*>* m_pListPlugins;
    QSet<QString>* m_pSetCommon;
    RuleTable* m_pHashEnable;
    RuleTable* m_pHashDisable;
    QString m_strCustomizeName;
    bool m_bDevMgrReady;
    QList<QString> m_listGIDGroups;
    QRecursiveMutex m_mutex;
    // Written by the start-up thread, read without the registry mutex.
    std::atomic<bool> m_bConfigInitialized;
    bool m_bQuietStart;
    CInitConfigThread* m_pInitThread;
    bool m_bUseUserLocale;
    // The rest of the container's state (PluginContainer_p.h); owned.
    PluginContainerPrivate* const d;
};

#endif
