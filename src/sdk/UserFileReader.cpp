#include "UserFileReader.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sdk {

namespace {

const qint64 kKiB = 1024;
const qint64 kMiB = 1024 * 1024;

UserFileReader::Status refuse(QString* why, const QString& reason)
{
    *why = reason;
    return UserFileReader::Refused;
}

QString withErrno(const char* text)
{
    return QLatin1String(text) + QString::fromLocal8Bit(std::strerror(errno));
}

QString kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("of another kind");
}

// A link may lead to a file of the user running us, or of the owner of the
// folder it stands in; anything else is someone else's file.
bool mayFollowTo(const QString& path, uid_t owner)
{
    if (owner == ::geteuid())
        return true;
    struct stat folder;
    return ::lstat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) == 0
        && folder.st_uid == owner;
}

// Why the file that stat found is not read, or empty when it may be.
QString refusalOf(const QString& path, bool link, const struct stat& target, qint64 cap)
{
    if (!S_ISREG(target.st_mode)) {
        return link ? QStringLiteral("it is a symbolic link to %1, not to a regular file").arg(kindOf(target.st_mode))
                    : QStringLiteral("it is %1, not a regular file").arg(kindOf(target.st_mode));
    }
    if (link && !mayFollowTo(path, target.st_uid))
        return QStringLiteral("it is a symbolic link to a file of another user (uid %1)").arg(target.st_uid);
    if (target.st_size > cap)
        return QStringLiteral("it is larger than %1").arg(UserFileReader::capText(cap));
    return QString();
}

// Reads to the end; a file that grew past the cap since stat is refused too.
UserFileReader::Status readAll(int fd, qint64 cap, qint64 size, QByteArray* content, QString* why)
{
    QByteArray bytes;
    bytes.reserve(int(size));
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refuse(why, withErrno("it cannot be read: "));
        if (n == 0)
            break;
        if (bytes.size() + n > cap)
            return refuse(why, QStringLiteral("it is larger than %1").arg(UserFileReader::capText(cap)));
        bytes.append(buffer, int(n));
    }
    *content = bytes;
    return UserFileReader::Read;
}

}

// The checks are made on what stat found before anything is opened (opening
// a device can have effects of its own); the open never waits (O_NONBLOCK),
// and fstat then makes sure that what was opened is the file checked, not
// one put at the name meanwhile.
UserFileReader::Status UserFileReader::read(const QString& path, qint64 cap, QByteArray* content, QString* why)
{
    content->clear();
    const QByteArray name = QFile::encodeName(path);
    struct stat entry;
    if (::lstat(name.constData(), &entry) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Absent : refuse(why, withErrno("it cannot be opened: "));
    const bool link = S_ISLNK(entry.st_mode);
    struct stat target = entry;
    if (link && ::stat(name.constData(), &target) != 0) {
        return errno == ENOENT || errno == ENOTDIR
            ? Absent
            : refuse(why, withErrno("it is a symbolic link that cannot be followed: "));
    }
    if (S_ISDIR(target.st_mode))
        return Absent;
    const QString refusal = refusalOf(path, link, target, cap);
    if (!refusal.isEmpty())
        return refuse(why, refusal);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return refuse(why, withErrno("it cannot be opened: "));
    struct stat opened;
    const Status status = ::fstat(fd, &opened) != 0 || opened.st_dev != target.st_dev || opened.st_ino != target.st_ino
        ? refuse(why, QStringLiteral("it changed while it was opened"))
        : readAll(fd, cap, target.st_size, content, why);
    ::close(fd);
    return status;
}

QString UserFileReader::capText(qint64 cap)
{
    if (cap > 0 && cap % kMiB == 0)
        return QStringLiteral("%1 MiB").arg(cap / kMiB);
    if (cap > 0 && cap % kKiB == 0)
        return QStringLiteral("%1 KiB").arg(cap / kKiB);
    return QStringLiteral("%1 bytes").arg(cap);
}

}
