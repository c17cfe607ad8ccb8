#include "SoundBackend.h"
#include "SoundDevice.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTimer>

#include <gst/gst.h>

namespace {

// How long the pipeline may take to load the media before the open fails.
constexpr int kLoadTimeoutMs = 10000;
// The audio sink by element name, as Qt's player took it, or a description
// such as "fakesink sync=true"; the tests name GStreamer's fake sink. Unset:
// the automatic choice of the sound output (autoaudiosink).
const char kSinkVariable[] = "QT_GSTREAMER_PLAYBIN_AUDIOSINK";

struct Device {
    GstElement* pipeline;
    // The automatic choice of the sound output; null when one was named.
    GstElement* output;
    std::function<void()> onEnd;
    std::function<void(int)> onFail;
    bool loaded;
};

QHash<quint32, Device>& devices()
{
    static QHash<quint32, Device> table;
    return table;
}

// Ids are not taken again while the counter has not wrapped: a message of a
// closed device still queued then finds no device.
quint32 nextId()
{
    static quint32 last = 0;
    do {
        ++last;
    } while (last == 0 || devices().contains(last));
    return last;
}

bool initialised()
{
    static const bool ok = gst_init_check(nullptr, nullptr, nullptr);
    return ok;
}

int closeDevice(quint32 id)
{
    const auto it = devices().find(id);
    if (it == devices().end())
        return SoundDevice::kUnknownDevice;
    GstElement* pipeline = it->pipeline;
    devices().erase(it);
    // Joins the streaming threads; their messages still on the way find no device.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return 0;
}

// A device whose media has not loaded yet is closed, then its owner told;
// afterwards a failure leaves the device open and reports nothing.
void failLoad(quint32 id, int error)
{
    const auto it = devices().constFind(id);
    if (it == devices().constEnd() || it->loaded)
        return;
    // A copy: the device and its callbacks go with the close.
    const std::function<void(int)> onFail = it->onFail;
    closeDevice(id);
    if (onFail)
        onFail(error);
}

// True when the automatic choice found no usable sound output and took its
// stand-in, a fake sink, which would swallow the sound.
bool outputMissing(GstElement* output)
{
    if (!output || !GST_IS_BIN(output))
        return false;
    bool fake = false;
    GstIterator* children = gst_bin_iterate_elements(GST_BIN(output));
    GValue child = G_VALUE_INIT;
    while (gst_iterator_next(children, &child) == GST_ITERATOR_OK) {
        GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&child)));
        fake = fake || (factory && qstrcmp(GST_OBJECT_NAME(factory), "fakesink") == 0);
        g_value_reset(&child);
    }
    g_value_unset(&child);
    gst_iterator_free(children);
    return fake;
}

// Loaded: the media has prerolled into the sound output, unless there is
// no sound output to play into.
void markLoaded(quint32 id)
{
    const auto it = devices().find(id);
    if (it == devices().end())
        return;
    if (!it->loaded && outputMissing(it->output)) {
        failLoad(id, SoundDevice::kResourceError);
        return;
    }
    it->loaded = true;
}

void reachEnd(quint32 id)
{
    const auto it = devices().find(id);
    if (it == devices().end())
        return;
    it->loaded = true;
    // A copy: the callback may close this device.
    const std::function<void()> onEnd = it->onEnd;
    if (onEnd)
        onEnd();
}

// The code an error message gives: a resource that cannot be read or
// written (the file, the sound output), or else media that does not play.
int errorCode(GstMessage* message)
{
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    const bool resource = error && error->domain == GST_RESOURCE_ERROR;
    g_clear_error(&error);
    return resource ? SoundDevice::kResourceError : SoundDevice::kFormatError;
}

// Runs on the thread that posts the message (a streaming thread or the GUI
// thread); what it means for the device is done on the GUI thread.
GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer data)
{
    const quint32 id = GPOINTER_TO_UINT(data);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return GST_BUS_DROP;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ASYNC_DONE:
        QMetaObject::invokeMethod(app, [id] { markLoaded(id); }, Qt::QueuedConnection);
        break;
    case GST_MESSAGE_EOS:
        QMetaObject::invokeMethod(app, [id] { reachEnd(id); }, Qt::QueuedConnection);
        break;
    case GST_MESSAGE_ERROR: {
        const int code = errorCode(message);
        QMetaObject::invokeMethod(app, [id, code] { failLoad(id, code); }, Qt::QueuedConnection);
        break;
    }
    default:
        break;
    }
    return GST_BUS_DROP;
}

// A WAV file's samples converted to what the sound output takes; the output
// is the named sink, or else the automatic choice, "output". No typefinding,
// decoder or video chain is made: a file that is no WAV fails in wavparse.
QByteArray pipelineDescription()
{
    const QByteArray sinkName = qgetenv(kSinkVariable);
    return QByteArrayLiteral("filesrc name=source ! wavparse ! audioconvert ! audioresample ! ")
        + (sinkName.isEmpty() ? QByteArrayLiteral("autoaudiosink name=output") : sinkName);
}

// *output is the automatic sink, if that is the one taken.
GstElement* makePipeline(const QString& file, GstElement** output)
{
    *output = nullptr;
    GstElement* pipeline = gst_parse_launch(pipelineDescription().constData(), nullptr);
    if (!pipeline)
        return nullptr;
    gst_object_ref_sink(pipeline);
    GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
    if (!source) {
        gst_object_unref(pipeline);
        return nullptr;
    }
    g_object_set(source, "location", QFile::encodeName(file).constData(), nullptr);
    gst_object_unref(source);
    if (GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "output")) {
        // The pipeline keeps its own reference, as long as the device lives.
        *output = sink;
        gst_object_unref(sink);
    }
    return pipeline;
}

// The media loads (the pipeline prerolls) while the event loop runs; every
// outcome comes back through the bus, after Open has returned.
int openDevice(const QString& file, std::function<void()> onEnd, std::function<void(int)> onFail, quint32* id)
{
    *id = 0;
    // The bus's messages come back through the application's event loop.
    if (!QCoreApplication::instance() || !initialised())
        return SoundDevice::kServiceMissingError;
    GstElement* output = nullptr;
    GstElement* pipeline = makePipeline(file, &output);
    if (!pipeline)
        return SoundDevice::kServiceMissingError;
    const quint32 newId = nextId();
    // The output is owned by the pipeline, and goes with it.
    devices().insert(newId, Device{pipeline, output, std::move(onEnd), std::move(onFail), false});
    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, &onMessage, GUINT_TO_POINTER(newId), nullptr);
    gst_object_unref(bus);
    QTimer::singleShot(kLoadTimeoutMs, QCoreApplication::instance(),
                       [newId] { failLoad(newId, SoundDevice::kResourceError); });
    // A failure here has posted its error message, which fails the load.
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    *id = newId;
    return 0;
}

int playDevice(quint32 id)
{
    const auto it = devices().constFind(id);
    if (it == devices().constEnd())
        return SoundDevice::kUnknownDevice;
    // As for the open: a failure comes as an error message.
    gst_element_set_state(it->pipeline, GST_STATE_PLAYING);
    return 0;
}

} // namespace

const SoundBackend* canopy_sound_backend()
{
    static const SoundBackend backend{&openDevice, &playDevice, &closeDevice};
    return &backend;
}
