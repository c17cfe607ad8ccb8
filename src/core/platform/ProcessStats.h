// The running process's own figures for start-up measures: the time since
// the process started, the CPU time it has used and its peak memory.
//
// The start is the kernel's start time of the process (before the dynamic
// loader ran), so library loading counts as start-up. The kernel keeps it in
// clock ticks (10 ms on usual kernels): a time since the start is exact on
// the clock but may be up to one tick too long. Where the start cannot be
// read, the reference is the moment this code was first initialised.
#ifndef CANOPY_PROCESSSTATS_H
#define CANOPY_PROCESSSTATS_H

#include "CoreExport.h"

#include <QString>
#include <QtGlobal>

class CORE_EXPORT ProcessStats {
public:
    struct Usage {
        qint64 userUs = 0;
        qint64 systemUs = 0;
        qint64 peakKiB = 0;
    };

    // Microseconds from the process's start to now, on a monotonic clock
    // that also runs during suspend (the clock the start is kept on).
    static qint64 SinceStartUs();
    // CPU time and peak resident memory so far.
    static Usage CurrentUsage();
    // "CPU time 91.2 ms (user 70.1, system 21.1), peak memory 48.3 MiB"
    static QString UsageLine(const Usage& usage);
};

#endif
