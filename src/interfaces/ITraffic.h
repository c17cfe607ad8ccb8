// Service of the traffic plug-in (interface number 4097): the connection's
// current speed for the status bar. The service object also has the Qt
// signal speedChanged(QString), with the same text, once a second while
// connected and once with an empty text when the connection ends.
#ifndef CANOPY_ITRAFFIC_H
#define CANOPY_ITRAFFIC_H

#include <QObject>
#include <QString>

class ITraffic {
public:
    virtual ~ITraffic() {}
    // "↓ 1.20 KB/s ↑ 0.30 KB/s" in the current language; empty while not
    // connected.
    virtual QString SpeedLine() = 0;
};

Q_DECLARE_INTERFACE(ITraffic, "com.tarvex.kestrowinfold.plugin.ITraffic")

#endif
