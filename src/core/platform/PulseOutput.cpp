#include "PulseOutput.h"

#include "SoundDevice.h"

namespace {

const char kClientName[] = "canopy";
const char kStreamName[] = "sound";
// The latency asked of the server: short, as for the desktop's own event
// sounds; else a server may keep seconds of samples in its buffer, and
// the end would come as late.
constexpr pa_usec_t kLatencyUsec = 100 * PA_USEC_PER_MSEC;

pa_sample_format_t sampleFormat(WavFormat::Encoding encoding)
{
    switch (encoding) {
    case WavFormat::Unsigned8: return PA_SAMPLE_U8;
    case WavFormat::Signed16: return PA_SAMPLE_S16LE;
    case WavFormat::Signed24: return PA_SAMPLE_S24LE;
    case WavFormat::Signed32: return PA_SAMPLE_S32LE;
    case WavFormat::Float32: return PA_SAMPLE_FLOAT32LE;
    case WavFormat::ALaw: return PA_SAMPLE_ALAW;
    case WavFormat::MuLaw: return PA_SAMPLE_ULAW;
    }
    return PA_SAMPLE_INVALID;
}

PulseOutput* outputOf(void* self)
{
    return static_cast<PulseOutput*>(self);
}

} // namespace

PulseOutput::PulseOutput(SoundSource source, Events events)
    : m_source(std::move(source))
    , m_events(std::move(events))
    , m_pLoop(pa_threaded_mainloop_new())
{
    if (m_pLoop)
        m_pContext = pa_context_new(pa_threaded_mainloop_get_api(m_pLoop), kClientName);
    if (!m_pContext) {
        fail(SoundDevice::kServiceMissingError);
        return;
    }
    pa_context_set_state_callback(m_pContext, &PulseOutput::onContextState, this);
    // Before the loop runs, nothing else touches the context; a server that
    // cannot be reached may fail the context here already.
    if (pa_context_connect(m_pContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        fail(SoundDevice::kResourceError);
        return;
    }
    if (pa_threaded_mainloop_start(m_pLoop) < 0)
        fail(SoundDevice::kServiceMissingError);
}

PulseOutput::~PulseOutput()
{
    // Joins the loop's thread: no callback runs after this.
    if (m_pLoop)
        pa_threaded_mainloop_stop(m_pLoop);
    if (m_pStream) {
        pa_stream_set_state_callback(m_pStream, nullptr, nullptr);
        pa_stream_set_write_callback(m_pStream, nullptr, nullptr);
        pa_stream_disconnect(m_pStream);
        pa_stream_unref(m_pStream);
    }
    if (m_pContext) {
        pa_context_set_state_callback(m_pContext, nullptr, nullptr);
        pa_context_disconnect(m_pContext);
        pa_context_unref(m_pContext);
    }
    if (m_pLoop)
        pa_threaded_mainloop_free(m_pLoop);
}

void PulseOutput::Play()
{
    if (!m_pLoop)
        return;
    pa_threaded_mainloop_lock(m_pLoop);
    m_bPlay = true;
    if (m_bReady)
        uncork();
    pa_threaded_mainloop_unlock(m_pLoop);
}

void PulseOutput::onContextState(pa_context* context, void* self)
{
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        outputOf(self)->openStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        outputOf(self)->fail(SoundDevice::kResourceError);
        break;
    default:
        break;
    }
}

// The stream in the file's own layout: the server converts it.
void PulseOutput::openStream()
{
    const WavFormat& format = m_source.format();
    pa_sample_spec layout{};
    layout.format = sampleFormat(format.encoding);
    layout.rate = format.rate;
    layout.channels = quint8(format.channels);
    // An event sound, which the server may treat as such (its own volume, no
    // pausing of other streams).
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
    m_pStream = pa_sample_spec_valid(&layout)
        ? pa_stream_new_with_proplist(m_pContext, kStreamName, &layout, nullptr, properties)
        : nullptr;
    pa_proplist_free(properties);
    if (!m_pStream) {
        fail(SoundDevice::kFormatError);
        return;
    }
    pa_stream_set_state_callback(m_pStream, &PulseOutput::onStreamState, this);
    pa_stream_set_write_callback(m_pStream, &PulseOutput::onWritable, this);
    pa_buffer_attr buffer{};
    buffer.maxlength = buffer.prebuf = buffer.minreq = buffer.fragsize = quint32(-1);
    buffer.tlength = quint32(pa_usec_to_bytes(kLatencyUsec, &layout));
    const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(m_pStream, nullptr, &buffer, flags, nullptr, nullptr) < 0)
        fail(SoundDevice::kResourceError);
}

void PulseOutput::onStreamState(pa_stream* stream, void* self)
{
    PulseOutput* output = outputOf(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        output->m_bReady = true;
        if (output->m_bPlay)
            output->uncork();
        output->m_events.loaded();
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        output->fail(SoundDevice::kResourceError);
        break;
    default:
        break;
    }
}

void PulseOutput::uncork()
{
    if (pa_operation* operation = pa_stream_cork(m_pStream, 0, nullptr, nullptr))
        pa_operation_unref(operation);
}

void PulseOutput::onWritable(pa_stream*, size_t bytes, void* self)
{
    outputOf(self)->write(bytes);
}

// What the server asks for, straight from the file into its buffer; after
// the last sample, a drain whose end is the sound's.
void PulseOutput::write(size_t bytes)
{
    while (bytes > 0 && !m_source.atEnd()) {
        void* buffer = nullptr;
        size_t size = bytes;
        if (pa_stream_begin_write(m_pStream, &buffer, &size) < 0 || !buffer) {
            fail(SoundDevice::kResourceError);
            return;
        }
        const qint64 got = m_source.Read(static_cast<char*>(buffer), qint64(size));
        if (got <= 0) {
            pa_stream_cancel_write(m_pStream);
            break;
        }
        pa_stream_write(m_pStream, buffer, size_t(got), nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= qMin(bytes, size_t(got));
    }
    if (m_source.atEnd()) {
        // Nothing more to give: no more requests, and the rest played out.
        pa_stream_set_write_callback(m_pStream, nullptr, nullptr);
        if (pa_operation* operation = pa_stream_drain(m_pStream, &PulseOutput::onDrained, this))
            pa_operation_unref(operation);
    }
}

void PulseOutput::onDrained(pa_stream*, int success, void* self)
{
    PulseOutput* output = outputOf(self);
    if (!success || output->m_bDone)
        return;
    output->m_bDone = true;
    output->m_events.ended();
}

void PulseOutput::fail(int code)
{
    if (m_bDone)
        return;
    m_bDone = true;
    m_events.failed(code);
}
