#include "DeviceText.h"

#include <QStringList>

namespace sdk {

namespace {
const QChar kReplacement(0xFFFD);

bool isWhiteSpaceControl(ushort c)
{
    return (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isUnsafe(ushort c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069)
        || c == 0x2028 || c == 0x2029;
}
}

QString DeviceText::clean(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (isUnsafe(c.unicode()))
            c = isWhiteSpaceControl(c.unicode()) ? QChar(QLatin1Char(' ')) : kReplacement;
    }
    return result;
}

QString DeviceText::cleanLines(const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList parts = lines.split(QLatin1Char('\n'));
    for (QString& part : parts)
        part = clean(part);
    return parts.join(QLatin1Char('\n'));
}

QByteArray DeviceText::toLocal8Bit(const QString& text, int maxBytes)
{
    // QString::toLocal8Bit: the locale's encoding, as Qt's own local 8-bit
    // conversions (QString::fromLocal8Bit, qPrintable) use it.
    const QString cleaned = clean(text);
    QByteArray whole = cleaned.toLocal8Bit();
    if (whole.size() <= maxBytes)
        return whole;
    // Character by character up to the limit; a surrogate pair is one
    // character. No character takes less than a byte, so at most maxBytes
    // characters are looked at.
    QByteArray cut;
    for (int i = 0; i < cleaned.size();) {
        const int length = cleaned.at(i).isHighSurrogate() && i + 1 < cleaned.size() ? 2 : 1;
        const QByteArray encoded = cleaned.mid(i, length).toLocal8Bit();
        if (cut.size() + encoded.size() > maxBytes)
            break;
        cut += encoded;
        i += length;
    }
    return cut;
}

QByteArray DeviceText::cleanLocal8Bit(const QByteArray& text, int maxBytes)
{
    return toLocal8Bit(QString::fromLocal8Bit(text), maxBytes);
}

}
