#include "PortSearch.h"

#include "SysfsPortSet.h"

#include <cstdlib>
#include <cstring>

namespace {

const char kMarker[] = "PC UI";
const char* const kPortPrefixes[] = { "ttyUSB", "ttyACM" };

// The first place where any port prefix starts, and that prefix's length.
const char* findPortPrefix(const char* name, size_t* prefixLength)
{
    const char* first = nullptr;
    for (const char* prefix : kPortPrefixes) {
        const char* at = std::strstr(name, prefix);
        if (at && (!first || at < first)) {
            first = at;
            *prefixLength = std::strlen(prefix);
        }
    }
    return first;
}

// Matches the 8-bit copy of a friendly name: the low byte of every unit.
bool matchName(const char16_t* name, long* portNumber)
{
    char name8[PortSearch::kNameUnits + 1] = {};
    for (int i = 0; i < PortSearch::kNameUnits; ++i)
        name8[i] = static_cast<char>(name[i] & 0xFF);
    if (!std::strstr(name8, kMarker))
        return false;
    size_t prefixLength = 0;
    const char* prefix = findPortPrefix(name8, &prefixLength);
    if (!prefix)
        return false;
    // strtol reads as atol does, without atol's undefined overflow.
    *portNumber = std::strtol(prefix + prefixLength, nullptr, 10);
    return true;
}

}

bool PortSearch::FindPort(const QString& sysfsRoot, long* portNumber)
{
    SysfsPortSet ports(sysfsRoot);
    if (!ports.Open())
        return false;
    for (int index = 0; index < ports.Count(); ++index) {
        char16_t name[kNameUnits] = {};
        if (!ports.GetFriendlyName(index, name, kNameUnits))
            continue;
        long number = 0;
        if (matchName(name, &number)) {
            if (portNumber)
                *portNumber = number;
            return true;
        }
    }
    return false;
}
