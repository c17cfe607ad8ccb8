// Plays the samples on the desktop's sound server (PulseAudio, or a server
// that speaks its protocol), found the way every client of it finds it
// (PULSE_SERVER, the user's runtime folder, the client configuration); a
// server is never started for it. Everything runs on the client library's
// own thread; the stream is made corked and uncorked by Play. A server that
// cannot be reached or refuses the stream is a resource error.
#ifndef CANOPY_PULSEOUTPUT_H
#define CANOPY_PULSEOUTPUT_H

#include "SoundOutput.h"

#include <pulse/pulseaudio.h>

class PulseOutput final : public SoundOutput {
public:
    PulseOutput(SoundSource source, Events events);
    ~PulseOutput() override;
    void Play() override;

private:
    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWritable(pa_stream* stream, size_t bytes, void* self);
    static void onDrained(pa_stream* stream, int success, void* self);
    void openStream();
    void uncork();
    void write(size_t bytes);
    // Reports the error once, unless the sound has already ended.
    void fail(int code);

    SoundSource m_source;
    Events m_events;
    pa_threaded_mainloop* m_pLoop = nullptr;
    pa_context* m_pContext = nullptr;
    pa_stream* m_pStream = nullptr;
    // Guarded by the loop's lock once the loop runs.
    bool m_bPlay = false;
    bool m_bReady = false;
    bool m_bDone = false;
};

#endif
