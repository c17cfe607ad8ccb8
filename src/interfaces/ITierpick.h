// The user-type selection service (Tierpick plug-in, interface number 4097).
#ifndef CANOPY_ITIERPICK_H
#define CANOPY_ITIERPICK_H

#include <QObject>

class ITierpick {
public:
    virtual ~ITierpick() {}
};

Q_DECLARE_INTERFACE(ITierpick, "com.tarvex.kestrowinfold.plugin.ITierpick")

#endif
