#include "WavFile.h"

#include <QtEndian>

namespace {

constexpr quint16 kTagPcm = 1;
constexpr quint16 kTagFloat = 3;
constexpr quint16 kTagALaw = 6;
constexpr quint16 kTagMuLaw = 7;
constexpr quint16 kTagExtensible = 0xFFFE;
// The part of an extensible format's sub-format GUID after its tag.
const char kGuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
constexpr int kGuidTailBytes = 14;

// Little-endian numbers at an offset the caller has checked.
quint16 word(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 dword(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The format tag an extensible chunk stands for; 0 when it is none of ours.
quint16 subFormat(const QByteArray& bytes, qint64 fmt, quint32 size)
{
    // cbSize (2), valid bits (2), channel mask (4), GUID (16) after the 16 bytes.
    if (size < 40 || word(bytes, fmt + 16) < 22)
        return 0;
    const qint64 guid = fmt + 24;
    if (bytes.mid(guid + 2, kGuidTailBytes) != QByteArray(kGuidTail, kGuidTailBytes))
        return 0;
    return word(bytes, guid);
}

bool encodingOf(quint16 tag, int bits, WavFormat::Encoding* encoding)
{
    if (tag == kTagPcm) {
        switch (bits) {
        case 8: *encoding = WavFormat::Unsigned8; return true;
        case 16: *encoding = WavFormat::Signed16; return true;
        case 24: *encoding = WavFormat::Signed24; return true;
        case 32: *encoding = WavFormat::Signed32; return true;
        default: return false;
        }
    }
    if (tag == kTagFloat && bits == 32) {
        *encoding = WavFormat::Float32;
        return true;
    }
    if ((tag == kTagALaw || tag == kTagMuLaw) && bits == 8) {
        *encoding = tag == kTagALaw ? WavFormat::ALaw : WavFormat::MuLaw;
        return true;
    }
    return false;
}

// The format chunk of the given size at fmt, wholly inside bytes.
bool readFormat(const QByteArray& bytes, qint64 fmt, quint32 size, WavFormat* format)
{
    if (size < 16)
        return false;
    quint16 tag = word(bytes, fmt);
    const int channels = word(bytes, fmt + 2);
    const quint32 rate = dword(bytes, fmt + 4);
    const int blockAlign = word(bytes, fmt + 12);
    const int bits = word(bytes, fmt + 14);
    if (tag == kTagExtensible)
        tag = subFormat(bytes, fmt, size);
    if (!encodingOf(tag, bits, &format->encoding))
        return false;
    if (channels < 1 || channels > WavFile::kMaxChannels || rate < 1 || rate > WavFile::kMaxRate)
        return false;
    if (blockAlign != channels * (bits / 8))
        return false;
    format->channels = channels;
    format->rate = rate;
    format->frameBytes = blockAlign;
    return true;
}

} // namespace

bool WavFile::Parse(const QByteArray& head, qint64 fileBytes, WavFormat* format)
{
    const qint64 headBytes = qMin<qint64>(head.size(), fileBytes);
    if (headBytes < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return false;
    WavFormat found;
    bool haveFormat = false;
    // Chunks: a four-letter id, a 32-bit size, the body, a pad byte after an odd size.
    qint64 at = 12;
    while (at + 8 <= headBytes) {
        const QByteArray id = head.mid(at, 4);
        const qint64 size = dword(head, at + 4);
        const qint64 body = at + 8;
        if (id == "data") {
            // The samples follow the format, never the other way round.
            if (!haveFormat)
                return false;
            const qint64 bytes = qMin(size, fileBytes - body);
            found.dataOffset = body;
            found.dataBytes = bytes - bytes % found.frameBytes;
            *format = found;
            return true;
        }
        if (id == "fmt ") {
            if (haveFormat || body + size > headBytes || !readFormat(head, body, quint32(size), &found))
                return false;
            haveFormat = true;
        }
        at = body + size + (size & 1);
    }
    return false;
}
