// Diagnostics of the core library and its plug-ins. Every line goes to Qt's
// debug, warning or critical channel under a logging category of its area
// (LogCategories.h: Log::container, Log::settings, Log::ui, ...), in printf
// style. The macros test the channel first, so a disabled channel evaluates
// none of the arguments (no time stamp, no conversions).
//
//   CLOG_DEBUG(Log::threads, "%s: %s: %s: Enter. unMaxWait: %u", CLOG_TIME, kSource, "WaitForThreadToStop", n);
//
// A plug-in logs under a category of its own, named after its url, made by
// CLOG_CATEGORY in a header of the plug-in (or in its one source file):
//
//   CLOG_CATEGORY(helloLog, "canopy.plugin.helloplugin")
//   CLOG_WARNING(helloLog, "%s: %s: no greeting service", "HelloPlugin", "Init");
#ifndef CANOPY_LOG_H
#define CANOPY_LOG_H

#include "CoreExport.h"
#include "LogCategories.h"

#include <QByteArray>
#include <QString>
#include <QLoggingCategory>

namespace Log {
// The current time as "hh:mm:ss:zzz", in ASCII digits whatever the locale.
CORE_EXPORT QByteArray timeStamp();
// The text as one line that steers no terminal: control characters written
// as \n, \r, \t or \xNN, the line and paragraph separators as \uNNNN. For
// a log line or a report that quotes a device's or a file's text.
CORE_EXPORT QString escapeControls(const QString& text);
}

#define CLOG_DEBUG(category, ...) qCDebug(category, __VA_ARGS__)
#define CLOG_WARNING(category, ...) qCWarning(category, __VA_ARGS__)
#define CLOG_CRITICAL(category, ...) qCCritical(category, __VA_ARGS__)

#define CLOG_CATEGORY(name, id)                                                                                       \
    inline const QLoggingCategory& name()                                                                              \
    {                                                                                                                  \
        static const QLoggingCategory category(id);                                                                    \
        return category;                                                                                               \
    }

// Arguments valid until the end of the logging statement.
#define CLOG_TIME (Log::timeStamp().constData())
#define CLOG_L8(str) ((str).toLocal8Bit().constData())

#endif
