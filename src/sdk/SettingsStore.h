// The SDK's settings: the user's store in the config folder (see SettingsMove
// for a file left in the data folder by earlier versions), answered from
// the installation's defaults for keys never written, and the installation's
// read-only INI configuration. Values are held in memory; a write is saved to
// the file at once (see SettingsFile), and a write of the value the file
// holds already leaves the file alone. A write that cannot be saved returns
// DVKT_ERR_STORE, keeps the value for this process and is saved with the next
// write that can be; the first such failure for a folder is reported with one
// warning that names the folder and the reason.
#ifndef CANOPY_SDK_SETTINGSSTORE_H
#define CANOPY_SDK_SETTINGSSTORE_H

#include <mutex>
#include <QSet>
#include <QString>

namespace sdk {

class SettingsFile;

class SettingsStore {
public:
    static SettingsStore& instance();

    long get(const QString& section, const QString& key, QString* value);
    long set(const QString& section, const QString& key, const QString& value);
    long getIni(const QString& section, const QString& key, QString* value);
    // Saves what is pending and closes every file; the next call reopens.
    void reset();

private:
    SettingsStore() = default;
    ~SettingsStore();
    void openLocked();
    void closeLocked(bool quiet);
    long saveLocked(int lockWaitMs, bool quiet);
    void warnOnceLocked(const QString& folder, const QString& reason);

    // A pthread mutex: the thread sanitizer sees every hand-over of it.
    std::mutex m_mutex;
    SettingsFile* m_pUser = nullptr;
    SettingsFile* m_pDefaults = nullptr;
    SettingsFile* m_pIni = nullptr;
    // Set when the lock could not be had in time; until a save succeeds
    // again, later writes try the lock without waiting, so a process stuck
    // on the lock costs the caller one wait and not one per write.
    bool m_bLockStuck = false;
    QSet<QString> m_warnedFolders;
};

}

#endif
