#include "PlainIniFormat.h"

#include <QIODevice>

namespace sdk {

namespace {
// Characters that would end a name early or be taken as syntax.
const QString kNameSpecials = QStringLiteral("%/=[]\r\n;#");

bool isLoneSurrogate(const QString& s, int i)
{
    const QChar c = s.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !s.at(i - 1).isHighSurrogate();
    return false;
}

QString hex(ushort unit, int digits)
{
    return QString::number(unit, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The code unit written as exactly `digits` hex digits at text[at], or -1.
int hexAt(const QString& text, int at, int digits)
{
    if (at + digits > text.size())
        return -1;
    int unit = 0;
    for (int k = at; k < at + digits; ++k) {
        const int d = hexDigit(text.at(k));
        if (d < 0)
            return -1;
        unit = unit * 16 + d;
    }
    return unit;
}

// Strict UTF-8: no overlong forms, no encoded surrogates, nothing above
// U+10FFFF, no sequence cut short.
bool isUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int n = bytes.size();
    for (int i = 0; i < n;) {
        const unsigned char b = p[i];
        int len;
        unsigned min;
        unsigned cp;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2, min = 0x80, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, min = 0x800, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, min = 0x10000, cp = b & 0x07;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// With the explicit size: the QByteArray overloads stop at a NUL byte, which
// would cut a line short (a section name "%00" is written as a NUL).
QString decodeLine(const QByteArray& raw)
{
    return isUtf8(raw) ? QString::fromUtf8(raw.constData(), raw.size())
                       : QString::fromLatin1(raw.constData(), raw.size());
}

// A name as the file holds it, in the one escaped form the map uses.
QString canonicalName(const QString& raw)
{
    return PlainIniFormat::escapeName(PlainIniFormat::unescapeName(raw));
}

QString mapKey(const QString& section, const QString& key)
{
    return section.isEmpty() ? key : section + QLatin1Char('/') + key;
}

struct MapKey {
    QString section;  // canonical
    QString key;      // as the map holds it
};

// A map key split at its first "/"; no "/" is a key of the empty section.
MapKey splitKey(const QString& name)
{
    const int slash = name.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), name};
    return {canonicalName(name.left(slash)), name.mid(slash + 1)};
}
}

QSettings::Format PlainIniFormat::format()
{
    static const QSettings::Format fmt =
        QSettings::registerFormat(QStringLiteral("ini"), &PlainIniFormat::read, &PlainIniFormat::write);
    return fmt;
}

QString PlainIniFormat::settingsKey(const QString& section, const QString& key)
{
    return mapKey(escapeName(section), escapeName(key));
}

QString PlainIniFormat::escapeName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool atEnd = (i == 0 || i == name.size() - 1) && c.isSpace();
        // A line's first character; read as UTF-8 it would be taken for a
        // byte-order mark and dropped.
        const bool mark = i == 0 && c == QChar(QChar::ByteOrderMark);
        if (isLoneSurrogate(name, i) || mark || (atEnd && c.unicode() > 0xFF))
            out += QLatin1String("%u") + hex(c.unicode(), 4);
        else if (atEnd || kNameSpecials.contains(c))
            out += QLatin1Char('%') + hex(c.unicode(), 2);
        else
            out += c;
    }
    return out;
}

QString PlainIniFormat::unescapeName(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%')) {
            const bool wide = i + 1 < text.size() && text.at(i + 1) == QLatin1Char('u');
            const int unit = wide ? hexAt(text, i + 2, 4) : hexAt(text, i + 1, 2);
            if (unit >= 0) {
                out += QChar(ushort(unit));
                i += wide ? 5 : 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString PlainIniFormat::escapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (isLoneSurrogate(value, i))
            out += QLatin1String("\\u") + hex(c.unicode(), 4);
        else
            out += c;
    }
    return out;
}

// Undoes escapeValue; any other backslash is kept as it stands, so a value
// edited by hand such as a Windows path reads back unchanged ("\u" counts
// only when four hex digits of a surrogate follow, which no path holds).
QString PlainIniFormat::unescapeValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text.at(i + 1);
            if (n == QLatin1Char('\\') || n == QLatin1Char('n') || n == QLatin1Char('r')) {
                out += n == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                     : n == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                             : n;
                ++i;
                continue;
            }
            const int unit = n == QLatin1Char('u') ? hexAt(text, i + 2, 4) : -1;
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                out += QChar(ushort(unit));
                i += 5;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QSettings::SettingsMap PlainIniFormat::decode(const QByteArray& bytes)
{
    QSettings::SettingsMap map;
    QString section;
    // A byte-order mark from an editor is not part of the first line.
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray raw : lines) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = decodeLine(raw);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            section = canonicalName(trimmed.mid(1, trimmed.size() - 2).trimmed());
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = canonicalName(line.left(eq).trimmed());
        map.insert(mapKey(section, key), unescapeValue(line.mid(eq + 1)));
    }
    return map;
}

// Keys of the empty section come first, so that they never read back as part
// of the section written before them.
QByteArray PlainIniFormat::encode(const QSettings::SettingsMap& map)
{
    QByteArray out;
    auto line = [&out](const QString& key, const QVariant& value) {
        out += canonicalName(key).toUtf8() + '=' + escapeValue(value.toString()).toUtf8() + '\n';
    };
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const MapKey k = splitKey(it.key());
        if (k.section.isEmpty())
            line(k.key, it.value());
    }
    QString current;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const MapKey k = splitKey(it.key());
        if (k.section.isEmpty())
            continue;
        if (k.section != current) {
            if (!out.isEmpty())
                out += '\n';
            out += '[' + k.section.toUtf8() + "]\n";
            current = k.section;
        }
        line(k.key, it.value());
    }
    return out;
}

bool PlainIniFormat::read(QIODevice& device, QSettings::SettingsMap& map)
{
    const QSettings::SettingsMap decoded = decode(device.readAll());
    for (auto it = decoded.constBegin(); it != decoded.constEnd(); ++it)
        map.insert(it.key(), it.value());
    return true;
}

bool PlainIniFormat::write(QIODevice& device, const QSettings::SettingsMap& map)
{
    const QByteArray out = encode(map);
    return device.write(out) == out.size();
}

}
