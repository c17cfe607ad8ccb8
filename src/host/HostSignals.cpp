/*
 * Carries quit signals out of the signal handler into Qt's event loop, one byte per signal. The
 * pipe's write end is static because a signal handler receives no object, so only one instance may
 * exist at a time.
 */
#include "HostSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
const int kQuitSignals[] = {SIGTERM, SIGINT};
}

int HostSignals::s_nWriteFd = -1;

void HostSignals::IgnoreFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

HostSignals::HostSignals(QObject* parent)
    : QObject(parent)
{
    // Both ends are non-blocking: onSignal() must not stall on a full pipe, and the loop in
    // readSignal() ends when a read finds the pipe empty.
    int fds[2];
    // Close-on-exec: the splash program and other children do not inherit it.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("canopy: no pipe for the quit signals");
        return;
    }
    m_nReadFd = fds[0];
    s_nWriteFd = fds[1];
    m_pNotifier = new QSocketNotifier(m_nReadFd, QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &HostSignals::readSignal);
    setHandlers(true);
}

HostSignals::~HostSignals()
{
    if (m_nReadFd < 0)
        return;
    // The handlers go first, so that none writes to a closed descriptor; the notifier goes before
    // the descriptor it watches.
    setHandlers(false);
    delete m_pNotifier;
    ::close(m_nReadFd);
    ::close(s_nWriteFd);
    s_nWriteFd = -1;
}

void HostSignals::setHandlers(bool install)
{
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    if (install) {
        action.sa_handler = &HostSignals::onSignal;
        action.sa_flags = SA_RESTART | SA_RESETHAND;
    } else {
        action.sa_handler = SIG_DFL;
    }
    for (int signalNumber : kQuitSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

// Runs in the signal's context: only async-signal-safe calls.
void HostSignals::onSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (::write(s_nWriteFd, &byte, 1) < 0) {
        // A full pipe already holds a quit request.
    }
    errno = savedErrno;
}

void HostSignals::readSignal()
{
    unsigned char first = 0;
    unsigned char byte = 0;
    // Drains the pipe but reports the first signal only: SIGINT (2) followed by SIGTERM (15) gives
    // a single quitRequested(2).
    while (::read(m_nReadFd, &byte, 1) == 1) {
        if (!first)
            first = byte;
    }
    if (first)
        emit quitRequested(first);
}
