/*
 * Plays sound files through QMediaPlayer, with each open player kept in a table under a numeric
 * id. openDevice loads the file before it issues an id; playDevice and closeDevice find the player
 * by that id, and the end-of-media handler looks it up again before calling back. The table has no
 * lock, and callers reach the three functions through the structure returned at the end.
 */
#include "SoundBackend.h"
#include "SoundDevice.h"

#include <QEventLoop>
#include <QHash>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

// How long Open waits for the player to load the media.
constexpr int kOpenTimeoutMs = 10000;

struct Device {
    QMediaPlayer* player;
    std::function<void()> onEnd;
};

QHash<quint32, Device>& devices()
{
    static QHash<quint32, Device> table;
    return table;
}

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

// Runs the event loop until the player's media is loaded (0) or failed (its error).
int waitForLoad(QMediaPlayer* player)
{
    int result = -1;
    QEventLoop loop;
    auto check = [&] {
        if (result != -1)
            return;
        const QMediaPlayer::MediaStatus status = player->mediaStatus();
        if (player->error() != QMediaPlayer::NoError)
            result = player->error();
        else if (status == QMediaPlayer::InvalidMedia)
            result = QMediaPlayer::FormatError;
        else if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            result = 0;
        if (result != -1)
            loop.quit();
    };
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, &loop, check);
    QObject::connect(player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), &loop, check);
    // Tied to loop, as are the connections above, so nothing calls back into these locals once the
    // function has returned.
    QTimer::singleShot(kOpenTimeoutMs, &loop, [&] {
        result = QMediaPlayer::ResourceError;
        loop.quit();
    });
    // The media may have settled before the signals were connected. A quit() ahead of exec() has
    // no effect, so the loop is entered only while the result is undecided.
    check();
    if (result == -1)
        loop.exec();
    return result;
}

int openDevice(const QString& file, std::function<void()> onEnd, quint32* id)
{
    *id = 0;
    auto* player = new QMediaPlayer;
    player->setMedia(QUrl::fromLocalFile(file));
    // Events are processed during this wait, so other code of the program may run before
    // openDevice returns.
    const int result = waitForLoad(player);
    if (result != 0) {
        delete player;
        return result;
    }
    const quint32 newId = nextId();
    devices().insert(newId, Device{player, std::move(onEnd)});
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [newId](QMediaPlayer::MediaStatus status) {
        if (status != QMediaPlayer::EndOfMedia)
            return;
        const auto it = devices().constFind(newId);
        if (it == devices().constEnd())
            return;
        // A copy: the callback may close this device.
        const std::function<void()> onEnd = it->onEnd;
        if (onEnd)
            onEnd();
    });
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

int closeDevice(quint32 id)
{
    const auto it = devices().find(id);
    if (it == devices().end())
        return SoundDevice::kUnknownDevice;
    QMediaPlayer* player = it->player;
    devices().erase(it);
    // Cuts the end-of-media handler first, so that stop() cannot reach the callback.
    player->disconnect();
    player->stop();
    // Later: Close may run inside one of the player's own signals.
    player->deleteLater();
    return 0;
}

} // namespace

const SoundBackend* canopy_sound_backend()
{
    static const SoundBackend backend{&openDevice, &playDevice, &closeDevice};
    return &backend;
}
