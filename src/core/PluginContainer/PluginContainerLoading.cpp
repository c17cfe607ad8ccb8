// Loading, initialising, handing out and unloading plug-ins, and the
// queries over the registry.
#include "PluginContainer.h"
#include "PluginContainer_p.h"

#include "IBasePlugin.h"
#include "LibraryName.h"
#include "Log.h"
#include "PluginIds.h"
#include "PluginSdkVersion.h"
#include "StartupProfile.h"

#include <QFileInfo>
#include <QLibrary>
#include <QPluginLoader>
#include <exception>

namespace {
// Takes a plug-in from its registry record to a usable object and back: finds the library, vets
// it, creates the root object, runs Init, and later tells the plug-in to stop and unloads it.
// Loading and Init are separate steps, tracked by the record's loaded and initialised flags, so a
// plug-in can be loaded without being started. Records are reached by CLSID through a table or in
// order through a list, and both give the same shared state. Public calls that touch records take
// the container's mutex and call one another while holding it, so that mutex has to be recursive.
const char kSource[] = "src/core/PluginContainer/PluginContainer";

// Plug-ins the initial bulk load leaves for later.
bool isDeferred(const QString& clsid)
{
    // Only the bulk load asks this. A later GetPlugin or UpdateAllStaticOrActivePlugins loads
    // these two like other plug-ins.
    return clsid == QLatin1String(Clsid::NotBulkLoadedA) || clsid == QLatin1String(Clsid::NotBulkLoadedB);
}
}

// The library files for a url, in the folder's order: the one named exactly
// the url followed by the platform's library suffix when there is one, else
// every library whose name starts with the url (versioned names), so that
// another library that merely shares the prefix is never taken for it.
// The url is compared as the text it is, not as a name filter, which would
// read "*", "?" and "[" in it as wildcards; the case is ignored, as the name
// filter ignored it. The exact file is looked for by its name first; the
// folder is listed only when that does not settle it, and once for the
// container's life, so loading many plug-ins stays linear. A user's plug-in
// (info; null for none) is looked for in the user's library folder only.
QFileInfoList PluginContainerPrivate::libraryFiles(const PluginInfo* info, const QString& url)
{
    if (info && isUserPlugin(info))
        return userLibraryFiles(url);
    const QString exactName = LibraryName::Exact(url);
    if (!exactName.isEmpty()) {
        // This looks at the disk on each call, so a library added under its exact name after the
        // folder was listed is still found. One added under a versioned name is not, because the
        // list is kept.
        const QFileInfo exact(q->m_dirPlugins, exactName);
        if (exact.isFile())
            return {exact};
    }
    // A flag of its own, not a test for an empty list, so that an empty folder is not listed again
    // on each look-up.
    if (!m_bFolderListed) {
        m_listFolderFiles = q->m_dirPlugins.entryInfoList(QStringList(), QDir::Files, QDir::Unsorted);
        m_bFolderListed = true;
    }
    return matchingLibraries(m_listFolderFiles, url);
}

QFileInfoList PluginContainerPrivate::matchingLibraries(const QFileInfoList& files, const QString& url)
{
    QFileInfoList exact, prefixed;
    for (const QFileInfo& file : files) {
        if (!file.fileName().startsWith(url, Qt::CaseInsensitive) || !QLibrary::isLibrary(file.fileName()))
            continue;
        // For the url "Foo", "Foo.dll" has the base name "Foo" and is exact, while "Foo.2.dll" has
        // "Foo.2" and is only a prefix match; with both present just the first is returned. This
        // comparison minds the case, unlike the prefix test above, so "foo.dll" counts as a prefix
        // match.
        if (file.completeBaseName() == url)
            exact << file;
        else
            prefixed << file;
    }
    return exact.isEmpty() ? prefixed : exact;
}

bool PluginContainerPrivate::isMainFrame(const PluginInfo* info) const
{
    return info->m_strClsid == q->m_strMainPlugin;
}

PluginInfo* PluginContainerPrivate::findRecord(const QString& clsidOrName)
{
    // The CLSID is tried first, so a text that is one plug-in's CLSID and another's name finds the
    // former. The result is null when neither fits.
    PluginInfo* info = q->m_pHashPlugins->value(clsidOrName);
    if (!info)
        info = q->m_pHashPlugins->value(q->GetClsidByName(clsidOrName));
    return info;
}

