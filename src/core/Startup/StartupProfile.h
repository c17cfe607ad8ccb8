// The start-up profile: what happened during start-up and when, in
// milliseconds since the process started (ProcessStats), kept until it is
// reported as one table. The core records the container's construction,
// each plug-in's load and Init and the main frame's ShowWindow; the host
// adds the first paint of the main window and reports. Plug-ins may add
// events of their own. Safe to call from any thread.
//
//   const qint64 begin = StartupProfile::Now();
//   readTheFiles();
//   StartupProfile::AddSpan(QStringLiteral("MyPlugin reads its files"), begin);
#ifndef CANOPY_STARTUPPROFILE_H
#define CANOPY_STARTUPPROFILE_H

#include "CoreExport.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class CORE_EXPORT StartupProfile {
public:
    // Microseconds since the process started.
    static qint64 Now();
    // An event that lasted from beginUs (a Now() taken before) until now.
    static void AddSpan(const QString& event, qint64 beginUs);
    // An event of one instant, now.
    static void AddMark(const QString& event);

    // The events so far, sorted by their beginning (an event before the
    // events inside it), under a heading and followed by the process's CPU
    // time and peak memory.
    static QStringList Table();
    // Ends the profile: writes the table to the log at debug level and
    // returns it. Later events are not kept; a second report is empty.
    static QStringList Report();

private:
    static void add(const QString& event, qint64 beginUs, qint64 endUs, bool bSpan);
};

#endif
