#include "Log.h"

#include <QLocale>
#include <QTime>

Q_LOGGING_CATEGORY(canopyLog, "canopy")

namespace Log {

// Formatted in the C locale: QTime::toString would use the system locale's
// digits (Arabic-Indic, Persian, Bengali), which the 8-bit form turns into "?".
QByteArray timeStamp()
{
    return QLocale::c().toString(QTime::currentTime(), QStringLiteral("hh:mm:ss:zzz")).toLatin1();
}

}