// Gives the root object, or null with the reason left in the record's m_strLoadError. It sets
// neither the loaded flag nor the plug-in pointer: the callers, getPlugin and loadRecord, do that
// on success, and without it the next request would load the library again.
QObject* PluginContainer::loadPlugin(PluginInfo* info, QString url)
{
    CLOG_DEBUG(Log::container, "%s: %s: entered, m_dirPlugins = %s", kSource, "loadPlugin", CLOG_L8(m_dirPlugins.absolutePath()));
    // An empty url (say, a record whose static element stood before its url)
    // names no library; as a prefix it would match every one in the folder.
    if (url.isEmpty()) {
        CLOG_WARNING(Log::install, "%s: %s: %s has no url, no library is loaded", kSource, "loadPlugin", CLOG_L8(info->m_strName));
        info->m_strLoadError = QStringLiteral("its record has no url");
        return nullptr;
    }
    // The span is added for failed loads too, marked as such, so time lost on a library that does
    // not load also shows in the start-up profile.
    const qint64 begin = StartupProfile::Now();
    QObject* plugin = d->loadLibrary(info, url);
    StartupProfile::AddSpan(QStringLiteral("load ") + info->m_strName + (plugin ? QString() : QStringLiteral(" (failed)")),
                            begin);
    return plugin;
}

// The first library for the url whose root object can be created. The
// record keeps why each file tried failed.
QObject* PluginContainerPrivate::loadLibrary(PluginInfo* info, const QString& url)
{
    const QFileInfoList files = libraryFiles(info, url);
    // An error from an earlier attempt must not survive: when no file matches, the text stays
    // empty, and sayLeftOut takes that to mean that no library was found.
    info->m_strLoadError.clear();
    QStringList errors;
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        CLOG_DEBUG(Log::container, "%s: %s: strFileName = %s", kSource, "loadPlugin", CLOG_L8(path));
        auto* loader = new QPluginLoader(path);
        // Every symbol resolved at load: a library that needs a function no
        // loaded library has fails here, with the loader's error, instead of
        // ending the process when the function is first called.
        loader->setLoadHints(loader->loadHints() | QLibrary::ResolveAllSymbolsHint);
        // This has to come before instance(), which loads the library and so runs its code. A
        // refused file never gets that far, and the loop goes on to the next candidate.
        const QString refused = refusal(*loader, info, path);
        QObject* plugin = nullptr;
        if (refused.isEmpty()) {
            // The guard's scope covers the creation of the root object and nothing else; it ends
            // with this block, before the result is examined.
            CrashGuard::Scope inside(m_guard, info->m_strClsid, info->m_strName);
            plugin = loader->instance();
        }
        if (plugin) {
            CLOG_DEBUG(Log::container, "%s: %s: strFileName = %s, QObject* plugin loaded successfully %s", kSource, "loadPlugin",
                       CLOG_L8(path), CLOG_L8(url));
            // The record now owns the loader. It must outlive this call because unloadPlugin needs
            // it to unload the library, and deletes it afterwards.
            info->m_pLoader = loader;
            info->m_strLoadError.clear();
            return plugin;
        }
        // A refused library was never loaded, so the loader has no error of its own to give and
        // the refusal is used. The text must be taken before the loader is deleted below.
        const QString error = refused.isEmpty() ? loader->errorString() : refused;
        CLOG_DEBUG(Log::container, "%s: %s: %s: error : %s", kSource, "loadPlugin", CLOG_L8(path), CLOG_L8(error));
        errors << path + QStringLiteral(": ") + error;
        delete loader;
    }
    // With two candidates that both fail, the record reads "path1: error1; path2: error2". With
    // none it stays empty.
    info->m_strLoadError = errors.join(QStringLiteral("; "));
    return nullptr;
}

// The SDK version the library's metadata records, read before the library
// is loaded (loading runs its code).
QString PluginContainerPrivate::refusal(QPluginLoader& loader, const PluginInfo* info, const QString& path)
{
    // The check on a user's library comes first, so its metadata is not even read when the file is
    // refused. For an installed plug-in this gives an empty text and the version check decides
    // alone.
    const QString untrusted = userRefusal(info, path);
    if (!untrusted.isEmpty())
        return untrusted;
    const QString recorded = PluginSdkVersion::Recorded(loader.metaData());
    if (recorded.isEmpty()) {
        CLOG_DEBUG(Log::container, "%s: %s: %s records no SDK version; it is loaded without a version check", kSource,
                   "loadPlugin", CLOG_L8(path));
        return QString();
    }
    const QString why = PluginSdkVersion::Refusal(recorded);
    if (!why.isEmpty())
        CLOG_WARNING(Log::install, "%s: %s: %s: %s is not loaded: %s", kSource, "loadPlugin", CLOG_L8(info->m_strName),
                     CLOG_L8(path), CLOG_L8(why));
    return why;
}

