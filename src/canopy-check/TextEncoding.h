// Whether a language file is UTF-8, or UTF-16 with a byte-order mark.
#ifndef CANOPY_CHECK_TEXTENCODING_H
#define CANOPY_CHECK_TEXTENCODING_H

#include "Finding.h"

#include <QByteArray>
#include <QString>

class TextEncoding {
public:
    TextEncoding() = delete;

    // False for any other encoding, with what the reader makes of it:
    // an error when it cannot decode the bytes, a warning when it can (the
    // XML declaration names the encoding, or UTF-16 is recognised without
    // its mark).
    static bool check(const QByteArray& bytes, Severity& severity, QString& message);
    // The text of an XML file as its byte-order mark or declaration says
    // (UTF-8 when neither does), the mark left out.
    static QString decode(const QByteArray& bytes);

private:
    static QString declaredEncoding(const QByteArray& bytes);
};

#endif
