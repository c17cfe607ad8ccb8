// What a modem tells of itself besides its model, network code and SIM:
// signal quality, access technologies, registration, names and numbers and
// the SIM lock, as ModemManager's Modem and Modem3gpp interfaces give them.
// Texts are kept as reported (trimmed); they are cleaned where the SDK hands
// them out.
#ifndef CANOPY_SDK_MODEMFACTS_H
#define CANOPY_SDK_MODEMFACTS_H

#include "sdk.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

namespace sdk {

class ModemFacts {
public:
    // ModemManager's lock values (UnlockRequired) that the SDK tells apart.
    enum Lock { LockUnknown = 0, LockNone = 1, LockSimPin = 2, LockSimPuk = 4 };

    int signalQuality = -1;       // SignalQuality's percentage, -1 while unknown
    uint accessTechnologies = 0;  // AccessTechnologies bits, 0 while unknown
    int registrationState = -1;   // Modem3gpp.RegistrationState, -1 while unknown
    QString operatorName;         // Modem3gpp.OperatorName
    QString manufacturer;
    QString revision;             // firmware revision
    QString equipmentId;          // EquipmentIdentifier: the IMEI of a 3GPP modem
    QString ownNumber;            // the first of OwnNumbers
    uint unlockRequired = LockUnknown;
    QMap<uint, uint> unlockRetries;  // tries left by lock

    bool operator==(const ModemFacts& other) const;
    bool operator!=(const ModemFacts& other) const { return !(*this == other); }

    // Takes the Modem interface's properties; true when anything changed.
    bool applyModem(const QVariantMap& properties, const QString& modemPath);
    // Takes the Modem3gpp interface's properties; true when anything changed.
    bool apply3gpp(const QVariantMap& properties, const QString& modemPath);
    // The 3GPP interface went (the modem disabled): no registration.
    bool forget3gpp();

    // In the SDK's terms (sdk.h).
    DVKT_DEVICE_STATUS status() const;
    // The text of a DVKT_INFO_... fact this holds (manufacturer, revision,
    // IMEI, operator name, own number) as reported; empty for the others.
    QString info(int field) const;

private:
    int technology() const;
    int registration() const;
    int lock() const;
    int retries() const;
    bool applySignal(const QVariantMap& properties, const QString& modemPath);
    bool applyNumbers(const QVariantMap& properties, const QString& modemPath);
    bool applyLock(const QVariantMap& properties, const QString& modemPath);
};

}

#endif
