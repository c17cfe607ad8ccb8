// The stand-in sound output: a thread that reads the samples and lets each
// part of them take as long as it would take to hear, then ends. Nothing
// reaches a sound card.
#ifndef CANOPY_PACEDOUTPUT_H
#define CANOPY_PACEDOUTPUT_H

#include "SoundOutput.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class PacedOutput final : public SoundOutput {
public:
    PacedOutput(SoundSource source, Events events);
    ~PacedOutput() override;
    void Play() override;

private:
    void run();
    // Waits until asked to play; false when stopped first.
    bool waitForPlay();
    // Waits until the given time; false when stopped first.
    bool waitUntil(std::chrono::steady_clock::time_point when);

    SoundSource m_source;
    Events m_events;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bPlay = false;
    bool m_bStop = false;
    std::thread m_thread;
};

#endif
