#include "SettingsFile.h"

#include "PlainIniFormat.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sdk {

namespace {

const int kLockPollMs = 5;
const int kLockWaitLimitMs = 10000;

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The rename that replaced the file is durable only once its folder is
// synced. A file system that cannot sync folders says EINVAL: nothing to do.
bool syncFolder(const QString& folder, QString* reason)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *reason = QStringLiteral("the folder cannot be opened to sync it: %1").arg(errnoText());
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok)
        *reason = QStringLiteral("the folder cannot be synced: %1").arg(errnoText());
    ::close(fd);
    return ok;
}

}

bool SettingsFile::Stamp::operator==(const Stamp& o) const
{
    return known && o.known && exists == o.exists && device == o.device && inode == o.inode && size == o.size
        && mtimeSec == o.mtimeSec && mtimeNsec == o.mtimeNsec;
}

SettingsFile::SettingsFile(const QString& path)
    : m_strPath(path)
{
    // The stamp first: a file replaced while it is read shows as changed.
    const Stamp now = stamp();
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
    if (!QDir().mkpath(folder())) {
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
    Stamp holder = stampOf(lockPath);
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        const Stamp now = stampOf(lockPath);
        if (!(now == holder)) {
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

SettingsFile::Stamp SettingsFile::stamp() const
{
    return stampOf(m_strPath);
}

SettingsFile::Stamp SettingsFile::stampOf(const QString& path)
{
    Stamp s;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        s.known = errno == ENOENT;
        return s;
    }
    s.known = s.exists = true;
    s.device = qint64(st.st_dev);
    s.inode = qint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.mtimeSec = qint64(st.st_mtim.tv_sec);
    s.mtimeNsec = qint64(st.st_mtim.tv_nsec);
    return s;
}

// A missing file reads as empty; one that exists but cannot be read fails.
bool SettingsFile::readFile(QSettings::SettingsMap* map) const
{
    QFile file(m_strPath);
    if (!file.exists()) {
        map->clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    *map = PlainIniFormat::decode(bytes);
    return true;
}

// Under the lock: when another process has replaced the file since it was
// read here, its values are taken and the pending ones laid over them.
bool SettingsFile::mergeChangesLocked(QString* reason)
{
    const Stamp now = stamp();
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
    const QByteArray bytes = PlainIniFormat::encode(m_map);
    QSaveFile file(m_strPath);
    // Unbuffered, and a short write is followed by another, so that a full
    // disk or a size limit fails a write with its reason.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 done = 0; written && done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        written = n > 0;
        done += n;
    }
    const QString error = file.errorString();
    if (!written || !file.commit()) {
        *reason = QStringLiteral("the file %1 cannot be written: %2")
                      .arg(QFileInfo(m_strPath).fileName(), written ? file.errorString() : error);
        return false;
    }
    if (!syncFolder(folder(), reason))
        return false;
    m_stamp = stamp();
    return true;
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
