// The address book's file format: vCard 3.0 (RFC 2426), one card per
// contact with its formatted name (FN, N) and one telephone number (TEL).
// The reader takes what other programs write too: folded lines, escaped
// commas, semicolons and backslashes, CRLF, LF or CR line ends, property
// groups, parameters and properties it does not know (passed over). A card
// without a name and a number, and any line it cannot read, are left out;
// nothing in a file makes it fail.
#ifndef CANOPY_VCARDFILE_H
#define CANOPY_VCARDFILE_H

#include "IContacts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class VCardFile {
public:
    static QList<ContactEntry> Parse(const QByteArray& data);
    static QByteArray Write(const QList<ContactEntry>& contacts);

    // A text value with \ , ; and line breaks escaped, and back.
    static QString Escape(const QString& value);
    static QString Unescape(const QString& value);
    // The lines of the file, folded lines joined.
    static QStringList UnfoldedLines(const QByteArray& data);
    // A line of at most 75 octets, continued on lines that begin with a
    // space, never cut inside a character.
    static QByteArray Fold(const QByteArray& line);
};

#endif
