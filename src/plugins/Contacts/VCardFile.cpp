/*
 * Reads and writes contacts as vCard text. Parse() joins folded lines, splits each into a name and
 * a raw value, and lets a Card collect the values between BEGIN and END; a complete Card becomes a
 * ContactEntry. A structured value is unescaped only after it is split, so that escaped semicolons
 * stay inside their part. Write() goes the other way: escape, encode as UTF-8, then fold by bytes.
 */
#include "VCardFile.h"

#include "DeviceText.h"

namespace {
const int kFoldOctets = 75;

struct Property {
    QString name;   // upper case, without its group
    QString value;  // as written, still escaped
};

// "item1.TEL;TYPE=CELL:+49 30 1234" -> TEL, "+49 30 1234"; false for a line
// without a colon or a name.
bool splitLine(const QString& line, Property& out)
{
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString name = line.left(colon);
    // Parameters are cut off before the group is sought, so a dot inside a parameter is not taken
    // for the group's.
    const int semicolon = name.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        name.truncate(semicolon);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.mid(dot + 1);
    out.name = name.trimmed().toUpper();
    out.value = line.mid(colon + 1);
    return !out.name.isEmpty();
}

// The parts of a structured value, split at unescaped semicolons.
QStringList structuredParts(const QString& value)
{
    QStringList parts;
    QString part;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // The backslash and the character after it stay together for Unescape(): "Doe\;Co;Ann"
        // gives "Doe\;Co" and "Ann".
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            part += c;
            part += value.at(++i);
        } else if (c == QLatin1Char(';')) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    return parts;
}

// N is family;given;additional;prefixes;suffixes: "prefix given additional family suffix".
QString nameFromStructured(const QString& value)
{
    const QStringList parts = structuredParts(value);
    QStringList words;
    // Indexes in spoken order: "Smith;Anna;;Dr.;" gives "Dr. Anna Smith". Missing and empty parts
    // are skipped, so they leave no extra spaces.
    for (int index : {3, 1, 2, 0, 4}) {
        const QString word = index < parts.size() ? VCardFile::Unescape(parts.at(index)).trimmed() : QString();
        if (!word.isEmpty())
            words << word;
    }
    return words.join(QLatin1Char(' '));
}

// Names and numbers are shown on one line: no controls, no direction overrides.
QString cleaned(const QString& text)
{
    return sdk::DeviceText::clean(text).simplified();
}

// One card while it is read. The first non-empty value of each property wins, so a second TEL is
// ignored; FN goes before N for the name, whatever their order in the file.
struct Card {
    QString formatted;
    QString structured;
    QString number;

    void take(const Property& p)
    {
        if (p.name == QLatin1String("FN") && formatted.isEmpty())
            formatted = cleaned(VCardFile::Unescape(p.value));
        else if (p.name == QLatin1String("N") && structured.isEmpty())
            structured = cleaned(nameFromStructured(p.value));
        else if (p.name == QLatin1String("TEL") && number.isEmpty())
            number = cleaned(VCardFile::Unescape(p.value));
    }
    bool complete() const { return !number.isEmpty() && !(formatted.isEmpty() && structured.isEmpty()); }
    ContactEntry entry() const { return ContactEntry{formatted.isEmpty() ? structured : formatted, number}; }
};
}

// The backslash is escaped too, or Unescape() would take one in the text for the start of an
// escape. CR is dropped, so a CR LF pair becomes a single \n.
QString VCardFile::Escape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c != QLatin1Char('\r'))
            out += c;
    }
    return out;
}

QString VCardFile::Unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        out += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : next;
    }
    return out;
}

QStringList VCardFile::UnfoldedLines(const QByteArray& data)
{
    QString text = QString::fromUtf8(data);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Only the first space or tab is the fold mark; what follows it is text. A non-blank line
        // of this kind at the start of the file has nothing to continue and is kept as a line of
        // its own.
        const bool continued = !line.isEmpty() && (line.at(0) == QLatin1Char(' ') || line.at(0) == QLatin1Char('\t'));
        if (continued && !lines.isEmpty())
            lines.last() += line.mid(1);
        else if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

QList<ContactEntry> VCardFile::Parse(const QByteArray& data)
{
    QList<ContactEntry> contacts;
    bool inCard = false;
    Card card;
    for (const QString& line : UnfoldedLines(data)) {
        Property p;
        if (!splitLine(line, p))
            continue;
        const QString value = p.value.trimmed().toUpper();
        if (p.name == QLatin1String("BEGIN") && value == QLatin1String("VCARD")) {
            // A card that never ended is dropped.
            inCard = true;
            card = Card();
        } else if (p.name == QLatin1String("END") && value == QLatin1String("VCARD")) {
            // An END without its BEGIN adds nothing.
            if (inCard && card.complete())
                contacts << card.entry();
            inCard = false;
        } else if (inCard) {
            card.take(p);
        }
    }
    return contacts;
}

// Counts bytes but cuts between characters, because UnfoldedLines() decodes UTF-8 before it joins
// the lines: a character split over two of them would not be read back.
QByteArray VCardFile::Fold(const QByteArray& line)
{
    QByteArray out;
    int width = 0;
    for (int i = 0; i < line.size(); ++i) {
        const uchar byte = uchar(line.at(i));
        // Cut only before the first byte of a character, so that the whole
        // character still fits.
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        // Bytes of the form 10xxxxxx continue a character, so no cut is made before them. With 74
        // octets used, one ASCII byte still fits, while a two-byte character would make 76 and
        // moves to the next line.
        if ((byte & 0xC0) != 0x80 && width + length > kFoldOctets) {
            out += "\r\n ";
            // The leading space counts, which leaves 74 octets for text on a continued line.
            width = 1;
        }
        out += char(byte);
        ++width;
    }
    return out;
}

QByteArray VCardFile::Write(const QList<ContactEntry>& contacts)
{
    QByteArray out;
    for (const ContactEntry& contact : contacts) {
        const QString name = Escape(contact.name);
        // The whole name goes into the family part of N, since a ContactEntry does not divide it;
        // Parse() prefers FN anyway.
        const QStringList lines = {
            QStringLiteral("BEGIN:VCARD"),
            QStringLiteral("VERSION:3.0"),
            QStringLiteral("FN:") + name,
            QStringLiteral("N:") + name + QStringLiteral(";;;;"),
            QStringLiteral("TEL;TYPE=VOICE:") + Escape(contact.number),
            QStringLiteral("END:VCARD"),
        };
        for (const QString& line : lines)
            out += Fold(line.toUtf8()) + "\r\n";
    }
    return out;
}
