/*
 * Builds one log line from a message and its time. format() joins the results of isoTime() and
 * severity() with the category and the escaped text, and keeps no state between calls.
 */
#include "LogLine.h"

#include "Log.h"

#include <QLocale>
#include <cstdlib>

namespace LogLine {

const char* severity(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        break;
    }
    return "fatal";
}

QByteArray isoTime(const QDateTime& when)
{
    const int offsetMinutes = when.offsetFromUtc() / 60;
    const QLocale c = QLocale::c();
    QByteArray text = c.toString(when, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1();
    text += offsetMinutes < 0 ? '-' : '+';
    // The sign is already written, so the parts must be positive: an offset of -210 minutes gives
    // '-', then 210 / 60 = 03 and 210 % 60 = 30, hence "-03:30".
    const int minutes = std::abs(offsetMinutes);
    text += QByteArray::number(minutes / 60).rightJustified(2, '0') + ':'
        + QByteArray::number(minutes % 60).rightJustified(2, '0');
    return text;
}

// One message, one line: a line break in a modem's name cannot add lines
// that look like the host's own.
QByteArray format(const QDateTime& when, QtMsgType type, const char* category, const QString& message)
{
    return isoTime(when) + ' ' + severity(type) + ' ' + (category ? category : "default") + ": "
        + Log::escapeControls(message).toLocal8Bit() + '\n';
}

}