// Runs Init at most once for each time the library is loaded: the initialised flag stops a second
// call, and only unloadPlugin clears it here. Callers may therefore pass records that are already
// initialised, as the bulk load does. A null plug-in is logged and ignored.
void PluginContainer::initPlugin(QObject* plugin, QString clsid, PluginInfo* info)
{
    CLOG_DEBUG(Log::container, "%s: %s: %s: called", CLOG_TIME, kSource, "initPlugin");
    if (info->m_bInitialized) {
        CLOG_DEBUG(Log::container, "%s: %s: %s: %s is initialized", CLOG_TIME, kSource, "initPlugin", CLOG_L8(clsid));
        return;
    }
    if (!plugin) {
        CLOG_DEBUG(Log::container, "%s: %s: %s: pPlugin is NULL", CLOG_TIME, kSource, "initPlugin");
        return;
    }
    // An object without this interface has no Init to run. Its record stays loaded but not
    // initialised, and getPlugin can still hand out the object itself.
    IBasePlugin* base = qobject_cast<IBasePlugin*>(plugin);
    if (!base)
        return;
    // Set before Init runs, so that a request for this plug-in made from within its own Init finds
    // it initialised and does not start Init again. It also stays set when Init returns false, so
    // a failed Init is not tried again on the next request.
    info->SetInitialized(true);
    CLOG_CRITICAL(Log::container, "%s: %s: base IBasePlugin load success, %s init: Start", kSource, "initPlugin",
                  CLOG_L8(info->m_strName));
    const qint64 begin = StartupProfile::Now();
    // Stays false when Init throws, so an exception is logged, and counted for the device manager
    // below, as a failed Init.
    bool ok = false;
    // The plug-in boundary: an exception that escapes Init ends here.
    try {
        CrashGuard::Scope inside(d->m_guard, clsid, info->m_strName);
        ok = base->Init();
    } catch (const std::exception& e) {
        d->refusePlugin(info, e.what());
    } catch (...) {
        d->refusePlugin(info, "not a std::exception");
    }
    // The clock's difference is divided by 1000 and cut to whole milliseconds: 2700 gives 2, and
    // anything under 1000 gives 0.
    const int elapsedMs = static_cast<int>((StartupProfile::Now() - begin) / 1000);
    StartupProfile::AddSpan(QStringLiteral("Init ") + info->m_strName, begin);
    CLOG_CRITICAL(Log::container, "%s: %s: base IBasePlugin load success, init=%d, %s init: elapsed=%dms", kSource, "initPlugin",
                  ok ? 1 : 0, CLOG_L8(info->m_strName), elapsedMs);
    // The container's readiness flag follows this one plug-in's Init result; other plug-ins leave
    // it alone.
    if (clsid == QLatin1String(Clsid::DeviceManager))
        m_bDevMgrReady = ok;
}

