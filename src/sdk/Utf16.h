// Conversions between QString and the SDK's zero-terminated UTF-16 texts.
#ifndef CANOPY_SDK_UTF16_H
#define CANOPY_SDK_UTF16_H

#include <QString>

namespace sdk {
// A null pointer gives an empty string.
QString fromUtf16(const char16_t* text);
// A new zero-terminated array; the caller releases it with delete[].
char16_t* newUtf16(const QString& text);
}

#endif
