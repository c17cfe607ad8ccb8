// Unlocking a modem's SIM: ModemManager's Sim.SendPin and Sim.SendPuk, the
// only calls of the SDK that change a modem. The codes are the user's
// secrets: never logged, and overwritten in the caller's list once sent.
#ifndef CANOPY_SDK_SIMUNLOCK_H
#define CANOPY_SDK_SIMUNLOCK_H

#include <QDBusConnection>
#include <QString>
#include <QStringList>

namespace sdk {

class SimUnlock {
public:
    // Calls method ("SendPin" with the PIN, "SendPuk" with the PUK and the
    // new PIN) on the SIM object and waits for the answer. DVKT_OK when the
    // SIM took the codes, DVKT_ERR_WRONG_CODE when it refused them,
    // DVKT_ERR_FAILED for any other failure (logged without the codes).
    static long send(QDBusConnection& bus, const QString& simPath, const char* method, QStringList& codes);
    // Overwrites the texts in place and empties the list.
    static void wipe(QStringList& codes);

private:
    static long statusOf(const QString& errorName);
};

}

#endif
