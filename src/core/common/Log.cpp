#include "Log.h"

#include <QLocale>
#include <QTime>
#include <algorithm>

namespace {
// Whether a character would break the line or steer a terminal: the C0 and
// C1 controls, DEL, and the Unicode line and paragraph separators.
bool breaksLine(ushort c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}
}

namespace Log {

// Line breaks that end the text only end its line, and are dropped.
QString escapeControls(const QString& text)
{
    auto end = text.cend();
    while (end != text.cbegin() && (end[-1] == QLatin1Char('\n') || end[-1] == QLatin1Char('\r')))
        --end;
    auto first = std::find_if(text.cbegin(), end, [](QChar c) { return breaksLine(c.unicode()); });
    if (first == text.cend())
        return text;
    QString escaped(text.cbegin(), int(first - text.cbegin()));
    for (auto it = first; it != end; ++it) {
        const ushort c = it->unicode();
        if (!breaksLine(c))
            escaped += *it;
        else if (c == '\n')
            escaped += QLatin1String("\\n");
        else if (c == '\r')
            escaped += QLatin1String("\\r");
        else if (c == '\t')
            escaped += QLatin1String("\\t");
        else if (c <= 0xff)
            escaped += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
        else
            escaped += QStringLiteral("\\u%1").arg(c, 4, 16, QLatin1Char('0'));
    }
    return escaped;
}

// Formatted in the C locale: QTime::toString would use the system locale's
// digits (Arabic-Indic, Persian, Bengali), which the 8-bit form turns into "?".
QByteArray timeStamp()
{
    return QLocale::c().toString(QTime::currentTime(), QStringLiteral("hh:mm:ss:zzz")).toLatin1();
}

}
