#include "Log.h"

#include <QTime>

Q_LOGGING_CATEGORY(canopyLog, "canopy")

namespace Log {

QByteArray timeStamp()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")).toLatin1();
}

}
