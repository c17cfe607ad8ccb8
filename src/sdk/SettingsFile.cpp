#include "SettingsFile.h"

#include "FileStamp.h"
#include "LogCategories.h"
#include "PlainIniFormat.h"
#include "PrivateFiles.h"
#include "UserFileReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

namespace sdk {

namespace {

const char kSource[] = "src/sdk/SettingsFile";
const int kLockPollMs = 5;
const int kLockWaitLimitMs = 10000;
// Far above any settings file people write; a larger one is not read.
const qint64 kSizeCap = 16 * 1024 * 1024;

}

SettingsFile::SettingsFile(const QString& path)
    : m_strPath(path)
{
    // The stamp first: a file replaced while it is read shows as changed.
    const FileStamp now = stamp();
    if (readFile(&m_map))
        m_stamp = now;
}

QString SettingsFile::folder() const
{
    return QFileInfo(m_strPath).absolutePath();
}

bool SettingsFile::value(const QString& name, QString* value) const
{
    const auto it = m_map.constFind(name);
    if (it == m_map.constEnd())
        return false;
    *value = it->toString();
    return true;
}

bool SettingsFile::holds(const QString& name, const QString& value) const
{
    QString held;
    return m_pending.isEmpty() && this->value(name, &held) && held == value && stamp() == m_stamp;
}

void SettingsFile::setValue(const QString& name, const QString& value)
{
    m_map.insert(name, value);
    m_pending.insert(name, value);
}

bool SettingsFile::hasPending() const
{
    return !m_pending.isEmpty();
}

SettingsFile::SaveResult SettingsFile::save(int lockWaitMs, QString* reason)
{
    if (m_pending.isEmpty())
        return Saved;
    if (!PrivateFiles::makeFolder(folder())) {
        *reason = QStringLiteral("the folder does not exist and cannot be created");
        return Failed;
    }
    const QString lockPath = m_strPath + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!acquire(lock, lockPath, lockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError) {
            *reason = lockBusyReason(lock);
            return LockBusy;
        }
        *reason = QStringLiteral("the lock file %1.lock cannot be created%2")
                      .arg(QFileInfo(m_strPath).fileName(),
                           lock.error() == QLockFile::PermissionError ? QStringLiteral(" (permission denied)")
                                                                      : QString());
        return Failed;
    }
    // Qt creates the lock file with the umask's mode; it holds no more than
    // the process's name and id, and is ours alone from here on.
    PrivateFiles::makePrivate(lockPath);
    if (!mergeChangesLocked(reason) || !writeFileLocked(reason))
        return Failed;
    m_pending.clear();
    return Saved;
}

// Polls often: the lock is held for a few milliseconds per save, and a long
// sleep between tries would let a busy writer keep it for ever. A lock that
// changes hands (a new lock file) shows other writers at work, and the wait
// goes on, up to kLockWaitLimitMs; a holder that keeps it unchanged for
// waitMs is taken for stuck. A lock whose process is gone is taken over by
// the lock file itself.
bool SettingsFile::acquire(QLockFile& lock, const QString& lockPath, int waitMs) const
{
    QElapsedTimer total, unchanged;
    total.start();
    unchanged.start();
    FileStamp holder = FileStamp::of(lockPath);
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        const FileStamp now = FileStamp::of(lockPath);
        if (now != holder) {
            holder = now;
            unchanged.restart();
        }
        if (total.elapsed() >= kLockWaitLimitMs)
            return false;
        if (unchanged.elapsed() >= waitMs)
            return waitMs > 0 && takeOverNamelessLock(lock);
        QThread::msleep(kLockPollMs);
    }
}

// A lock file that names no process, unchanged for a whole wait, was left by
// a writer killed between creating it and writing its name into it (a live
// one does both at once). It is removed unless a live process has it locked.
bool SettingsFile::takeOverNamelessLock(QLockFile& lock)
{
    qint64 pid = 0;
    QString host, app;
    if (lock.getLockInfo(&pid, &host, &app) || !lock.removeStaleLockFile())
        return false;
    return lock.tryLock(0);
}

FileStamp SettingsFile::stamp() const
{
    return FileStamp::of(m_strPath);
}

// A missing file reads as empty. One that is there but not read (see
// UserFileReader) fails, so that nothing is ever saved over it; it is
// reported once for each reason.
bool SettingsFile::readFile(QSettings::SettingsMap* map) const
{
    QByteArray bytes;
    QString why;
    switch (UserFileReader::read(m_strPath, kSizeCap, &bytes, &why)) {
    case UserFileReader::Read:
        *map = PlainIniFormat::decode(bytes);
        return true;
    case UserFileReader::Absent:
        map->clear();
        return true;
    case UserFileReader::Refused:
        break;
    }
    if (why != m_strRefusal) {
        m_strRefusal = why;
        qCWarning(Log::storage, "%s: %s: the settings file %s is not read: %s; its values are not used, and it is not overwritten",
                 kSource, "readFile", QFile::encodeName(m_strPath).constData(), why.toLocal8Bit().constData());
    }
    return false;
}

// Under the lock: when another process has replaced the file since it was
// read here, its values are taken and the pending ones laid over them.
bool SettingsFile::mergeChangesLocked(QString* reason)
{
    const FileStamp now = stamp();
    if (now == m_stamp)
        return true;
    QSettings::SettingsMap map;
    if (!readFile(&map)) {
        // Writing now would replace values that could not be read.
        *reason = QStringLiteral("the file %1 cannot be read").arg(QFileInfo(m_strPath).fileName());
        return false;
    }
    for (auto it = m_pending.constBegin(); it != m_pending.constEnd(); ++it)
        map.insert(it.key(), it.value());
    m_map = map;
    m_stamp = now;
    return true;
}

bool SettingsFile::writeFileLocked(QString* reason)
{
    QString error;
    if (!PrivateFiles::replace(writePath(), PlainIniFormat::encode(m_map), true, &error)) {
        *reason = QStringLiteral("the file %1 cannot be written: %2").arg(QFileInfo(m_strPath).fileName(), error);
        return false;
    }
    m_stamp = stamp();
    return true;
}

// A link to a file of the user's, read through the link, is written through
// it too: the file it leads to is replaced and the link stays. A dangling
// link is replaced by the file, so its missing target is never created.
QString SettingsFile::writePath() const
{
    const QFileInfo info(m_strPath);
    if (!info.isSymLink())
        return m_strPath;
    if (info.exists())
        return info.canonicalFilePath();
    qCWarning(Log::storage, "%s: %s: the settings file %s is a symbolic link to %s, which does not exist: the link is replaced by "
             "the file",
             kSource, "save", QFile::encodeName(m_strPath).constData(),
             QFile::encodeName(info.symLinkTarget()).constData());
    return m_strPath;
}

QString SettingsFile::lockBusyReason(const QLockFile& lock) const
{
    const QString name = QFileInfo(m_strPath).fileName() + QStringLiteral(".lock");
    qint64 pid = 0;
    QString host, app;
    if (lock.getLockInfo(&pid, &host, &app))
        return QStringLiteral("%1 is held by process %2 (%3)").arg(name).arg(pid).arg(app);
    return QStringLiteral("%1 is held by another process").arg(name);
}

}
