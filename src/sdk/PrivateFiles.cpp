#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sdk {

namespace {

const mode_t kFileMode = 0600;
const mode_t kFolderMode = 0700;

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A short write is followed by another, so that a full disk or a size limit
// fails with its reason.
bool writeAll(int fd, const QByteArray& content)
{
    for (qint64 done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The rename that replaced a file is durable only once its folder is
// synced. A file system that cannot sync folders says EINVAL: nothing to do.
bool syncFolder(const QString& folder, QString* error)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = QStringLiteral("the folder cannot be opened to sync it: %1").arg(errnoText());
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok)
        *error = QStringLiteral("the folder cannot be synced: %1").arg(errnoText());
    ::close(fd);
    return ok;
}

}

bool PrivateFiles::makeFolder(const QString& path)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder && !makeFolder(parent))
        return false;
    return ::mkdir(QFile::encodeName(folder).constData(), kFolderMode) == 0 || QFileInfo(folder).isDir();
}

int PrivateFiles::openForAppend(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kFileMode);
}

// mkostemp creates the new file 0600 and never opens one that exists.
bool PrivateFiles::replace(const QString& path, const QByteArray& content, bool sync, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    QByteArray temp = name + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = errnoText();
        return false;
    }
    bool ok = writeAll(fd, content) && (!sync || ::fsync(fd) == 0);
    if (!ok)
        *error = errnoText();
    if (::close(fd) != 0 && ok) {
        *error = errnoText();
        ok = false;
    }
    if (ok && ::rename(temp.constData(), name.constData()) != 0) {
        *error = errnoText();
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    return !sync || syncFolder(QFileInfo(path).absolutePath(), error);
}

// O_NONBLOCK: a FIFO at the name is never waited for; it is no regular
// file and is left alone, as is anything else but a regular file.
bool PrivateFiles::overwrite(const QString& path, const QByteArray& content, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = errnoText();
        return false;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        ok = false;
    }
    ok = ok && ::ftruncate(fd, 0) == 0 && writeAll(fd, content);
    if (ok && (st.st_mode & 07777) != kFileMode)
        ::fchmod(fd, kFileMode);
    if (!ok)
        *error = errnoText();
    ::close(fd);
    return ok;
}

bool PrivateFiles::remove(const QString& path, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    if (::unlink(name.constData()) == 0 || errno == ENOENT)
        return true;
    const QString why = errnoText();
    struct stat st;
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        return true;
    QString ignored;
    if (overwrite(path, QByteArray(), &ignored))
        return true;
    *error = why;
    return false;
}

// The file is ours and regular: a name that a symbolic link took meanwhile
// is left alone.
bool PrivateFiles::makePrivate(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return (st.st_mode & 07777) == kFileMode || ::chmod(name.constData(), kFileMode) == 0;
}

}
