// How many messages a text takes: in the GSM 7-bit alphabet 160 characters
// in one message, 153 in each part of a longer one (a character of the
// extension table, such as the euro sign or a bracket, counts as two); a
// text with any other character goes as UCS-2, 70 UTF-16 units in one
// message, 67 in each part.
#ifndef CANOPY_SMSPARTS_H
#define CANOPY_SMSPARTS_H

#include <QString>

class SmsParts {
public:
    struct Count {
        bool unicode = false;  // UCS-2
        int units = 0;         // septets or UTF-16 units
        int parts = 0;         // 0 for an empty text
        int left = 0;          // units still free in the last part
    };

    static Count of(const QString& text);

private:
    // Septets of the character in the GSM 7-bit alphabet: 1, 2 (extension
    // table) or 0 when it has none.
    static int septets(QChar c);
};

#endif
