#include "SoundBackend.h"
#include "SoundDevice.h"
#include "SoundOutput.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>

#include <memory>

namespace {

// How long the output may take to take the stream before the open fails.
constexpr int kLoadTimeoutMs = 10000;

struct Device {
    // Null when the file did not open: its failure is on the way.
    std::shared_ptr<SoundOutput> output;
    std::function<void()> onEnd;
    std::function<void(int)> onFail;
    bool loaded;
};

QHash<quint32, Device>& devices()
{
    static QHash<quint32, Device> table;
    return table;
}

// Ids are not taken again while the counter has not wrapped: an event of a
// closed device still queued then finds no device.
quint32 nextId()
{
    static quint32 last = 0;
    // Zero is skipped because openDevice reports it for a failed open; after 4294967295 the count
    // goes on with 1, past ids still in use.
    do {
        ++last;
    } while (last == 0 || devices().contains(last));
    return last;
}

int closeDevice(quint32 id)
{
    const auto it = devices().find(id);
    if (it == devices().end())
        return SoundDevice::kUnknownDevice;
    const std::shared_ptr<SoundOutput> output = std::move(it->output);
    devices().erase(it);
    // The output goes here, and joins its thread; its events still on the
    // way find no device.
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

void markLoaded(quint32 id)
{
    const auto it = devices().find(id);
    if (it != devices().end())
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

// Runs a step for the device on the GUI thread, whichever thread asks.
void post(std::function<void()> step)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(step), Qt::QueuedConnection);
}

SoundOutput::Events eventsFor(quint32 id)
{
    SoundOutput::Events events;
    events.loaded = [id] { post([id] { markLoaded(id); }); };
    events.ended = [id] { post([id] { reachEnd(id); }); };
    events.failed = [id](int code) { post([id, code] { failLoad(id, code); }); };
    return events;
}

// The header is read here; the output takes the stream while the event loop
// runs, and every outcome comes back through it, after Open has returned.
int openDevice(const QString& file, std::function<void()> onEnd, std::function<void(int)> onFail, quint32* id)
{
    *id = 0;
    // The outputs' events come back through the application's event loop.
    if (!QCoreApplication::instance())
        return SoundDevice::kServiceMissingError;
    const quint32 newId = nextId();
    devices().insert(newId, Device{nullptr, std::move(onEnd), std::move(onFail), false});
    SoundSource source;
    const int error = source.Open(file);
    if (error != 0)
        post([newId, error] { failLoad(newId, error); });
    else
        devices()[newId].output = SoundOutput::Create(std::move(source), eventsFor(newId));
    QTimer::singleShot(kLoadTimeoutMs, QCoreApplication::instance(),
                       [newId] { failLoad(newId, SoundDevice::kResourceError); });
    *id = newId;
    return 0;
}

int playDevice(quint32 id)
{
    const auto it = devices().constFind(id);
    if (it == devices().constEnd())
        return SoundDevice::kUnknownDevice;
    // As for the open: a failure comes as an event.
    if (it->output)
        it->output->Play();
    return 0;
}

} // namespace

const SoundBackend* canopy_sound_backend()
{
    static const SoundBackend backend{&openDevice, &playDevice, &closeDevice};
    return &backend;
}
