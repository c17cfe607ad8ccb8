#include "ProcessStats.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// The field of /proc/<pid>/stat that holds the start time, counted from the
// state, the first field after the parenthesised program name.
const int kStartFieldAfterName = 19;

qint64 bootClockUs()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The fallback reference, taken when this code is initialised.
const qint64 g_initialisedUs = bootClockUs();

// The start time of the process in microseconds of the boot-time clock, or
// -1. The program name may hold spaces and parentheses: the fields are
// counted from the last ')'.
qint64 readStartUs()
{
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file)
        return -1;
    char line[1024] = {};
    const size_t length = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    line[length] = '\0';
    const char* field = std::strrchr(line, ')');
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!field || ticksPerSecond <= 0)
        return -1;
    field += 2;
    for (int i = 0; i < kStartFieldAfterName && field; ++i) {
        field = std::strchr(field, ' ');
        if (field)
            ++field;
    }
    if (!field)
        return -1;
    char* end = nullptr;
    const unsigned long long ticks = std::strtoull(field, &end, 10);
    if (end == field)
        return -1;
    return qint64(ticks) * 1000000 / ticksPerSecond;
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