// The central way to a plug-in: finds the record, loads the library if needed, runs Init when
// bInit asks for it, then gives the interface with the number nInterface. Null covers each
// failure: unknown, disabled, left out, not loadable, or without that interface.
QObject* PluginContainer::getPlugin(QString id, bool bInit, int nInterface)
{
    QMutexLocker lock(&m_mutex);
    CLOG_DEBUG(Log::container, "%s: %s: entered", kSource, "getPlugin");
    // From here on id is meant to be a CLSID, which m_setLeftOut and initPlugin work with. A name
    // given by the caller is translated once, here.
    if (!m_pHashPlugins->contains(id))
        id = GetClsidByName(id);
    PluginInfo* info = m_pHashPlugins->value(id);
    if (!info)
        return nullptr;
    if (!info->m_bEnabled) {
        CLOG_DEBUG(Log::container, "%s: %s: %s not enabled", kSource, "getPlugin", CLOG_L8(id));
        return nullptr;
    }
    // Asked before the cached object is considered, so a plug-in left out after it was loaded is
    // no longer handed out.
    if (d->m_setLeftOut.contains(id)) {
        CLOG_DEBUG(Log::container, "%s: %s: %s is left out of this start", kSource, "getPlugin", CLOG_L8(id));
        return nullptr;
    }
    if (info->m_bLoaded && info->m_bInitialized) {
        CLOG_DEBUG(Log::container, "%s: %s: %s already loaded,,,returning cached pointer", kSource, "getPlugin",
                   CLOG_L8(info->m_strName));
    } else {
        // A record can be loaded but not initialised, for instance after IsPluginAvailable. Its
        // object is then reused, and only Init is still to be done.
        QObject* plugin = info->m_bLoaded ? info->m_pPlugin : loadPlugin(info, info->m_strUrl);
        if (!plugin) {
            CLOG_DEBUG(Log::container, "%s: %s: %s plugin NOT LOADED !!!,,,", kSource, "getPlugin", CLOG_L8(info->m_strUrl));
            d->sayLeftOut(info);
            return nullptr;
        }
        CLOG_DEBUG(Log::container, "%s: %s: %s plugin loaded,,,", kSource, "getPlugin", CLOG_L8(info->m_strUrl));
        // Recorded before Init, so that a plug-in asking for itself in Init
        // gets this object instead of a second load of its library.
        info->SetLoaded(true);
        info->SetPlugin(plugin);
        if (bInit && !info->m_bInitialized)
            initPlugin(plugin, id, info);
        // The set is looked at a second time because the plug-in may have been put into it while
        // Init ran. The object must then not reach the caller, although its library was loaded.
        if (d->m_setLeftOut.contains(id))
            return nullptr;
    }
    // This number asks for the root object itself, which works without IBasePlugin. Other numbers
    // are passed to the plug-in's own QueryInterface, and an object that lacks IBasePlugin gives
    // null for them.
    if (nInterface == InterfaceNo::Self)
        return info->m_pPlugin;
    IBasePlugin* base = qobject_cast<IBasePlugin*>(info->m_pPlugin);
    QObject* out = nullptr;
    if (base && base->QueryInterface(nInterface, &out))
        return out;
    return nullptr;
}

QObject* PluginContainer::GetPlugin(QString strClsidOrName, int nInterface)
{
    QMutexLocker lock(&m_mutex);
    CLOG_DEBUG(Log::container, "%s: %s: entered", kSource, "GetPlugin");
    return getPlugin(strClsidOrName, true, nInterface);
}

// Answers by really loading the library, so a first call can be slow and leaves the plug-in
// loaded. Init is not run. Only a CLSID is accepted: a name is not found in the table and gives
// false.
bool PluginContainer::IsPluginAvailable(QString strPluginClsid)
{
    QMutexLocker lock(&m_mutex);
    const PluginInfo* info = m_pHashPlugins->value(strPluginClsid);
    if (info && info->m_bEnabled && getPlugin(strPluginClsid, false, InterfaceNo::Self)) {
        CLOG_DEBUG(Log::container, "%s: %s: %s is available", kSource, "IsPluginAvailable", CLOG_L8(strPluginClsid));
        return true;
    }
    CLOG_DEBUG(Log::container, "%s: %s: %s is not available", kSource, "IsPluginAvailable", CLOG_L8(strPluginClsid));
    return false;
}

// Loads a record's library when it is not loaded yet; true when loaded.
// A registered plug-in without a loadable library is a broken
// installation: said once, for a person to act on, whichever load found it.
// The main frame's own failure is reported by the start-up.
void PluginContainerPrivate::sayLeftOut(const PluginInfo* info)
{
    // Keyed by CLSID, so repeated requests for a missing plug-in warn once in the container's
    // life. A record without a url is skipped because loadPlugin has already warned about it.
    if (isMainFrame(info) || info->m_strUrl.isEmpty() || m_setLoadFailSaid.contains(info->m_strClsid))
        return;
    m_setLoadFailSaid.insert(info->m_strClsid);
    const QString why = info->m_strLoadError.isEmpty()
                            ? QStringLiteral("no library %1 in %2").arg(info->m_strUrl, q->m_dirPlugins.absolutePath())
                            : info->m_strLoadError;
    CLOG_WARNING(Log::install, "%s: %s: the plug-in %s is left out: %s", kSource, "getPlugin", CLOG_L8(info->m_strName),
                 CLOG_L8(why));
}

