#include "Utf16.h"

#include <cstring>

namespace sdk {

QString fromUtf16(const char16_t* text)
{
    if (!text)
        return QString();
    return QString::fromUtf16(text);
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
