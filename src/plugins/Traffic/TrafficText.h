// The traffic plug-in's texts: speeds and volumes through the core's
// formatter with unit tables whose unit names are in the plug-in's language
// files, and its other texts by id.
#ifndef CANOPY_TRAFFICTEXT_H
#define CANOPY_TRAFFICTEXT_H

#include "TagUnits.h"

#include <QString>
#include <QVector>

class TrafficText {
public:
    static const char kPlugin[];

    static QString Text(const char* id);
    // "12.50 KB/s"
    static QString Speed(quint64 bytesPerSecond);
    // "3.20 MB"
    static QString Volume(quint64 bytes);
    // The unit the monthly limit is entered in.
    static QString LimitUnit();
    static const quint64 kLimitUnitBytes = 1024 * 1024;

    // Unit tables, in ascending order of their bounds.
    static QVector<TagUnits> SpeedUnits();
    static QVector<TagUnits> VolumeUnits();
};

#endif
