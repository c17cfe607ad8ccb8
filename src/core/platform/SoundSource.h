// The samples of one WAV file, read in order from an open file. Opened on
// the GUI thread (the header only); read afterwards by one sound output's
// thread at a time.
#ifndef CANOPY_SOUNDSOURCE_H
#define CANOPY_SOUNDSOURCE_H

#include "WavFile.h"

#include <QString>

class SoundSource {
public:
    SoundSource() = default;
    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;
    SoundSource(SoundSource&& other) noexcept;
    SoundSource& operator=(SoundSource&& other) noexcept;

    // Opens a regular file and reads its header: 0, or the sound device's
    // error code (a file that cannot be read, or is no WAV taken here).
    int Open(const QString& file);
    const WavFormat& format() const { return m_format; }
    // Up to max bytes of whole frames from where the last read ended; 0 when
    // max holds no whole frame, or at the end.
    qint64 Read(char* buffer, qint64 max);
    // Every sample has been read, or the file could be read no further.
    bool atEnd() const { return m_position >= m_format.dataOffset + m_format.dataBytes; }

private:
    int m_fd = -1;
    WavFormat m_format;
    qint64 m_position = 0;
};

#endif
