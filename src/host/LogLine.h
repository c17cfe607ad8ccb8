// One line of the host's log file: the local time in ISO 8601 with
// milliseconds and the offset from UTC, the severity, the logging category
// and the message, which is written as it is (control characters escaped):
//
//   2027-01-03T04:05:06.789+01:00 warning canopy.settings: <message>
#ifndef CANOPY_LOGLINE_H
#define CANOPY_LOGLINE_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace LogLine {
// "debug", "info", "warning", "critical" or "fatal".
const char* severity(QtMsgType type);
// "yyyy-MM-ddTHH:mm:ss.zzz+hh:mm", in ASCII digits whatever the locale.
QByteArray isoTime(const QDateTime& when);
// The whole line with its line feed.
QByteArray format(const QDateTime& when, QtMsgType type, const char* category, const QString& message);
}

#endif
