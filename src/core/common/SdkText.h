// Conversions between QString and the SDK's zero-terminated UTF-16 texts.
#ifndef CANOPY_SDKTEXT_H
#define CANOPY_SDKTEXT_H

#include <QString>
#include <string>

// The string as the SDK's text; valid while the string lives.
inline const char16_t* sdkText(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}

// An SDK text as it is, every character kept (QString::fromUtf16 would read
// a leading U+FEFF or U+FFFE as a byte-order mark); null gives an empty string.
inline QString fromSdkText(const char16_t* text)
{
    if (!text)
        return QString();
    return QString(reinterpret_cast<const QChar*>(text), int(std::char_traits<char16_t>::length(text)));
}

#endif
