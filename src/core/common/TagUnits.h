// One row of a unit table for speed and data-volume formatting. Tables pass
// between plug-ins and the core library by value: keep the fields in order.
#ifndef CANOPY_TAGUNITS_H
#define CANOPY_TAGUNITS_H

#include <QString>

struct TagUnits {
    QString strUnitName;                 // used when strLangId is empty
    int nDivisor;                        // the value is divided by it
    unsigned long long ullLowerBound;    // the row applies above this bound
    QString strLangId;                   // id of the unit text in the caller's language file
};

#endif