// Loads without Init, which is left to the caller. The enabled flag is not looked at here either,
// so the caller has to check it first.
bool PluginContainerPrivate::loadRecord(PluginInfo* info)
{
    if (info->m_bLoaded)
        return true;
    if (m_setLeftOut.contains(info->m_strClsid))
        return false;
    QObject* plugin = q->loadPlugin(info, info->m_strUrl);
    if (!plugin) {
        sayLeftOut(info);
        return false;
    }
    info->SetLoaded(true);
    info->SetPlugin(plugin);
    return true;
}

// Works in two passes: all libraries first, then Init. A plug-in whose Init asks for another one
// of this load thus finds its library already loaded, whatever their order in the list; getPlugin
// then initialises that one early, and the second pass passes over it.
void PluginContainer::loadAllStaticOrActivePlugin()
{
    QMutexLocker lock(&m_mutex);
    for (PluginInfo* info : *m_pListPlugins) {
        if (!info->m_bEnabled || !(info->m_bActive || info->m_bStatic))
            continue;
        if (isDeferred(info->m_strClsid)) {
            CLOG_DEBUG(Log::container, "%s: %s: %s is not going to be loaded at first...", kSource, "loadAllStaticOrActivePlugin",
                       CLOG_L8(info->m_strName));
            continue;
        }
        CLOG_DEBUG(Log::container, "%s: %s: %s to be loaded...", kSource, "loadAllStaticOrActivePlugin", CLOG_L8(info->m_strUrl));
        d->loadRecord(info);
    }
    // This pass goes by the loaded flag alone, so it also initialises plug-ins that an earlier
    // call had loaded without starting.
    for (PluginInfo* info : *m_pListPlugins) {
        if (!info->m_bLoaded)
            continue;
        CLOG_DEBUG(Log::container, "%s: %s: %s calling initPlugin", kSource, "loadAllStaticOrActivePlugin", CLOG_L8(info->m_strName));
        initPlugin(info->m_pPlugin, info->m_strClsid, info);
    }
}

void PluginContainer::LoadAllStaticOrActivePlugin()
{
    QMutexLocker lock(&m_mutex);
    loadAllStaticOrActivePlugin();
    CLOG_DEBUG(Log::container, "%s: %s: plugin count = %d", kSource, "LoadAllStaticOrActivePlugin", int(m_pHashPlugins->size()));
}

// Brings the loaded plug-ins in line with the records' current flags: loads what is now wanted,
// unloads what is now disabled, then initialises what is loaded and not yet started. An enabled
// plug-in that is neither active nor static is neither loaded nor unloaded here, and the main
// frame is never unloaded.
void PluginContainer::UpdateAllStaticOrActivePlugins()
{
    QMutexLocker lock(&m_mutex);
    for (PluginInfo* info : *m_pListPlugins) {
        if (info->m_bEnabled && (info->m_bActive || info->m_bStatic)) {
            CLOG_DEBUG(Log::container, "%s: %s: %s to be loaded...", kSource, "UpdateAllStaticOrActivePlugins",
                       CLOG_L8(info->m_strUrl));
            if (!info->m_bLoaded) {
                d->loadRecord(info);
                CLOG_DEBUG(Log::container, "%s: %s: Loaded plugin: %s.", kSource, "UpdateAllStaticOrActivePlugins",
                           CLOG_L8(info->m_strName));
            }
        } else if (!info->m_bEnabled && info->m_bLoaded && !d->isMainFrame(info)) {
            // Its SDK callbacks go before its code does.
            if (info->m_bInitialized) {
                // Both calls look at the record directly instead of going through GetPlugin, which
                // gives null for a disabled plug-in, and this one is disabled.
                UnRegisterFormPluginContainer(info->m_strClsid);
                DestroyPlugin(info->m_strClsid);
            }
            const bool unloaded = unloadPlugin(info);
            CLOG_DEBUG(Log::container, "%s: %s: Unload plugin %s bUnloaded %i", kSource, "UpdateAllStaticOrActivePlugins",
                       CLOG_L8(info->m_strName), unloaded ? 1 : 0);
        }
    }
    // Init waits until the first loop is done, so a newly started plug-in does not meet one that
    // is about to be unloaded.
    for (PluginInfo* info : *m_pListPlugins) {
        if (!info->m_bLoaded || info->m_bInitialized)
            continue;
        CLOG_DEBUG(Log::container, "%s: %s: %s calling initPlugin", kSource, "UpdateAllStaticOrActivePlugins",
                   CLOG_L8(info->m_strName));
        initPlugin(info->m_pPlugin, info->m_strClsid, info);
    }
}

