#include "PacedOutput.h"

#include <QByteArray>

namespace {
// Samples are taken in parts of this length.
constexpr int kPartMs = 20;
}

PacedOutput::PacedOutput(SoundSource source, Events events)
    : m_source(std::move(source))
    , m_events(std::move(events))
    , m_thread(&PacedOutput::run, this)
{
}

PacedOutput::~PacedOutput()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void PacedOutput::Play()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bPlay = true;
    }
    m_wake.notify_all();
}

bool PacedOutput::waitForPlay()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [this] { return m_bPlay || m_bStop; });
    return !m_bStop;
}

bool PacedOutput::waitUntil(std::chrono::steady_clock::time_point when)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return !m_wake.wait_until(lock, when, [this] { return m_bStop; });
}

void PacedOutput::run()
{
    m_events.loaded();
    if (!waitForPlay())
        return;
    const qint64 perSecond = m_source.format().bytesPerSecond();
    QByteArray part(int(qMax<qint64>(perSecond * kPartMs / 1000, m_source.format().frameBytes)), Qt::Uninitialized);
    const auto start = std::chrono::steady_clock::now();
    qint64 played = 0;
    while (const qint64 got = m_source.Read(part.data(), part.size())) {
        played += got;
        // Measured from the start, so that the pace does not drift.
        if (!waitUntil(start + std::chrono::microseconds(played * 1000000 / perSecond)))
            return;
    }
    m_events.ended();
}
