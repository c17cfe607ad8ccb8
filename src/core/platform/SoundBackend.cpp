#include "SoundBackend.h"
#include "SoundDevice.h"

#include <QHash>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

// How long the player may take to load the media before the open fails.
constexpr int kLoadTimeoutMs = 10000;
// The load has neither ended nor failed yet.
constexpr int kLoading = -1;

struct Device {
    QMediaPlayer* player;
    std::function<void()> onEnd;
    std::function<void(int)> onFail;
    bool loaded;
};

QHash<quint32, Device>& devices()
{
    static QHash<quint32, Device> table;
    return table;
}

quint32 nextId()
{
    static quint32 last = 0;
    do {
        ++last;
    } while (last == 0 || devices().contains(last));
    return last;
}

// 0 once the player's media is loaded, its error when the load failed,
// kLoading until then.
int loadResult(const QMediaPlayer* player)
{
    if (player->error() != QMediaPlayer::NoError)
        return player->error();
    switch (player->mediaStatus()) {
    case QMediaPlayer::InvalidMedia:
        return QMediaPlayer::FormatError;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        return 0;
    default:
        return kLoading;
    }
}

int closeDevice(quint32 id)
{
    const auto it = devices().find(id);
    if (it == devices().end())
        return SoundDevice::kUnknownDevice;
    QMediaPlayer* player = it->player;
    devices().erase(it);
    player->disconnect();
    player->stop();
    // Later: Close may run inside one of the player's own signals.
    player->deleteLater();
    return 0;
}

// A device whose media has not loaded yet is closed, then its owner told.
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

// Until the media is loaded, a change of the player's state may end the load
// or fail it; afterwards a failure leaves the device open and reports
// nothing. True when the device is open with its media loaded.
bool settleLoad(quint32 id)
{
    const auto it = devices().find(id);
    if (it == devices().end())
        return false;
    if (it->loaded)
        return true;
    const int result = loadResult(it->player);
    if (result == kLoading)
        return false;
    if (result != 0) {
        failLoad(id, result);
        return false;
    }
    it->loaded = true;
    return true;
}

void reachEnd(quint32 id)
{
    const auto it = devices().constFind(id);
    if (it == devices().constEnd())
        return;
    // A copy: the callback may close this device.
    const std::function<void()> onEnd = it->onEnd;
    if (onEnd)
        onEnd();
}

// The media loads while the event loop runs; a failure found before the
// player leaves setMedia is returned at once.
int openDevice(const QString& file, std::function<void()> onEnd, std::function<void(int)> onFail, quint32* id)
{
    *id = 0;
    auto* player = new QMediaPlayer;
    player->setMedia(QUrl::fromLocalFile(file));
    const int result = loadResult(player);
    if (result != 0 && result != kLoading) {
        delete player;
        return result;
    }
    const quint32 newId = nextId();
    devices().insert(newId, Device{player, std::move(onEnd), std::move(onFail), result == 0});
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [newId](QMediaPlayer::MediaStatus status) {
        if (settleLoad(newId) && status == QMediaPlayer::EndOfMedia)
            reachEnd(newId);
    });
    QObject::connect(player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), player,
                     [newId] { settleLoad(newId); });
    QTimer::singleShot(kLoadTimeoutMs, player, [newId] { failLoad(newId, QMediaPlayer::ResourceError); });
    *id = newId;
    return 0;
}

int playDevice(quint32 id)
{
    const auto it = devices().constFind(id);
    if (it == devices().constEnd())
        return SoundDevice::kUnknownDevice;
    it->player->play();
    return it->player->error();
}

} // namespace

const SoundBackend* canopy_sound_backend()
{
    static const SoundBackend backend{&openDevice, &playDevice, &closeDevice};
    return &backend;
}
