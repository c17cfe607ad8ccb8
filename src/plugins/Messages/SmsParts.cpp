#include "SmsParts.h"

namespace {
// The GSM 7-bit default alphabet (3GPP TS 23.038) besides ASCII's letters
// and digits, and its extension table.
const char16_t kBasic[] = u"@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./:;<=>?¡ÄÖÑÜ§¿äöñüà";
const char16_t kExtension[] = u"\f^{}\\[~]|€";

bool in(const char16_t* table, char16_t c)
{
    for (const char16_t* p = table; *p; ++p) {
        if (*p == c)
            return true;
    }
    return false;
}
}

int SmsParts::septets(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || in(kBasic, u))
        return 1;
    return in(kExtension, u) ? 2 : 0;
}

SmsParts::Count SmsParts::of(const QString& text)
{
    Count count;
    for (const QChar c : text) {
        const int n = septets(c);
        if (n == 0) {
            count.unicode = true;
            break;
        }
        count.units += n;
    }
    if (count.unicode)
        count.units = text.size();
    const int single = count.unicode ? 70 : 160;
    const int each = count.unicode ? 67 : 153;
    if (count.units == 0)
        return count;
    const int per = count.units <= single ? single : each;
    count.parts = (count.units + per - 1) / per;
    count.left = count.parts * per - count.units;
    return count;
}
