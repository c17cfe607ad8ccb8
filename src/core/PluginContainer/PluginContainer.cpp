// Construction and destruction of the plug-in container.
#include "PluginContainer.h"
#include "PluginContainer_p.h"

#include "CInitConfigThread.h"
#include "Change.h"
#include "CommonUtils.h"
#include "Log.h"
#include "PluginFolder.h"
#include "PluginIds.h"
#include "Startup.h"

#include <QPluginLoader>
#include <new>

namespace {
// Builds the container in a fixed order and takes it down again. The public constructor and
// ReadConfiguration both go through the private constructor, which only allocates the tables, and
// then share readConfiguration, so a tool that inspects an installation reads records and rules by
// the same path as a real start. Only the public constructor goes on to ask for the device
// manager, start the background step and choose the language. Destruction stops that step first,
// then unloads the plug-ins, then frees the tables.
const char kSource[] = "src/core/PluginContainer/PluginContainer";
}

PluginContainer::PluginContainer(bool bQuietStart)
    : m_dirPlugins(CommonUtils::GetPluginLibraryPath())
    , m_pHashPlugins(new (std::nothrow) QHash<QString, PluginInfo*>)
    , m_pListPlugins(new (std::nothrow) QList<PluginInfo*>)
    , m_pSetCommon(new (std::nothrow) QSet<QString>)
    , m_pHashEnable(new (std::nothrow) RuleTable)
    , m_pHashDisable(new (std::nothrow) RuleTable)
    , m_bDevMgrReady(false)
    , m_bConfigInitialized(false)
    , m_bQuietStart(bQuietStart)
    , m_pInitThread(nullptr)
    , m_bUseUserLocale(false)
    , d(new PluginContainerPrivate(this))
{
}

PluginContainerPrivate::PluginContainerPrivate(PluginContainer* container)
    : q(container)
{
}

PluginContainer::PluginContainer(QString strPluginsFile, QString strConfigFile, bool bQuietStart)
    : PluginContainer(bQuietStart)
{
    CLOG_DEBUG(Log::container, "%s: %s: entered, strPluginsFile = %s", kSource, "PluginContainer", CLOG_L8(strPluginsFile));
    // Without its tables the container stays empty: nothing is read, loaded or started, and the
    // destructor copes because it tests the pointers.
    if (!d->tablesReady()) {
        CLOG_DEBUG(Log::container, "%s: %s: m_pHashPlugins or m_pListPlugins is NULL", kSource, "PluginContainer");
        return;
    }

    // Must be set before the configuration is read: readRules compares each customize section's
    // name with it and skips the others.
    m_strCustomizeName = CommonUtils::GetSettings(QStringLiteral("customize"), QStringLiteral("operator"));
    CLOG_DEBUG(Log::container, "getDeviceName: m_strCustomizeName =>%s<=", CLOG_L8(m_strCustomizeName));

    d->m_bUserFolders = !Startup::IsSafeMode();
    d->readConfiguration(strPluginsFile, strConfigFile);
    updateCommonOperatorCustomization();
    d->applyCrashGuard();
    GetPlugin(QLatin1String(Clsid::DeviceManager), InterfaceNo::Service);
    d->startInitThread();
    setStartupLanguage();
    Change::GetSettingDefaultLang();
    if (!Change::LoadLangFile(QStringLiteral("CanopyPlugin"))) {
        CLOG_DEBUG(Log::container, "%s: %s: %s: load CanopyPlugin lan file failed", CLOG_TIME, kSource, "PluginContainer");
        Change::SetLangName(QStringLiteral("en-us"));
    }
}

PluginContainer* PluginContainer::ReadConfiguration(QString strPluginsFile, QString strConfigFile,
                                                    QString strCustomizeName, bool bUserFolders)
{
    // Returned even when a table could not be allocated, then with nothing read, so the caller
    // must delete it in either case.
    auto* container = new PluginContainer(false);
    if (!container->d->tablesReady())
        return container;
    container->m_strCustomizeName = strCustomizeName;
    container->d->m_bUserFolders = bUserFolders;
    container->d->readConfiguration(strPluginsFile, strConfigFile);
    container->updateCommonOperatorCustomization();
    return container;
}

bool PluginContainerPrivate::tablesReady() const
{
    return q->m_pHashPlugins && q->m_pListPlugins && q->m_pSetCommon && q->m_pHashEnable && q->m_pHashDisable;
}

// Records of the main file, then of the drop-ins, the user's last; then the
// rules in the same order, so that any rule may name any record. The user's
// records are read before any rule, so that they are checked against every
// record the installation has, also one that a customize rule removes.
void PluginContainerPrivate::readConfiguration(const QString& strPluginsFile, const QString& strConfigFile)
{
    q->populatePluginInfo(strPluginsFile);
    DropIns dropIns = readDropInRecords(q->GetDropInFiles(strPluginsFile));
    dropIns += readUserDropInRecords();
    q->populatePluginsConfig(strConfigFile);
    readDropInRules(dropIns);
    publishUserPlugins();
}

PluginContainer::~PluginContainer()
{
    d->stopInitThread();
    // Taken only after the start-up thread was stopped, and held to the end of the body, which
    // still comes before the mutex member itself is destroyed.
    QMutexLocker lock(&m_mutex);
    if (m_pListPlugins && m_pHashPlugins)
        UnloadAllPlugins();
    // Frees only the hash; the records it points to are freed through the list, which also holds
    // those whose place in the hash a later record with the same CLSID took.
    delete m_pHashPlugins;
    if (m_pListPlugins) {
        // A loader whose unload failed is still the record's; deleting it
        // leaves the library loaded.
        for (PluginInfo* info : qAsConst(*m_pListPlugins))
            delete info->m_pLoader;
        qDeleteAll(*m_pListPlugins);
    }
    delete m_pListPlugins;
    delete m_pSetCommon;
    delete m_pHashEnable;
    delete m_pHashDisable;
    if (d->m_bUserFolders)
        PluginFolder::SetUserPlugins({}, {});
    delete d;
}

void PluginContainer::Release()
{
}

int PluginContainer::GetLastError()
{
    // No error is stored for this call; failures to read the configuration are told by
    // GetConfigError instead.
    return 0;
}
