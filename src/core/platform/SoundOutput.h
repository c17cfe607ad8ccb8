// Where one open sound device's samples go: the desktop's sound server, or
// a stand-in that takes them at the real pace and plays nothing (for tests
// and benchmarks, and machines that nobody hears). An output starts
// loading when it is made, plays once asked to, and tells what happens
// through its events, which it calls on a thread of its own.
#ifndef CANOPY_SOUNDOUTPUT_H
#define CANOPY_SOUNDOUTPUT_H

#include "SoundSource.h"

#include <functional>
#include <memory>

class SoundOutput {
public:
    struct Events {
        // Ready to play: the output has taken the stream.
        std::function<void()> loaded;
        // Every sample has been played.
        std::function<void()> ended;
        // The sound device's error code; the output does nothing more.
        std::function<void(int)> failed;
    };

    // Stops at once; no event is called once it has returned.
    virtual ~SoundOutput() = default;
    // Starts playback, or starts it once loaded.
    virtual void Play() = 0;

    // The output the environment asks for: CANOPY_SOUND_OUTPUT=standin (the
    // tests', the benchmarks' and a start without a display) gives the
    // stand-in, which takes the sound at its real pace and plays nothing;
    // else the sound server.
    static std::unique_ptr<SoundOutput> Create(SoundSource source, Events events);
};

#endif