// Unloads the library only; it tells the plug-in nothing, so a caller that wants
// UnSDKRegisterEvent and OnDestroy must call them first, while the code is still there.
bool PluginContainer::unloadPlugin(PluginInfo* info)
{
    CLOG_DEBUG(Log::container, "%s: %s: try to unload plugin %s", kSource, "unloadPlugin", CLOG_L8(info->m_strClsid));
    if (!info->m_pLoader)
        return false;
    // Qt refuses to unload a library while another loader still uses it. The record is then left
    // untouched: still loaded, with its loader, so the plug-in stays usable and unloading can be
    // tried again.
    if (!info->m_pLoader->unload()) {
        CLOG_DEBUG(Log::container, "%s: %s: plugin %s NOT UNLOADED; %s", kSource, "unloadPlugin", CLOG_L8(info->m_strClsid),
                   CLOG_L8(info->m_pLoader->errorString()));
        return false;
    }
    info->SetLoaded(false);
    info->SetInitialized(false);
    // Unloading also destroys the root object, so the pointer must go with it. With the flags
    // cleared too, the next getPlugin loads and initialises afresh.
    info->SetPlugin(nullptr);
    delete info->m_pLoader;
    info->m_pLoader = nullptr;
    CLOG_DEBUG(Log::container, "%s: %s: plugin %s unloaded", kSource, "unloadPlugin", CLOG_L8(info->m_strClsid));
    return true;
}

bool PluginContainer::UnloadPlugin(QString strClsidOrName)
{
    QMutexLocker lock(&m_mutex);
    PluginInfo* info = d->findRecord(strClsidOrName);
    if (!info || !info->m_bLoaded)
        return false;
    return unloadPlugin(info);
}

// The IBasePlugin of a plug-in that is loaded and initialised, reached
// through GetPlugin (so a disabled one gives null). Looked up afresh on every
// call: a plug-in told to stop may unload another one. Never loads a library.
IBasePlugin* PluginContainerPrivate::initialisedPlugin(const QString& clsid)
{
    const PluginInfo* info = q->m_pHashPlugins->value(clsid);
    if (!info || !info->m_bLoaded || !info->m_bInitialized)
        return nullptr;
    return qobject_cast<IBasePlugin*>(q->GetPlugin(clsid, InterfaceNo::Self));
}

// Stops plug-ins in a fixed order: the others give up their SDK events, then are destroyed, then
// the main frame goes through the same two steps, and only then are libraries unloaded. The main
// frame's library goes last, so the others can still reach it while they shut down.
bool PluginContainer::UnloadAllPlugins()
{
    QMutexLocker lock(&m_mutex);
    // CLSIDs are kept, not pointers to the plug-ins, because a pointer could dangle if a plug-in
    // unloads another in one of the loops below. A CLSID that occurs twice is told once.
    QList<QString> others;
    for (const PluginInfo* info : qAsConst(*m_pListPlugins)) {
        if (info->m_bLoaded && info->m_bInitialized && !d->isMainFrame(info) && !others.contains(info->m_strClsid))
            others << info->m_strClsid;
    }
    for (const QString& clsid : qAsConst(others)) {
        if (IBasePlugin* base = d->initialisedPlugin(clsid))
            base->UnSDKRegisterEvent();
    }
    // A loop of its own, so that SDK events are given up across the plug-ins before the first
    // OnDestroy runs.
    for (const QString& clsid : qAsConst(others)) {
        if (IBasePlugin* base = d->initialisedPlugin(clsid))
            base->OnDestroy();
    }
    if (IBasePlugin* main = d->initialisedPlugin(m_strMainPlugin))
        main->UnSDKRegisterEvent();
    // Looked up again, because the call just before may have changed what is loaded.
    if (IBasePlugin* main = d->initialisedPlugin(m_strMainPlugin))
        main->OnDestroy();
    CLOG_DEBUG(Log::container, "%s: %s: bUnloaded %i", kSource, "UnloadAllPlugins", 1);
    bool all = true;
    for (PluginInfo* info : *m_pListPlugins) {
        // The unload call has to stand left of the "&&": the other way round, the first failure
        // would make "all" false and the remaining libraries would no longer be unloaded.
        if (info->m_bLoaded && !d->isMainFrame(info))
            all = unloadPlugin(info) && all;
    }
    CLOG_DEBUG(Log::container, "%s: %s: bUnloaded %i", kSource, "UnloadAllPlugins", all ? 1 : 0);
    // The result is not counted: the returned value speaks of the other plug-ins only.
    UnloadPlugin(m_strMainPlugin);
    return all;
}

