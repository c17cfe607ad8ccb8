/*
 * Builds WAV data in memory from the bottom up: little-endian numbers form the format bodies,
 * chunks wrap the bodies, and a RIFF header wraps the chunks. Sizes and layouts are not checked
 * against each other, so malformed files can be built too.
 */
#include "WavBytes.h"

#include <QtEndian>
#include <QtMath>

namespace WavBytes {

void put16(QByteArray& out, quint16 v)
{
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&v), 2);
}

void put32(QByteArray& out, quint32 v)
{
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&v), 4);
}

QByteArray chunk(const QByteArray& id, const QByteArray& body, qint64 size)
{
    QByteArray out = id;
    // 0xFFFFFFFF stays positive in a qint64, so it can be claimed for a short body without meaning
    // "the body's own".
    put32(out, quint32(size < 0 ? body.size() : size));
    out.append(body);
    if (body.size() % 2)
        out.append('\0');
    return out;
}

QByteArray format(quint16 tag, int channels, quint32 rate, int bits, int blockAlign)
{
    const int align = blockAlign < 0 ? channels * bits / 8 : blockAlign;
    QByteArray out;
    put16(out, tag);
    put16(out, quint16(channels));
    put32(out, rate);
    put32(out, rate * quint32(align));
    put16(out, quint16(align));
    put16(out, quint16(bits));
    return out;
}

QByteArray extensible(quint16 subTag, int channels, quint32 rate, int bits, const QByteArray& guidTail)
{
    QByteArray out = format(0xFFFE, channels, rate, bits);
    // Counts the bytes after this field: 2 + 4 + 2 + 14 = 22, which holds for a 14-byte tail.
    put16(out, 22);                 // the extension's size
    put16(out, quint16(bits));      // valid bits
    put32(out, 0);                  // channel mask
    put16(out, subTag);
    // The explicit length keeps the zero bytes; without it the literal would end at the first.
    out.append(guidTail.isEmpty() ? QByteArray("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14)
                                  : guidTail);
    return out;
}

QByteArray riff(const QList<QByteArray>& chunks)
{
    QByteArray body("WAVE");
    for (const QByteArray& c : chunks)
        body.append(c);
    QByteArray out("RIFF");
    put32(out, quint32(body.size()));
    return out + body;
}

QByteArray tone(int ms)
{
    const quint32 rate = 8000;
    // 200 ms gives 8000 * 200 / 1000 = 1600 samples, or 3200 bytes.
    const quint32 samples = rate * quint32(ms) / 1000;
    QByteArray data;
    for (quint32 i = 0; i < samples; ++i)
        put16(data, quint16(qint16(8000 * qSin(2 * M_PI * 440 * i / rate))));
    return riff({chunk("fmt ", format(1, 1, rate, 16)), chunk("data", data)});
}

} // namespace WavBytes
