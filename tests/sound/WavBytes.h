// WAV files written byte by byte for the sound tests: whole tones, and the
// chunks to put together files of any layout, well-formed or not.
#ifndef CANOPY_TEST_WAVBYTES_H
#define CANOPY_TEST_WAVBYTES_H

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace WavBytes {
void put16(QByteArray& out, quint16 v);
void put32(QByteArray& out, quint32 v);
// A chunk: its id, the body's size (given, or the body's own), the body and
// the pad byte after an odd size.
QByteArray chunk(const QByteArray& id, const QByteArray& body, qint64 size = -1);
// A format chunk's body; blockAlign -1: channels * bits / 8.
QByteArray format(quint16 tag, int channels, quint32 rate, int bits, int blockAlign = -1);
// An extensible format chunk's body with the given sub-format tag and the
// standard GUID tail (or another, when given).
QByteArray extensible(quint16 subTag, int channels, quint32 rate, int bits, const QByteArray& guidTail = QByteArray());
// "RIFF", the size of what follows, "WAVE" and the chunks.
QByteArray riff(const QList<QByteArray>& chunks);
// A mono 16-bit PCM tone of the given length at 8000 Hz.
QByteArray tone(int ms);
}

#endif
