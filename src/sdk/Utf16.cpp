#include "Utf16.h"

#include <cstring>
#include <string>

namespace sdk {

QString fromUtf16(const char16_t* text)
{
    if (!text)
        return QString();
    // Taken as it is: QString::fromUtf16 reads a leading U+FEFF or U+FFFE as
    // a byte-order mark, dropping it or swapping the bytes of every character.
    const size_t n = std::char_traits<char16_t>::length(text);
    return QString(reinterpret_cast<const QChar*>(text), int(n));
}

char16_t* newUtf16(const QString& text)
{
    const int n = text.size();
    char16_t* out = new char16_t[n + 1];
    std::memcpy(out, text.utf16(), sizeof(char16_t) * n);
    out[n] = 0;
    return out;
}

}
