// Sound devices over Qt Multimedia: open a file into a player, play it with an
// end notification, close it. Each open player has a non-zero device id; the
// table from id to player and end callback is process-wide and used on the
// GUI thread only.
#ifndef CANOPY_SOUNDDEVICE_H
#define CANOPY_SOUNDDEVICE_H

#include "CoreExport.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class CORE_EXPORT SoundDevice {
public:
    // Result codes: 0 on success, otherwise the player's error
    // (QMediaPlayer::Error); kUnknownDevice for an id that is not open.
    static constexpr int kUnknownDevice = 263;

    // Opens a player for the file and waits until its media is loaded or has
    // failed. On success *id is the new device id; onEnd is called (on the GUI
    // thread) each time the player runs to the end of the media.
    static int Open(const QString& file, std::function<void()> onEnd, quint32* id);
    // Starts playback from the current position.
    static int Play(quint32 id);
    // Stops and releases the player; no end notification follows.
    static int Close(quint32 id);
};

#endif
