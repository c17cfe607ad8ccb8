#include "SettingsStore.h"

#include "LogCategories.h"
#include "PlainIniFormat.h"
#include "SdkPaths.h"
#include "SettingsFile.h"
#include "SettingsMove.h"
#include "sdk.h"

#include <QDir>
#include <QtGlobal>

namespace sdk {

namespace {

const char kSource[] = "src/sdk/SettingsStore";

// How long a write waits for another process that holds the store's lock
// without letting it go.
const int kLockWaitMs = 3000;

long lookup(const SettingsFile* file, const QString& name, QString* value)
{
    return file->value(name, value) ? DVKT_OK : DVKT_ERR_NOT_FOUND;
}

}

SettingsStore& SettingsStore::instance()
{
    static SettingsStore store;
    return store;
}

// At process exit the host's message handler may already be gone: a last
// save is tried, without a log line.
SettingsStore::~SettingsStore()
{
    closeLocked(true);
}

void SettingsStore::openLocked()
{
    // The three pointers are set and cleared together, so one stands for all.
    if (m_pUser)
        return;
    // The move comes before the open, as SettingsFile reads its file when constructed.
    m_pUser = new SettingsFile(SettingsMove::moveToConfig(SdkPaths::oldSettingsFile(), SdkPaths::settingsFile()));
    m_pDefaults = new SettingsFile(SdkPaths::defaultsFile());
    m_pIni = new SettingsFile(SdkPaths::iniFile());
}

void SettingsStore::closeLocked(bool quiet)
{
    // Pending values live only in this object, so they are saved before it is deleted.
    if (m_pUser && m_pUser->hasPending())
        saveLocked(kLockWaitMs, quiet);
    delete m_pUser;
    delete m_pDefaults;
    delete m_pIni;
    m_pUser = m_pDefaults = m_pIni = nullptr;
    m_bLockStuck = false;
}

long SettingsStore::saveLocked(int lockWaitMs, bool quiet)
{
    QString reason;
    const SettingsFile::SaveResult result = m_pUser->save(lockWaitMs, &reason);
    // A failure for another reason clears the flag too, so the next write may wait in full again.
    if (result != SettingsFile::LockBusy)
        m_bLockStuck = false;
    if (result == SettingsFile::Saved)
        return DVKT_OK;
    if (result == SettingsFile::LockBusy)
        m_bLockStuck = true;
    if (!quiet)
        warnOnceLocked(m_pUser->folder(), reason);
    return DVKT_ERR_STORE;
}

// The folder is named, never a key or a value.
void SettingsStore::warnOnceLocked(const QString& folder, const QString& reason)
{
    if (m_warnedFolders.contains(folder))
        return;
    m_warnedFolders.insert(folder);
    qCWarning(Log::storage, "%s: %s: settings cannot be saved in the folder %s: %s (changes are kept in memory until a save "
             "succeeds)",
             kSource, "set", QDir::toNativeSeparators(folder).toLocal8Bit().constData(),
             reason.toLocal8Bit().constData());
}

long SettingsStore::get(const QString& section, const QString& key, QString* value)
{
    const QString name = PlainIniFormat::settingsKey(section, key);
    std::lock_guard<std::mutex> lock(m_mutex);
    openLocked();
    // A value in the user's file hides the default, even when it is empty or not yet saved.
    if (lookup(m_pUser, name, value) == DVKT_OK)
        return DVKT_OK;
    return lookup(m_pDefaults, name, value);
}

long SettingsStore::set(const QString& section, const QString& key, const QString& value)
{
    const QString name = PlainIniFormat::settingsKey(section, key);
    std::lock_guard<std::mutex> lock(m_mutex);
    openLocked();
    // The value the file holds already: writing it again would only rewrite the file.
    if (m_pUser->holds(name, value))
        return DVKT_OK;
    m_pUser->setValue(name, value);
    return saveLocked(m_bLockStuck ? 0 : kLockWaitMs, false);
}

long SettingsStore::getIni(const QString& section, const QString& key, QString* value)
{
    const QString name = PlainIniFormat::settingsKey(section, key);
    std::lock_guard<std::mutex> lock(m_mutex);
    openLocked();
    return lookup(m_pIni, name, value);
}

void SettingsStore::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked(false);
}

}
