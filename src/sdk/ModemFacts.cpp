/*
 * Stores what ModemManager's property maps say and translates it into the SDK's codes on request.
 * The apply methods accept partial maps: a number or list without a valid value leaves its field
 * as it was. They return whether a stored value changed, which lets the caller decide whether to
 * raise an event. Raw values are kept and mapped anew at each status() call, so the mapping holds
 * no state of its own.
 */
#include "ModemFacts.h"

#include "DBusProperty.h"

#include <QDBusArgument>
#include <QDBusMetaType>

namespace sdk {

namespace {
// A uint property (D-Bus type u) into field.
bool updateUint(uint& field, const QVariantMap& properties, const char* name, const QString& modemPath)
{
    const QVariant value = DBusProperty::ofType(properties, name, QMetaType::UInt, modemPath);
    return value.isValid() && DBusProperty::update(field, value.toUInt());
}
}

// A new field must be compared here too, or a difference in it goes unnoticed by both operators.
bool ModemFacts::operator==(const ModemFacts& other) const
{
    return signalQuality == other.signalQuality && accessTechnologies == other.accessTechnologies
        && registrationState == other.registrationState && operatorName == other.operatorName
        && manufacturer == other.manufacturer && revision == other.revision && equipmentId == other.equipmentId
        && ownNumber == other.ownNumber && unlockRequired == other.unlockRequired
        && unlockRetries == other.unlockRetries;
}

bool ModemFacts::applyModem(const QVariantMap& properties, const QString& modemPath)
{
    bool changed = applySignal(properties, modemPath);
    // The update stands left of || so that it runs even when something changed before; the other
    // way round, short-circuiting would skip it and lose the new value.
    changed = updateUint(accessTechnologies, properties, "AccessTechnologies", modemPath) || changed;
    changed = DBusProperty::updateText(manufacturer, properties, "Manufacturer", modemPath) || changed;
    changed = DBusProperty::updateText(revision, properties, "Revision", modemPath) || changed;
    changed = DBusProperty::updateText(equipmentId, properties, "EquipmentIdentifier", modemPath) || changed;
    changed = applyNumbers(properties, modemPath) || changed;
    return applyLock(properties, modemPath) || changed;
}

bool ModemFacts::apply3gpp(const QVariantMap& properties, const QString& modemPath)
{
    bool changed = DBusProperty::updateText(operatorName, properties, "OperatorName", modemPath);
    const QVariant state = DBusProperty::ofType(properties, "RegistrationState", QMetaType::UInt, modemPath);
    // Without a valid state the old one stays; only forget3gpp() sets it back to -1.
    if (state.isValid())
        changed = DBusProperty::update(registrationState, int(state.toUInt())) || changed;
    return changed;
}

DVKT_DEVICE_STATUS ModemFacts::status() const
{
    DVKT_DEVICE_STATUS out;
    out.signalQuality = signalQuality < 0 ? DVKT_SIGNAL_UNKNOWN : signalQuality;
    out.technology = technology();
    out.registration = registration();
    out.lock = lock();
    out.retries = retries();
    return out;
}

QString ModemFacts::info(int field) const
{
    switch (field) {
    case DVKT_INFO_MANUFACTURER:
        return manufacturer;
    case DVKT_INFO_REVISION:
        return revision;
    case DVKT_INFO_IMEI:
        return equipmentId;
    case DVKT_INFO_OPERATOR_NAME:
        return operatorName;
    case DVKT_INFO_OWN_NUMBER:
        return ownNumber;
    default:
        return QString();
    }
}

// The newest generation among the technologies in use: ModemManager's bits
// for 5G NR; LTE and its machine variants; UMTS, the HSPA family and EV-DO;
// GSM, GPRS, EDGE and 1xRTT.
int ModemFacts::technology() const
{
    const uint k5g = 1u << 15;
    const uint k4g = (1u << 14) | (1u << 16) | (1u << 17);
    // Bits 5 to 9 and 11 to 13; bit 10 between them is 1xRTT and belongs to k2g.
    const uint k3g = (0x1fu << 5) | (0x7u << 11);
    const uint k2g = (0xfu << 1) | (1u << 10);
    // Tested from newest to oldest, so the first match wins: 0x4020 has bit 14 (LTE) and bit 5
    // (UMTS) set and gives 4G.
    if (accessTechnologies & k5g)
        return DVKT_TECH_5G;
    if (accessTechnologies & k4g)
        return DVKT_TECH_4G;
    if (accessTechnologies & k3g)
        return DVKT_TECH_3G;
    return accessTechnologies & k2g ? DVKT_TECH_2G : DVKT_TECH_UNKNOWN;
}

// ModemManager's 3GPP registration states: the SMS-only and CSFB variants
// count as registered; emergency-only and RLOS attachment as not.
int ModemFacts::registration() const
{
    switch (registrationState) {
    case 0:
    case 8:
    case 11:
        return DVKT_REG_IDLE;
    case 1:
    case 6:
    case 9:
        return DVKT_REG_HOME;
    case 2:
        return DVKT_REG_SEARCHING;
    case 3:
        return DVKT_REG_DENIED;
    case 5:
    case 7:
    case 10:
        return DVKT_REG_ROAMING;
    // Takes in the -1 held before the first report and ModemManager's own unknown state, 4.
    default:
        return DVKT_REG_UNKNOWN;
    }
}

int ModemFacts::lock() const
{
    switch (unlockRequired) {
    case LockUnknown:
        return DVKT_LOCK_UNKNOWN;
    case LockNone:
        return DVKT_LOCK_NONE;
    case LockSimPin:
        return DVKT_LOCK_SIM_PIN;
    case LockSimPuk:
        return DVKT_LOCK_SIM_PUK;
    // For example 3, the SIM PIN2; retries() still looks up the count under that raw value.
    default:
        return DVKT_LOCK_OTHER;
    }
}

int ModemFacts::retries() const
{
    // With no lock in force, the SIM PIN's tries are given. With unlockRetries {2: 3, 4: 10}, an
    // unlockRequired of 1 looks up key 2 and gives 3, while 4 (the PUK) gives 10.
    const uint lock = unlockRequired == LockUnknown || unlockRequired == LockNone ? uint(LockSimPin) : unlockRequired;
    const auto it = unlockRetries.constFind(lock);
    // The cap keeps the conversion in range: 4294967295 would turn negative as an int.
    return it == unlockRetries.constEnd() ? DVKT_RETRIES_UNKNOWN : int(qMin(*it, 1000u));
}

bool ModemFacts::forget3gpp()
{
    // Worked out before the fields are cleared; a second call in a row returns false.
    const bool changed = registrationState != -1 || !operatorName.isEmpty();
    registrationState = -1;
    operatorName.clear();
    return changed;
}

// SignalQuality is (ub): the percentage and whether it was measured lately.
bool ModemFacts::applySignal(const QVariantMap& properties, const QString& modemPath)
{
    const QVariant value = DBusProperty::ofSignature(properties, "SignalQuality", "(ub)", modemPath);
    if (!value.isValid())
        return false;
    uint percent = 0;
    bool recent = false;
    // Must be const: on a const QDBusArgument beginStructure() reads, on a non-const one it starts
    // writing.
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginStructure();
    // Members are read in the order of the signature. The flag is read only to get past it, so an
    // older measurement is stored like a recent one.
    argument >> percent >> recent;
    argument.endStructure();
    return DBusProperty::update(signalQuality, int(qMin(percent, 100u)));
}

bool ModemFacts::applyNumbers(const QVariantMap& properties, const QString& modemPath)
{
    const QVariant value = DBusProperty::ofType(properties, "OwnNumbers", QMetaType::QStringList, modemPath);
    // value(0) of an empty list is an empty string, so a modem that reports no numbers any more
    // clears the stored one.
    return value.isValid() && DBusProperty::update(ownNumber, value.toStringList().value(0).trimmed());
}

// UnlockRetries is a{uu}: the tries left for each lock.
bool ModemFacts::applyLock(const QVariantMap& properties, const QString& modemPath)
{
    bool changed = updateUint(unlockRequired, properties, "UnlockRequired", modemPath);
    const QVariant value = DBusProperty::ofSignature(properties, "UnlockRetries", "a{uu}", modemPath);
    if (value.isValid()) {
        QMap<uint, uint> retries;
        value.value<QDBusArgument>() >> retries;
        // The whole map is replaced, so a lock that is no longer listed loses its count and
        // retries() reports it as unknown.
        changed = DBusProperty::update(unlockRetries, retries) || changed;
    }
    return changed;
}

}
