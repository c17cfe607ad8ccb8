#include "SoundDevice.h"

#include "Log.h"
#include "SoundBackend.h"

#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace {
const char kSource[] = "src/core/platform/SoundDevice";

// The module beside the core library, wherever that was loaded from (the
// application folder, an installed prefix).
QString modulePath()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&SoundDevice::Open), &info) || !info.dli_fname)
        return QStringLiteral(CANOPY_SOUND_MODULE);
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/" CANOPY_SOUND_MODULE);
}

// Loaded on the first call, once; null (and one warning) when it cannot be.
const SoundBackend* backend()
{
    static const SoundBackend* loaded = [] () -> const SoundBackend* {
        QLibrary module(modulePath());
        using Entry = const SoundBackend* (*)();
        const auto entry = reinterpret_cast<Entry>(module.resolve(CANOPY_SOUND_ENTRY));
        if (!entry) {
            CLOG_WARNING(Log::install, "%s: %s: No sound back end: %s", kSource, "backend", CLOG_L8(module.errorString()));
            return nullptr;
        }
        // The module stays loaded: QLibrary unloads only on unload().
        return entry();
    }();
    return loaded;
}
}

// Checked by name, without opening it (an open of a FIFO waits for a writer).
int SoundDevice::Open(const QString& file, std::function<void()> onEnd, std::function<void(int)> onFail, quint32* id)
{
    *id = 0;
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable())
        // What the player reports for a path it cannot load.
        return kFormatError;
    const SoundBackend* sound = backend();
    return sound ? sound->open(info.absoluteFilePath(), std::move(onEnd), std::move(onFail), id) : kServiceMissingError;
}

int SoundDevice::Play(quint32 id)
{
    const SoundBackend* sound = backend();
    return sound ? sound->play(id) : kUnknownDevice;
}

int SoundDevice::Close(quint32 id)
{
    const SoundBackend* sound = backend();
    return sound ? sound->close(id) : kUnknownDevice;
}
