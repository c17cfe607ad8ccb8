// The modem's status in words, in the current language: its signal quality,
// its access technology and where it stands with the network.
#ifndef CANOPY_MODEMSTATUSTEXT_H
#define CANOPY_MODEMSTATUSTEXT_H

#include <QString>

class ModemStatusText {
public:
    // "Signal 80 %", or that the signal is unknown (a negative quality).
    static QString signal(int percent);
    // "2G" to "5G", empty while unknown (DVKT_TECH_...).
    static QString technology(int technology);
    // "Home network", "Roaming", ...; empty while unknown (DVKT_REG_...).
    static QString registration(int registration);
};

#endif
