// The header of a RIFF/WAVE file: where its samples are and how they are
// laid out. Only what a sound output takes as it is: integer PCM of 8, 16,
// 24 or 32 bits, 32-bit float, A-law and mu-law, in the plain or the
// extensible format chunk. Every size is checked against the bytes there
// are; a file that is no such WAV is refused.
#ifndef CANOPY_WAVFILE_H
#define CANOPY_WAVFILE_H

#include <QByteArray>
#include <QtGlobal>

struct WavFormat {
    enum Encoding { Unsigned8, Signed16, Signed24, Signed32, Float32, ALaw, MuLaw };
    Encoding encoding = Signed16;
    int channels = 0;
    quint32 rate = 0;
    // Bytes of one frame: one sample of every channel.
    int frameBytes = 0;
    // The samples: this many bytes from this offset, whole frames only.
    qint64 dataOffset = 0;
    qint64 dataBytes = 0;

    qint64 bytesPerSecond() const { return qint64(rate) * frameBytes; }
};

class WavFile {
public:
    // As many channels and frames a second as sound servers take.
    static constexpr int kMaxChannels = 32;
    static constexpr quint32 kMaxRate = 384000;
    // How much of the file the header is looked for in: its format chunk and
    // the start of its data chunk lie within this many bytes.
    static constexpr int kHeadBytes = 65536;

    // head: the file's first bytes (at most kHeadBytes), fileBytes: its whole
    // size. A data chunk that claims more than the file holds is cut to what
    // there is, as a file cut short still plays what it has. False, with
    // *format untouched, when the bytes are no WAV of a layout taken here.
    static bool Parse(const QByteArray& head, qint64 fileBytes, WavFormat* format);
};

#endif
