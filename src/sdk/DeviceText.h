// Text that a modem or its stand-in reports (a model name, a customization
// name) is outside input: it may carry control characters, or direction
// overrides that make a label read otherwise than its characters. The SDK
// cleans it where it takes it in, and a value stored from it earlier is
// cleaned the same way when it is read back.
#ifndef CANOPY_SDK_DEVICETEXT_H
#define CANOPY_SDK_DEVICETEXT_H

#include "sdk.h"

#include <QByteArray>
#include <QString>

namespace sdk {

class SDK_EXPORT DeviceText {
public:
    // The text with every white-space control (tab, line breaks, the line
    // and paragraph separators) replaced by a space, and every other control
    // character (C0, DEL, C1) and every direction embedding, override and
    // isolate (U+202A-U+202E, U+2066-U+2069) replaced by U+FFFD.
    static QString clean(const QString& text);
    // clean() that keeps the lines of a text of several (a message, a
    // network's answer): a line break (LF, CR LF or CR) stays one LF.
    static QString cleanLines(const QString& text);
    // clean() of the text as local 8-bit text of at most maxBytes bytes,
    // cut between two characters, never inside one.
    static QByteArray toLocal8Bit(const QString& text, int maxBytes);
    // The same for text given in local 8-bit form.
    static QByteArray cleanLocal8Bit(const QByteArray& text, int maxBytes);
};

}

#endif
