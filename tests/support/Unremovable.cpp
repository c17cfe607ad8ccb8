/*
 * Blocks the removal of files by attribute for root and by permission for other users, and records
 * the earlier state of what it changes in m_undo. The two public calls choose between setAttribute
 * and takeWrite by the effective user, and both helpers append an entry only after the change has
 * succeeded. The destructor plays the entries back, so the object must outlive the removals under
 * test.
 */
#include "Unremovable.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool isRoot()
{
    return ::geteuid() == 0;
}
}

Unremovable::~Unremovable()
{
    // Newest first: if a folder at 0755 was taken twice, its entries hold 0755 and then 0555, and
    // only this order ends at 0755.
    for (int i = m_undo.size() - 1; i >= 0; --i) {
        const Undo& undo = m_undo.at(i);
        const QByteArray name = QFile::encodeName(undo.path);
        if (!undo.attribute) {
            ::chmod(name.constData(), mode_t(undo.value));
            continue;
        }
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int flags = undo.value;
        if (fd >= 0) {
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            ::close(fd);
        }
    }
}

bool Unremovable::keepEntries(const QString& folder)
{
    return isRoot() ? setAttribute(folder, FS_APPEND_FL) : takeWrite(folder);
}

bool Unremovable::keepFile(const QString& path)
{
    if (isRoot())
        return setAttribute(path, FS_IMMUTABLE_FL);
    // The write bits of a file do not stop its removal; that depends on the folder, so both lose
    // theirs.
    return takeWrite(path) && takeWrite(QFileInfo(path).absolutePath());
}

QString Unremovable::reason() const
{
    return QString::fromLocal8Bit(std::strerror(isRoot() ? EPERM : EACCES));
}

bool Unremovable::setAttribute(const QString& path, int flag)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    const int before = flags;
    flags |= flag;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (!ok)
        qWarning("cannot set the attribute of %s: %s", qPrintable(path), std::strerror(errno));
    if (fd >= 0)
        ::close(fd);
    if (ok)
        m_undo.append({path, true, before});
    return ok;
}

bool Unremovable::takeWrite(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // 0555 clears the write bits, so 0644 becomes 0444.
    if (::stat(name.constData(), &st) != 0 || ::chmod(name.constData(), st.st_mode & 0555) != 0) {
        qWarning("cannot take the write permission of %s: %s", qPrintable(path), std::strerror(errno));
        return false;
    }
    m_undo.append({path, false, int(st.st_mode & 07777)});
    return true;
}
