// Sound devices for short sounds, WAV files played on the desktop's sound
// server by a small player of our own: open a file into a player, play it with an end notification,
// close it. Each open player has a non-zero device id; the table from id to
// player and end callback is process-wide and used on the GUI thread only.
// Nothing here waits: the media loads while the event loop runs, and a load
// that fails (no WAV, no sound output) is reported through a callback.
#ifndef CANOPY_SOUNDDEVICE_H
#define CANOPY_SOUNDDEVICE_H

#include "CoreExport.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class CORE_EXPORT SoundDevice {
public:
    // Result codes: 0 on success, otherwise the player's error (numbered as
    // Qt Multimedia's QMediaPlayer::Error); kUnknownDevice for an id that is
    // not open.
    static constexpr int kResourceError = 1;
    static constexpr int kFormatError = 2;
    static constexpr int kServiceMissingError = 5;
    static constexpr int kUnknownDevice = 263;

    // Opens a player for the file and starts loading its media. Only a
    // readable regular file is given to the player (a FIFO or a device would
    // block its open or never end); anything else fails at once. A relative
    // path is taken from the current folder. On success *id is the new device
    // id; onEnd is called each time the player runs to the end of the media;
    // onFail is called once, with the player's error, when the media then
    // fails to load, after the device has been closed. Neither is called
    // before Open returns; both are called on the GUI thread.
    static int Open(const QString& file, std::function<void()> onEnd, std::function<void(int)> onFail, quint32* id);
    // Starts playback from the current position, or once the media is loaded.
    static int Play(quint32 id);
    // Stops and releases the player; no end or failure notification follows.
    static int Close(quint32 id);
};

#endif
