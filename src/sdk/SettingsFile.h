// One INI file of the settings store (PlainIniFormat), held in memory: read
// once when opened, then answered from memory. Saving takes the file's lock
// ("<file>.lock") within a bounded time, taking over a lock whose process is
// gone, merges in what other processes saved meanwhile, replaces the file
// atomically and syncs file and folder, so a saved value survives a power
// cut. A value that could not be saved stays in memory, pending, and is saved
// with the next successful save. The file, its lock and the folder made for
// it are private (PrivateFiles); a file that is not read (UserFileReader:
// not a regular file, someone else's behind a link, over 16 MiB) is never
// saved over.
#ifndef CANOPY_SDK_SETTINGSFILE_H
#define CANOPY_SDK_SETTINGSFILE_H

#include "FileStamp.h"

#include <QSettings>
#include <QString>

class QLockFile;

namespace sdk {

class SettingsFile {
public:
    enum SaveResult { Saved, LockBusy, Failed };

    explicit SettingsFile(const QString& path);

    QString folder() const;
    bool value(const QString& name, QString* value) const;
    // Whether the file holds the value already: saved, nothing pending, and
    // the file still the version read or saved here.
    bool holds(const QString& name, const QString& value) const;
    void setValue(const QString& name, const QString& value);
    bool hasPending() const;
    // Saves every pending value. Waits for the lock while other writers hold
    // it in turn (10 s at most), but only lockWaitMs for a holder that keeps
    // it; 0 tries once. On failure *reason says why, in words for a log line.
    SaveResult save(int lockWaitMs, QString* reason);

private:
    FileStamp stamp() const;
    bool acquire(QLockFile& lock, const QString& lockPath, int waitMs) const;
    static bool takeOverNamelessLock(QLockFile& lock);
    bool readFile(QSettings::SettingsMap* map) const;
    bool mergeChangesLocked(QString* reason);
    bool writeFileLocked(QString* reason);
    QString writePath() const;
    QString lockBusyReason(const QLockFile& lock) const;

    QString m_strPath;
    QSettings::SettingsMap m_map;      // the file as last read or saved, plus pending
    QSettings::SettingsMap m_pending;  // set but not yet saved
    FileStamp m_stamp;                 // the version m_map was read from or saved as
    mutable QString m_strRefusal;      // why the file was last not read, once reported
};

}

#endif
