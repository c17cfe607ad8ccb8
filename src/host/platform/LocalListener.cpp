/*
 * Accepts local connections on a socket file and queues them for the owner. The notifier runs
 * acceptAll(), which keeps the streams of the same user in m_pending until nextPendingConnection()
 * hands them out. Failures in the system calls go through fail(), which undoes what listen() had
 * set up.
 */
#include "LocalListener.h"

#include "LocalAddress.h"
#include "LocalStream.h"
#include "LogCategories.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Connections that wait for their accept at most.
const int kBacklog = 50;
}

LocalListener::LocalListener(QObject* parent)
    : QObject(parent)
{
}

LocalListener::~LocalListener()
{
    close();
}

bool LocalListener::listen(const QString& path)
{
    // An earlier socket is given up first, so it is gone even if this call then fails.
    close();
    LocalAddress address;
    if (!address.set(path)) {
        m_strError = QStringLiteral("no name for a socket");
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    m_socket.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!m_socket.isOpen())
        return fail(QStringLiteral("socket"));
    ::unlink(name.constData());
    if (::bind(m_socket.fd(), address.data(), address.size()) != 0)
        return fail(QStringLiteral("bind"));
    // Remembered only once bind() has made the file, because close() unlinks whatever path is
    // stored here.
    m_strPath = path;
    // The mode is set before listen(), as nobody can connect until then.
    if (::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(m_socket.fd(), kBacklog) != 0)
        return fail(QStringLiteral("listen"));
    connect(m_socket.notifier(this), &QSocketNotifier::activated, this, &LocalListener::acceptAll);
    m_strError.clear();
    return true;
}

void LocalListener::close()
{
    m_socket.close();
    if (!m_strPath.isEmpty())
        ::unlink(QFile::encodeName(m_strPath).constData());
    m_strPath.clear();
    // Only streams nobody has taken are deleted; those handed out belong to the caller.
    qDeleteAll(m_pending);
    m_pending.clear();
}

LocalStream* LocalListener::nextPendingConnection()
{
    return m_pending.isEmpty() ? nullptr : m_pending.takeFirst();
}

void LocalListener::acceptAll()
{
    const int before = m_pending.size();
    // Empties the kernel's queue: the socket does not block, so accept4() fails once no connection
    // waits.
    for (;;) {
        const int fd = ::accept4(m_socket.fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0 && errno == EINTR)
            continue;
        if (fd < 0)
            break;
        auto* stream = new LocalStream(fd);
        if (!stream->peerIsUser()) {
            qCWarning(Log::host, "canopy: refused a connection of another user at %s", qPrintable(m_strPath));
            delete stream;
            continue;
        }
        m_pending << stream;
    }
    // One signal may stand for several connections, so the receiver has to take them until it gets
    // null.
    if (m_pending.size() > before)
        emit newConnection();
}

// The socket closed, and its file removed once it was made.
bool LocalListener::fail(const QString& what)
{
    // Saved first, since the calls in close() may overwrite errno.
    const int failure = errno;
    close();
    m_strError = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(failure));
    return false;
}