// The IBasePlugin of a loaded and initialised plug-in other than the main
// frame, for DestroyPlugin and UnRegisterFormPluginContainer.
IBasePlugin* PluginContainerPrivate::notifiablePlugin(const QString& clsid, PluginInfo** info)
{
    *info = q->m_pHashPlugins->value(clsid);
    // The record is written to info even when the result is null, and may itself be null. Callers
    // use it only once they have an IBasePlugin.
    if (!*info || !(*info)->m_bLoaded || !(*info)->m_bInitialized || isMainFrame(*info))
        return nullptr;
    return qobject_cast<IBasePlugin*>((*info)->m_pPlugin);
}

// True means that OnDestroy was called, not that anything was unloaded: the record stays loaded
// and initialised until unloadPlugin. The main frame, and a plug-in that is not initialised, give
// false.
bool PluginContainer::DestroyPlugin(QString strClsid)
{
    QMutexLocker lock(&m_mutex);
    CLOG_DEBUG(Log::container, "%s: %s: entered. Plugin: %s", kSource, "DestroyPlugin", CLOG_L8(strClsid));
    PluginInfo* info = nullptr;
    IBasePlugin* base = d->notifiablePlugin(strClsid, &info);
    if (base) {
        CLOG_DEBUG(Log::container, "Destroying Plugin Name: %s, Plugin ClsID: %s", CLOG_L8(info->m_strName), CLOG_L8(strClsid));
        base->OnDestroy();
    }
    CLOG_DEBUG(Log::container, "%s: %s: exited.", kSource, "DestroyPlugin");
    return base != nullptr;
}

// The counterpart of DestroyPlugin for SDK events, with the same conditions and the same meaning
// of the result. It belongs before DestroyPlugin, as in UpdateAllStaticOrActivePlugins.
bool PluginContainer::UnRegisterFormPluginContainer(QString strClsid)
{
    QMutexLocker lock(&m_mutex);
    CLOG_DEBUG(Log::container, "%s: %s: entered. Plugin: %s", kSource, "UnRegisterFormPluginContainer", CLOG_L8(strClsid));
    PluginInfo* info = nullptr;
    IBasePlugin* base = d->notifiablePlugin(strClsid, &info);
    if (base) {
        CLOG_DEBUG(Log::container, "UnSDKRegisterEvent Plugin Name: %s, Plugin ClsID: %s", CLOG_L8(info->m_strName),
                   CLOG_L8(strClsid));
        base->UnSDKRegisterEvent();
    }
    CLOG_DEBUG(Log::container, "%s: %s: exited.", kSource, "UnRegisterFormPluginContainer");
    return base != nullptr;
}

bool PluginContainer::IsPluginLoaded(QString strPluginClsid)
{
    QMutexLocker lock(&m_mutex);
    CLOG_DEBUG(Log::container, "%s: %s: entered, strPluginClsid = %s", kSource, "IsPluginLoaded", CLOG_L8(strPluginClsid));
    const PluginInfo* info = m_pHashPlugins->value(strPluginClsid);
    if (!info)
        return false;
    CLOG_DEBUG(Log::container, "%s: %s: entered, strPluginClsid = %s, %d", kSource, "IsPluginLoaded", CLOG_L8(strPluginClsid),
               info->m_bLoaded ? 1 : 0);
    return info->m_bLoaded;
}

// An unknown CLSID gives -1. The type comes from the record, so the plug-in need not be loaded.
int PluginContainer::GetPluginType(QString strPluginClsid)
{
    QMutexLocker lock(&m_mutex);
    CLOG_DEBUG(Log::container, "%s: %s: entered, strPluginClsid = %s", kSource, "GetPluginType", CLOG_L8(strPluginClsid));
    const PluginInfo* info = m_pHashPlugins->value(strPluginClsid);
    if (!info)
        return -1;
    CLOG_DEBUG(Log::container, "%s: %s: entered, strPluginClsid = %s, %d", kSource, "GetPluginType", CLOG_L8(strPluginClsid),
               info->m_bLoaded ? 1 : 0);
    return info->m_nType;
}

