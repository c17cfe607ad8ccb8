// Diagnostics of the core library and its plug-ins. Every line goes to Qt's
// debug, warning or critical channel under the "canopy" logging category, in
// printf style. The macros test the channel first, so a disabled channel
// evaluates none of the arguments (no time stamp, no conversions).
//
//   CLOG_DEBUG("%s: %s: %s: Enter. unMaxWait: %u", CLOG_TIME, kSource, "WaitForThreadToStop", n);
#ifndef CANOPY_LOG_H
#define CANOPY_LOG_H

#include "CoreExport.h"

#include <QByteArray>
#include <QString>
#include <QLoggingCategory>

CORE_EXPORT const QLoggingCategory& canopyLog();

namespace Log {
// The current time as "hh:mm:ss:zzz", in ASCII digits whatever the locale.
CORE_EXPORT QByteArray timeStamp();
// The text as one line that steers no terminal: control characters written
// as \n, \r, \t or \xNN, the line and paragraph separators as \uNNNN. For
// a log line or a report that quotes a device's or a file's text.
CORE_EXPORT QString escapeControls(const QString& text);
}

#define CLOG_DEBUG(...) qCDebug(canopyLog, __VA_ARGS__)
#define CLOG_WARNING(...) qCWarning(canopyLog, __VA_ARGS__)
#define CLOG_CRITICAL(...) qCCritical(canopyLog, __VA_ARGS__)

// Arguments valid until the end of the logging statement.
#define CLOG_TIME (Log::timeStamp().constData())
#define CLOG_L8(str) ((str).toLocal8Bit().constData())

#endif
