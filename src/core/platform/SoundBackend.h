// The back end of SoundDevice, built as a module of its own
// (libcanopy-sound.so beside the core library) so that the sound server's
// client library and those under it are loaded only when a sound is first
// opened, not at every start. The core resolves kSoundBackendEntry and calls through the
// table; the functions behave as SoundDevice's of the same names, except
// that open is given an absolute path of a readable regular file.
#ifndef CANOPY_SOUNDBACKEND_H
#define CANOPY_SOUNDBACKEND_H

#include <QString>
#include <QtGlobal>

#include <functional>

struct SoundBackend {
    int (*open)(const QString& file, std::function<void()> onEnd, std::function<void(int)> onFail, quint32* id);
    int (*play)(quint32 id);
    int (*close)(quint32 id);
};

// The module's name as QLibrary takes it (the file is libcanopy-sound.so) and
// its one exported function, which returns the table.
#define CANOPY_SOUND_MODULE "canopy-sound"
#define CANOPY_SOUND_ENTRY "canopy_sound_backend"
extern "C" Q_DECL_EXPORT const SoundBackend* canopy_sound_backend();

#endif