// Compares the name exactly, case included. The loop does not stop at a match, so of two records
// with the same name the later one in the list wins; no match gives an empty text.
QString PluginContainer::GetClsidByName(QString strName)
{
    QMutexLocker lock(&m_mutex);
    CLOG_DEBUG(Log::container, "%s: %s: entered", kSource, "GetClsidByName");
    QString clsid;
    for (const PluginInfo* info : *m_pListPlugins) {
        if (info->m_strName == strName)
            clsid = info->m_strClsid;
    }
    return clsid;
}

QString PluginContainer::GetPluginNameByClsid(QString strClsid)
{
    QMutexLocker lock(&m_mutex);
    CLOG_DEBUG(Log::container, "%s: %s: entered", kSource, "GetPluginNameByClsid");
    return getPluginNameByClsid(strClsid);
}

// Takes no lock itself, so the caller must hold the mutex, as GetPluginNameByClsid does.
QString PluginContainer::getPluginNameByClsid(QString clsid)
{
    CLOG_DEBUG(Log::container, "%s: %s: entered", kSource, "getPluginNameByClsid");
    const PluginInfo* info = m_pHashPlugins->value(clsid);
    return info ? info->m_strName : QString();
}

QList<QString> PluginContainer::GetLoadedPluginClsids()
{
    QMutexLocker lock(&m_mutex);
    CLOG_DEBUG(Log::container, "%s: %s: entered", kSource, "GetLoadedPluginClsids");
    QList<QString> out;
    for (const PluginInfo* info : *m_pListPlugins) {
        if (!info->m_bLoaded)
            continue;
        CLOG_DEBUG(Log::container, "%s: %s: %s loaded", kSource, "GetLoadedPluginClsids", CLOG_L8(info->m_strClsid));
        out << info->m_strClsid;
    }
    return out;
}

// Returns the records by value, so the caller can go through the list after the lock is released
// without holding pointers into the container's own list.
QList<PluginInfo> PluginContainer::GetPluginRecords()
{
    QMutexLocker lock(&m_mutex);
    QList<PluginInfo> out;
    for (const PluginInfo* info : *m_pListPlugins)
        out << *info;
    return out;
}

QList<QPair<QString, QString>> PluginContainer::GetRules(bool bEnable)
{
    QMutexLocker lock(&m_mutex);
    const RuleTable* table = bEnable ? m_pHashEnable : m_pHashDisable;
    QList<QPair<QString, QString>> out;
    for (auto it = table->constBegin(); it != table->constEnd(); ++it)
        out.append({it.key(), it.value()});
    return out;
}

// Shows which files a load of this url would try, in the same order, without loading them. Passing
// no record means the installation's folder is searched, never the user's.
QStringList PluginContainer::GetLibraryFiles(QString strUrl)
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    // An empty url is a prefix of each file name, so it would list the whole folder's libraries.
    if (strUrl.isEmpty())
        return out;
    for (const QFileInfo& file : d->libraryFiles(nullptr, strUrl))
        out << file.absoluteFilePath();
    return out;
}

QList<QString> PluginContainer::GetPluginClsidsByType(int nType)
{
    QMutexLocker lock(&m_mutex);
    CLOG_DEBUG(Log::container, "%s: %s: entered", kSource, "GetPluginClsidsByType");
    QList<QString> out;
    for (const PluginInfo* info : *m_pListPlugins) {
        if (info->m_nType != nType)
            continue;
        CLOG_DEBUG(Log::container, "%s: %s: %s type is %d", kSource, "GetPluginClsidsByType", CLOG_L8(info->m_strClsid), nType);
        out << info->m_strClsid;
    }
    return out;
}

// Goes by the enabled flag and the setting title flag only, so a plug-in can be listed before it
// is loaded; asking GetPlugin for it then loads it.
QList<QString> PluginContainer::GetSettingsPlugins()
{
    QMutexLocker lock(&m_mutex);
    CLOG_DEBUG(Log::container, "%s: %s: entered", kSource, "GetSettingsPlugins");
    QList<QString> out;
    for (const PluginInfo* info : *m_pListPlugins) {
        if (!info->m_bEnabled || !info->m_bSettingTitle)
            continue;
        CLOG_DEBUG(Log::container, "%s: %s: %s is setting enabled", kSource, "GetSettingsPlugins", CLOG_L8(info->m_strClsid));
        out << info->m_strClsid;
    }
    return out;
}

bool PluginContainer::IsPluginsConfigInitialized()
{
    return m_bConfigInitialized;
}
