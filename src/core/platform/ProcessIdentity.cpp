#include "ProcessIdentity.h"

#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
// In /proc/<pid>/stat, counted from the state, the first field after the
// parenthesised program name: the state is field 0, the start time field 19.
const int kStartFieldAfterName = 19;

// Reads the one line of a /proc/.../stat file; false when there is none.
bool readStat(const char* path, char* line, size_t size)
{
    std::FILE* file = std::fopen(path, "re");
    if (!file)
        return false;
    const size_t length = std::fread(line, 1, size - 1, file);
    std::fclose(file);
    line[length] = '\0';
    return length > 0;
}

// The field after the program name, which may hold spaces and parentheses:
// the fields are counted from the last ')'. Null when the line is shorter.
const char* fieldAfterName(const char* line, int index)
{
    const char* field = std::strrchr(line, ')');
    if (!field || !field[1])
        return nullptr;
    field += 2;
    for (int i = 0; i < index && field; ++i) {
        field = std::strchr(field, ' ');
        if (field)
            ++field;
    }
    return field;
}
}

ProcessIdentity ProcessIdentity::Current()
{
    return fromStat(::getpid(), "/proc/self/stat");
}

ProcessIdentity ProcessIdentity::OfPid(qint64 pid)
{
    if (pid <= 0)
        return ProcessIdentity();
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/stat", static_cast<long long>(pid));
    return fromStat(pid, path);
}

ProcessIdentity ProcessIdentity::FromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    bool pidOk = false;
    bool ticksOk = false;
    const qint64 pid = parts.value(0).toLongLong(&pidOk);
    const qint64 ticks = parts.value(1).toLongLong(&ticksOk);
    if (parts.size() != 2 || !pidOk || !ticksOk || pid <= 0 || ticks < 0)
        return ProcessIdentity();
    return ProcessIdentity(pid, ticks);
}

QString ProcessIdentity::Text() const
{
    return IsNull() ? QString() : QStringLiteral("%1 %2").arg(m_nPid).arg(m_nStartTicks);
}

bool ProcessIdentity::IsRunning() const
{
    return !IsNull() && OfPid(m_nPid) == *this;
}

ProcessIdentity ProcessIdentity::fromStat(qint64 pid, const char* statPath)
{
    char line[1024] = {};
    if (!readStat(statPath, line, sizeof line))
        return ProcessIdentity();
    const char* state = fieldAfterName(line, 0);
    const char* start = fieldAfterName(line, kStartFieldAfterName);
    if (!state || *state == 'Z' || *state == 'X' || !start)
        return ProcessIdentity();
    char* end = nullptr;
    const unsigned long long ticks = std::strtoull(start, &end, 10);
    if (end == start)
        return ProcessIdentity();
    return ProcessIdentity(pid, static_cast<qint64>(ticks));
}
