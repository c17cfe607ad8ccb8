/*
 * Ties one descriptor to at most one read notifier, so that closing or replacing it retires both.
 */
#include "SocketHandle.h"

#include <QSocketNotifier>
#include <unistd.h>

void SocketHandle::reset(int fd)
{
    close();
    m_nFd = fd;
}

QSocketNotifier* SocketHandle::notifier(QObject* owner)
{
    if (!m_pNotifier && m_nFd >= 0)
        m_pNotifier = new QSocketNotifier(m_nFd, QSocketNotifier::Read, owner);
    return m_pNotifier;
}

void SocketHandle::close()
{
    if (m_pNotifier) {
        // Disabled at once, because deletion waits for the event loop.
        m_pNotifier->setEnabled(false);
        m_pNotifier->deleteLater();
        m_pNotifier = nullptr;
    }
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_nFd = -1;
}
