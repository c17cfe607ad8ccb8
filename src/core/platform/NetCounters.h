// The byte counters of a network interface, as the kernel keeps them in
// <root>/class/net/<interface>/statistics/ (rx_bytes, tx_bytes). The root is
// $CANOPY_SYSFS_ROOT when set (tests give a fake tree), else /sys.
#ifndef CANOPY_NETCOUNTERS_H
#define CANOPY_NETCOUNTERS_H

#include "CoreExport.h"

#include <QString>
#include <QtGlobal>

class CORE_EXPORT NetCounters {
public:
    struct Sample {
        bool valid = false;  // both counters were read
        quint64 rxBytes = 0;
        quint64 txBytes = 0;
    };

    NetCounters();
    explicit NetCounters(const QString& root);

    // The counters of the interface now; not valid for a name that is no
    // single path element, a missing interface or an unreadable counter.
    Sample Read(const QString& interfaceName) const;
    QString Root() const { return m_strRoot; }

private:
    static bool readCounter(const QString& path, quint64& value);

    QString m_strRoot;
};

#endif
