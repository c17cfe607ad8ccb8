/*
 * Carries newline-ended lines over a non-blocking AF_UNIX socket, with one buffer between the
 * socket and the reader. The waiting path and the event-loop path both fill that buffer through
 * receive() and empty it through readLine(), so bytes after a line stay for the next call. Each
 * waiting call starts one timer and gives poll only the time left. Errors in connecting, sending
 * and receiving go through fail(), which turns errno into the error text; the peer's orderly end
 * leaves that text alone.
 */
#include "LocalStream.h"

#include "LocalAddress.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A full queue of the listening side is tried again this often.
const int kRetryUs = 2000;
const int kChunk = 4096;

// Whether the socket is ready for the events within timeoutMs.
bool ready(int fd, short events, int timeoutMs)
{
    pollfd entry{fd, events, 0};
    int n;
    do
        n = ::poll(&entry, 1, timeoutMs);
    while (n < 0 && errno == EINTR);
    // An error or hang-up on the socket counts as ready too, so the call that follows gets the
    // real error.
    return n > 0;
}

// Stops at 0, since poll takes a negative timeout as no limit: 130 ms into a bound of 100 gives 0,
// not -30.
int remaining(const QElapsedTimer& since, int timeoutMs)
{
    return int(qMax<qint64>(0, timeoutMs - since.elapsed()));
}
}

LocalStream::LocalStream(QObject* parent)
    : QObject(parent)
{
}

LocalStream::LocalStream(int fd, QObject* parent)
    : QObject(parent)
    , m_socket(fd)
{
}

LocalStream::~LocalStream()
{
    close();
}

bool LocalStream::connectTo(const QString& path, int timeoutMs)
{
    close();
    LocalAddress address;
    if (!address.set(path)) {
        m_strError = path + QStringLiteral(": no name for a socket");
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        m_socket.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!m_socket.isOpen())
            return fail(path);
        if (::connect(m_socket.fd(), address.data(), address.size()) == 0)
            return true;
        if (errno == EINPROGRESS) {
            int error = 0;
            socklen_t size = sizeof(error);
            if (ready(m_socket.fd(), POLLOUT, remaining(waited, timeoutMs))
                && ::getsockopt(m_socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
                return true;
            errno = error ? error : ETIMEDOUT;
        }
        // Kept over close(), which may change errno before fail() reads it. Only EAGAIN, a full
        // queue, leads to another try, with a new socket.
        const int failure = errno;
        close();
        errno = failure;
        if (failure != EAGAIN || remaining(waited, timeoutMs) == 0)
            return fail(path);
        ::usleep(kRetryUs);
    }
}

bool LocalStream::peerIsUser() const
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    return m_socket.isOpen() && ::getsockopt(m_socket.fd(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer)
        && peer.uid == ::geteuid();
}

bool LocalStream::send(const QByteArray& bytes, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    int done = 0;
    while (m_socket.isOpen() && done < bytes.size()) {
        const ssize_t n = ::send(m_socket.fd(), bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            done += int(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN && ready(m_socket.fd(), POLLOUT, remaining(waited, timeoutMs)))
            continue;
        else
            return fail(QStringLiteral("sending"));
    }
    return done == bytes.size();
}

QByteArray LocalStream::waitForLine(int maxLine, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (m_socket.isOpen() && !canReadLine() && m_buffer.size() <= maxLine) {
        // One byte above maxLine leaves room for the line end: with maxLine 10, ten bytes and a
        // line end are a line, while eleven bytes without one end the wait.
        if (!receive(maxLine + 1) || canReadLine() || m_buffer.size() > maxLine)
            break;
        if (!ready(m_socket.fd(), POLLIN, remaining(waited, timeoutMs)))
            break;
    }
    return readLine();
}

void LocalStream::watch(int limit)
{
    m_nLimit = limit;
    QSocketNotifier* notifier = m_socket.notifier(this);
    // A second call changes only the limit; connecting again would run onReadable() twice for one
    // signal.
    if (notifier && !m_bWatched)
        connect(notifier, &QSocketNotifier::activated, this, &LocalStream::onReadable);
    m_bWatched = notifier;
}

// A peer that sends more than the limit is not read on: the notifier would
// tell of its bytes again and again.
void LocalStream::onReadable()
{
    const int before = m_buffer.size();
    const bool open = receive(m_nLimit);
    if (!open || m_buffer.size() >= m_nLimit) {
        if (QSocketNotifier* notifier = m_socket.notifier(this))
            notifier->setEnabled(false);
    }
    // Told before closed(), so that a last line can still be read; a slot that closes the stream
    // here keeps closed() from being sent.
    if (m_buffer.size() > before)
        emit readyRead();
    if (!open && m_socket.isOpen())
        emit closed();
}

bool LocalStream::receive(int limit)
{
    char chunk[kChunk];
    while (m_socket.isOpen() && m_buffer.size() < limit) {
        // Never asks past the limit: with 5000 and an empty buffer, at most 4096 bytes, then 904
        // after a full chunk.
        const ssize_t n = ::recv(m_socket.fd(), chunk, size_t(qMin(kChunk, limit - m_buffer.size())), MSG_DONTWAIT);
        if (n > 0)
            m_buffer.append(chunk, int(n));
        else if (n == 0)
            return false;
        else if (errno == EAGAIN)
            return true;
        else if (errno != EINTR)
            return fail(QStringLiteral("receiving"));
    }
    return m_socket.isOpen();
}

QByteArray LocalStream::readLine()
{
    const int end = m_buffer.indexOf('\n');
    // A blank line also comes back empty; canReadLine() beforehand tells the two apart.
    if (end < 0)
        return QByteArray();
    const QByteArray line = m_buffer.left(end);
    m_buffer.remove(0, end + 1);
    return line;
}

void LocalStream::close()
{
    m_socket.close();
    m_bWatched = false;
    m_buffer.clear();
}

bool LocalStream::fail(const QString& what)
{
    m_strError = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
