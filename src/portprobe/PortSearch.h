// One search for the modem's "PC UI" serial port among the present ports.
#ifndef CANOPY_PORTPROBE_PORTSEARCH_H
#define CANOPY_PORTPROBE_PORTSEARCH_H

#include <QString>

class PortSearch {
public:
    // Room for a friendly name, in UTF-16 units, terminating zero included.
    static constexpr int kNameUnits = 512;

    // Enumerates the ports under `sysfsRoot` afresh. True when a port's name
    // holds "PC UI" and a port prefix ("ttyUSB", "ttyACM"); `portNumber`
    // then gets the number after the first prefix, read as atol reads it.
    static bool FindPort(const QString& sysfsRoot, long* portNumber);
};

#endif
