// Keeps a test that might wait for a FIFO's writer from hanging: once the
// bound has passed, it opens the FIFO for writing again and again until it
// is destroyed, so a reader waiting in its open goes on (to an end of file)
// and the test can fail on fired() instead of blocking. Opening never waits
// (O_NONBLOCK) and nothing is written: a FIFO with no reader, or a path that
// is no FIFO, stays as it is.
#ifndef CANOPY_TEST_FIFOWATCHDOG_H
#define CANOPY_TEST_FIFOWATCHDOG_H

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class FifoWatchdog {
public:
    FifoWatchdog(const QString& fifo, int boundMs);
    ~FifoWatchdog();
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // The bound passed before the watchdog was destroyed.
    bool fired() const { return m_bFired; }

private:
    void watch();

    const QByteArray m_path;
    const int m_boundMs;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_bStop = false;
    std::atomic<bool> m_bFired{false};
    std::thread m_thread;
};

#endif
