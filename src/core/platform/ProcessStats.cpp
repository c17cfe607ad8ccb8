#include "ProcessStats.h"

#include "ProcessIdentity.h"

#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {
qint64 bootClockUs()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The fallback reference, taken when this code is initialised.
const qint64 g_initialisedUs = bootClockUs();

// The start time of the process in microseconds of the boot-time clock, or
// -1.
qint64 readStartUs()
{
    const ProcessIdentity self = ProcessIdentity::Current();
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (self.IsNull() || ticksPerSecond <= 0)
        return -1;
    return self.StartTicks() * 1000000 / ticksPerSecond;
}

qint64 referenceUs()
{
    static const qint64 start = [] {
        const qint64 fromKernel = readStartUs();
        return fromKernel >= 0 && fromKernel <= g_initialisedUs ? fromKernel : g_initialisedUs;
    }();
    return start;
}

qint64 timevalUs(const timeval& tv)
{
    return qint64(tv.tv_sec) * 1000000 + tv.tv_usec;
}
}

qint64 ProcessStats::SinceStartUs()
{
    return bootClockUs() - referenceUs();
}

ProcessStats::Usage ProcessStats::CurrentUsage()
{
    Usage usage;
    rusage self{};
    if (getrusage(RUSAGE_SELF, &self) != 0)
        return usage;
    usage.userUs = timevalUs(self.ru_utime);
    usage.systemUs = timevalUs(self.ru_stime);
    usage.peakKiB = self.ru_maxrss;
    return usage;
}

QString ProcessStats::UsageLine(const Usage& usage)
{
    return QStringLiteral("CPU time %1 ms (user %2, system %3), peak memory %4 MiB")
        .arg((usage.userUs + usage.systemUs) / 1000.0, 0, 'f', 1)
        .arg(usage.userUs / 1000.0, 0, 'f', 1)
        .arg(usage.systemUs / 1000.0, 0, 'f', 1)
        .arg(usage.peakKiB / 1024.0, 0, 'f', 1);
}
