/*
 * Makes sure that one process at a time holds the lock for a user-data folder. The constructor
 * only works out the base name that the lock and socket paths share; acquire() then prepares the
 * folder, opens and checks the lock file and tries flock without waiting. The open descriptor in
 * m_nFd is the lock itself, so it stays open until the destructor. After Busy or Unavailable,
 * acquire() can be called again.
 */
#include "InstanceLock.h"

#include "PrivateFiles.h"
#include "UserFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const mode_t kFileMode = 0600;
const mode_t kFolderMode = 0700;
// Hex digits of the digest in the names: enough to keep folders apart.
const int kDigestDigits = 16;

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// $XDG_RUNTIME_DIR/canopy when the runtime folder is there, else
// <state folder>/instance.
QString folder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset, relative or missing runtime folder falls through to the state folder.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime + QStringLiteral("/canopy"));
    return QDir::cleanPath(sdk::UserFolders::stateFolder() + QStringLiteral("instance"));
}

// The user-data folder, made when missing, so that two spellings of one
// folder (through a link) give one name.
QString dataFolder()
{
    const QString data = sdk::UserFolders::dataFolder();
    sdk::PrivateFiles::makeFolder(data);
    const QString canonical = QFileInfo(data).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, so the cleaned absolute path
    // stands in.
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(data).absoluteFilePath()) : canonical;
}

// The folder made, or found as a folder of the user's, and made 0700.
bool makePrivateFolder(const QString& path, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    sdk::PrivateFiles::makeFolder(path);
    struct stat st;
    // The result of makeFolder() is not looked at, as this check decides. lstat does not follow a
    // link, so a link in the folder's place fails the directory test below.
    if (::lstat(name.constData(), &st) != 0) {
        *error = QStringLiteral("%1: %2").arg(path, errnoText());
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        *error = QStringLiteral("%1 is no folder of the user's").arg(path);
        return false;
    }
    // The mask includes the setuid, setgid and sticky bits, so a folder with mode 02700 is changed
    // too.
    if ((st.st_mode & 07777) != kFolderMode && ::chmod(name.constData(), kFolderMode) != 0) {
        *error = QStringLiteral("%1 cannot be made private: %2").arg(path, errnoText());
        return false;
    }
    return true;
}
}

InstanceLock::InstanceLock()
{
    const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(dataFolder()), QCryptographicHash::Sha256);
    m_strBase = folder() + QStringLiteral("/instance-") + QString::fromLatin1(digest.toHex().left(kDigestDigits));
}

InstanceLock::~InstanceLock()
{
    if (m_nFd >= 0)
        ::close(m_nFd);
}

QString InstanceLock::lockPath() const
{
    return m_strBase + QStringLiteral(".lock");
}

QString InstanceLock::socketPath() const
{
    return m_strBase + QStringLiteral(".socket");
}

// Close-on-exec: the splash program and other children never hold it.
InstanceLock::Status InstanceLock::acquire()
{
    // A flock lock belongs to the open file, not the process: opening and locking again here would
    // conflict with our own lock and answer Busy.
    if (m_nFd >= 0)
        return Held;
    QString why;
    if (!makePrivateFolder(QFileInfo(m_strBase).absolutePath(), &why))
        return unavailable(why);
    const QByteArray name = QFile::encodeName(lockPath());
    // O_NOFOLLOW makes a link in the file's place an error.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                          kFileMode);
    if (fd < 0)
        return unavailable(QStringLiteral("%1: %2").arg(lockPath(), errnoText()));
    struct stat st;
    // Checks the descriptor, not the path, so the file examined is the one that gets locked.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return unavailable(QStringLiteral("%1 is no file of the user's").arg(lockPath()));
    }
    // The mode given to open counts only when the file is created; one that already existed is
    // adjusted here.
    if ((st.st_mode & 07777) != kFileMode)
        ::fchmod(fd, kFileMode);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may overwrite errno, which both the Busy test and the error text
        // need.
        const int failure = errno;
        ::close(fd);
        if (failure == EWOULDBLOCK)
            return Busy;
        errno = failure;
        return unavailable(QStringLiteral("%1 cannot be locked: %2").arg(lockPath(), errnoText()));
    }
    m_nFd = fd;
    // Drops the reason left by an earlier failed attempt; a Busy result leaves error() as it was.
    m_strError.clear();
    return Held;
}

InstanceLock::Status InstanceLock::unavailable(const QString& why)
{
    m_strError = why;
    return Unavailable;
}
