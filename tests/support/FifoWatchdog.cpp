/*
 * Waits on a thread of its own for either the bound or the destructor, which sets m_bStop under
 * the mutex, wakes the thread and joins it.
 */
#include "FifoWatchdog.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {
// How often a fired watchdog opens the FIFO again.
constexpr int kRetryMs = 100;
}

// The thread starts here, so m_thread has to stay the last member: watch() uses the others at
// once.
FifoWatchdog::FifoWatchdog(const QString& fifo, int boundMs)
    : m_path(QFile::encodeName(fifo))
    , m_boundMs(boundMs)
    , m_thread([this] { watch(); })
{
}

FifoWatchdog::~FifoWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_stopped.notify_all();
    m_thread.join();
}

void FifoWatchdog::watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopped.wait_for(lock, std::chrono::milliseconds(m_boundMs), [this] { return m_bStop; }))
        return;
    m_bFired = true;
    do {
        // With no reader the open fails, and the next round tries again, which also covers a
        // reader that comes later.
        const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    } while (!m_stopped.wait_for(lock, std::chrono::milliseconds(kRetryMs), [this] { return m_bStop; }));
}
