// A QString as the SDK's zero-terminated UTF-16 text; valid while the
// string lives.
#ifndef CANOPY_SDKTEXT_H
#define CANOPY_SDKTEXT_H

#include <QString>

inline const char16_t* sdkText(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}

#endif
