#include "ModemManagerSource.h"

#include "DBusProperty.h"
#include "LogCategories.h"
#include "SimUnlock.h"

#include "sdk.h"
#include "sdk_control.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <algorithm>

namespace sdk {

namespace {
const char kSource[] = "src/sdk/ModemManagerSource";
const char kConnection[] = "canopy-sdk-modemmanager";
const char kService[] = "org.freedesktop.ModemManager1";
const char kRoot[] = "/org/freedesktop/ModemManager1";
const char kModem[] = "org.freedesktop.ModemManager1.Modem";
const char kModem3gpp[] = "org.freedesktop.ModemManager1.Modem.Modem3gpp";
const char kSim[] = "org.freedesktop.ModemManager1.Sim";
const char kObjectManager[] = "org.freedesktop.DBus.ObjectManager";
const char kProperties[] = "org.freedesktop.DBus.Properties";
// A detection waits this long for the list: a service that does not answer
// in time counts as having the modems known so far. The list is then asked
// for again, each time waiting twice as long, up to kLongestListWaitMs.
const int kCallTimeoutMs = 5000;
const int kLongestListWaitMs = 60000;

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// "/" is the path of no object: a modem without a SIM.
QString objectPath(const QVariant& value)
{
    // A variant of another type casts to an empty path, so a missing or odd value also counts as
    // no object.
    const QString path = qvariant_cast<QDBusObjectPath>(value).path();
    return path == QLatin1String("/") ? QString() : path;
}

// An a{sa{sv}} argument: interface name -> properties. Anything else gives
// nothing.
QMap<QString, QVariantMap> interfacesOf(const QVariant& value)
{
    QMap<QString, QVariantMap> interfaces;
    // QtDBus hands over nested containers still packed in a QDBusArgument, and the signature is
    // compared before unpacking.
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return interfaces;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() == QLatin1String("a{sa{sv}}"))
        argument >> interfaces;
    return interfaces;
}

QVariantMap propertiesOf(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentSignature() != QLatin1String("a{sv}"))
            return QVariantMap();
    }
    // Takes both a packed a{sv} and a variant that already is a map; a variant of another kind
    // ends as an empty map.
    return qdbus_cast<QVariantMap>(value);
}

// No answer in time: the call's own wait, or the bus's.
bool isTimeout(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    const QDBusError::ErrorType type = QDBusError(reply).type();
    return type == QDBusError::NoReply || type == QDBusError::Timeout || type == QDBusError::TimedOut;
}

// A modem object's interfaces: the Modem interface and those below it.
bool isModemInterface(const QString& interface)
{
    return interface == QLatin1String(kModem) || interface.startsWith(text(kModem) + QLatin1Char('.'));
}

// What a change of a modem's properties stands for.
enum Change { NoChange = 0, DeviceChange = 1, StatusChange = 2 };

int eventOf(int change)
{
    if (change & DeviceChange)
        return DVKT_EVENT_DEV_CHANGED;
    return change ? DVKT_EVENT_DEV_STATUS_CHANGED : 0;
}
}

ModemManagerSource::ModemManagerSource(Sink sink)
    : m_sink(std::move(sink))
    , m_strConnection(text(kConnection))
    , m_bus(QDBusConnection::connectToBus(QDBusConnection::SystemBus, m_strConnection))
    , m_nListWaitMs(kCallTimeoutMs)
{
    if (!m_bus.isConnected()) {
        qCDebug(Log::modem, "%s: %s: the system bus cannot be reached: %s", kSource, "ModemManagerSource",
               qPrintable(m_bus.lastError().message()));
        return;
    }
    auto* watcher = new QDBusServiceWatcher(text(kService), m_bus,
                                            QDBusServiceWatcher::WatchForRegistration
                                                | QDBusServiceWatcher::WatchForUnregistration,
                                            this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &ModemManagerSource::onServiceRegistered);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &ModemManagerSource::onServiceUnregistered);
    subscribe();
}

// A detection still waiting for the list ends without a report.
ModemManagerSource::~ModemManagerSource()
{
    // done still has to run, as it is the only sign to the requester that its detection is over.
    for (const auto& done : m_pendingDetections)
        done();
    // Frees the name in Qt's list of connections; otherwise a later source would be given this
    // same connection by connectToBus.
    QDBusConnection::disconnectFromBus(m_strConnection);
}

bool ModemManagerSource::isConnected() const
{
    return m_bus.isConnected();
}

bool ModemManagerSource::isServicePresent() const
{
    // interface() returns null on a connection that is not connected.
    if (!m_bus.isConnected())
        return false;
    QDBusConnectionInterface* bus = m_bus.interface();
    if (bus->isServiceRegistered(text(kService)))
        return true;
    // The service may be installed but not running; D-Bus then starts it when the first call, such
    // as the one in readModems, is sent to it.
    const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(text(kService));
}

// Signals first, then the list: a modem that arrives meanwhile is not missed.
void ModemManagerSource::subscribe()
{
    const QString service = text(kService);
    m_bus.connect(service, text(kRoot), text(kObjectManager), QStringLiteral("InterfacesAdded"), this,
                  SLOT(onInterfacesAdded(QDBusMessage)));
    m_bus.connect(service, text(kRoot), text(kObjectManager), QStringLiteral("InterfacesRemoved"), this,
                  SLOT(onInterfacesRemoved(QDBusMessage)));
    // Every object of the service: modems and their SIMs.
    m_bus.connect(service, QString(), text(kProperties), QStringLiteral("PropertiesChanged"), this,
                  SLOT(onPropertiesChanged(QDBusMessage)));
}

// With a known list, both the report and done run before this returns. Otherwise the detection
// queues, and detections that come during a read share it: two of them cause one GetManagedObjects
// call, then two reports, each followed by its own done.
void ModemManagerSource::detect(std::function<void()> done)
{
    if (m_bKnown) {
        report(DVKT_SOURCE_DEV_INIT, m_modems.empty() ? DVKT_EVENT_DEV_DEVICE_INVALID : DVKT_EVENT_DEV_DETECTED);
        done();
        return;
    }
    m_pendingDetections.push_back(std::move(done));
    if (!m_bReading)
        readModems();
}

void ModemManagerSource::readModems()
{
    if (!m_bus.isConnected()) {
        finishReading();
        return;
    }
    m_bReading = true;
    const QDBusMessage call = QDBusMessage::createMethodCall(text(kService), text(kRoot), text(kObjectManager),
                                                             QStringLiteral("GetManagedObjects"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_nListWaitMs), this);
    const unsigned generation = m_nGeneration;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* w) { onModemsRead(w, generation); });
}

void ModemManagerSource::onModemsRead(QDBusPendingCallWatcher* watcher, unsigned generation)
{
    watcher->deleteLater();
    if (generation != m_nGeneration)
        return;
    m_bReading = false;
    const QDBusMessage reply = watcher->reply();
    const bool timedOut = isTimeout(reply);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // A slow service is warned about once, not at every ask.
        if (!timedOut || m_nListWaitMs == kCallTimeoutMs)
            qCWarning(Log::modem, "%s: %s: ModemManager did not list its modems: %s", kSource, "onModemsRead",
                     qPrintable(reply.errorMessage()));
    } else if (reply.signature() != QLatin1String("a{oa{sa{sv}}}")) {
        qCWarning(Log::modem, "%s: %s: ModemManager listed its modems as %s, not as a{oa{sa{sv}}}", kSource, "onModemsRead",
                 qPrintable(reply.signature()));
    } else {
        takeList(reply.arguments().at(0).value<QDBusArgument>());
    }
    if (timedOut) {
        askAgain();
        return;
    }
    m_nListWaitMs = kCallTimeoutMs;
    finishReading();
}

// Modems found by a detection's read are reported by the detection; those
// found otherwise (the service back, a late answer, a modem we missed) arrive
// or change one by one.
void ModemManagerSource::takeList(const QDBusArgument& objects)
{
    const bool announce = m_pendingDetections.empty();
    objects.beginMap();
    while (!objects.atEnd()) {
        QDBusObjectPath path;
        QMap<QString, QVariantMap> interfaces;
        objects.beginMapEntry();
        objects >> path >> interfaces;
        objects.endMapEntry();
        takeModem(path.path(), interfaces, announce);
    }
    objects.endMap();
}

// The service is slow (busy, or stopped for a while): detections waiting for
// the list end now with the modems known so far, as they would have without
// the new ask, and the answer is taken whenever it comes.
void ModemManagerSource::askAgain()
{
    m_nListWaitMs = std::min(2 * m_nListWaitMs, kLongestListWaitMs);
    qCDebug(Log::modem, "%s: %s: asking ModemManager for its modems again, waiting up to %d s", kSource, "askAgain",
           m_nListWaitMs / 1000);
    readModems();
    finishDetections();
}

void ModemManagerSource::finishReading()
{
    m_bReading = false;
    finishDetections();
}

void ModemManagerSource::finishDetections()
{
    m_bKnown = true;
    const std::vector<std::function<void()>> pending = std::move(m_pendingDetections);
    m_pendingDetections.clear();
    for (const auto& done : pending) {
        report(DVKT_SOURCE_DEV_INIT, m_modems.empty() ? DVKT_EVENT_DEV_DEVICE_INVALID : DVKT_EVENT_DEV_DETECTED);
        done();
    }
}

void ModemManagerSource::onInterfacesAdded(const QDBusMessage& message)
{
    if (message.signature() != QLatin1String("oa{sa{sv}}"))
        return;
    const QString path = qvariant_cast<QDBusObjectPath>(message.arguments().at(0)).path();
    takeModem(path, interfacesOf(message.arguments().at(1)), true);
}

// A modem is gone with its Modem interface; losing its 3GPP interface (a
// modem being disabled) only loses its network.
void ModemManagerSource::onInterfacesRemoved(const QDBusMessage& message)
{
    if (message.signature() != QLatin1String("oas"))
        return;
    const QString path = qvariant_cast<QDBusObjectPath>(message.arguments().at(0)).path();
    const QStringList interfaces = message.arguments().at(1).toStringList();
    const auto it = std::find_if(m_modems.begin(), m_modems.end(), [&](const Modem& m) { return m.path == path; });
    if (it == m_modems.end())
        return;
    if (interfaces.contains(text(kModem))) {
        m_modems.erase(it);
        report(DVKT_SOURCE_DEV_MGR, DVKT_EVENT_DEV_REMOVED);
    } else if (interfaces.contains(text(kModem3gpp))) {
        const bool network = DBusProperty::update(it->operatorCode, QString());
        const bool status = it->facts.forget3gpp();
        if (network || status)
            report(DVKT_SOURCE_DEV_MGR, network ? DVKT_EVENT_DEV_CHANGED : DVKT_EVENT_DEV_STATUS_CHANGED);
    }
}

void ModemManagerSource::onPropertiesChanged(const QDBusMessage& message)
{
    if (message.signature() != QLatin1String("sa{sv}as"))
        return;
    const QString interface = message.arguments().at(0).toString();
    const QVariantMap properties = propertiesOf(message.arguments().at(1));
    int change = NoChange;
    if (Modem* modem = find(message.path()))
        change = applyModemProperties(*modem, interface, properties);
    else if (Modem* owner = findBySim(message.path()))
        change = interface == QLatin1String(kSim)
                && DBusProperty::updateText(owner->imsi, properties, "Imsi", owner->path)
            ? DeviceChange
            : NoChange;
    else if (isModemInterface(interface) && !m_bReading)
        readModems();  // a modem we do not know: its arrival missed, or the list not read yet
    if (change)
        report(DVKT_SOURCE_DEV_MGR, eventOf(change));
}

// A read under way (one that started the service, or that asks a slow one
// again) brings the list.
void ModemManagerSource::onServiceRegistered()
{
    qCDebug(Log::modem, "%s: %s: ModemManager appeared on the system bus", kSource, "onServiceRegistered");
    if (m_bReading)
        return;
    m_bKnown = false;
    readModems();
}

// Every modem goes with the service; a detection waiting for the list gets
// the empty one.
void ModemManagerSource::onServiceUnregistered()
{
    qCDebug(Log::modem, "%s: %s: ModemManager left the system bus", kSource, "onServiceUnregistered");
    ++m_nGeneration;
    m_nListWaitMs = kCallTimeoutMs;
    while (!m_modems.empty()) {
        m_modems.pop_back();
        report(DVKT_SOURCE_DEV_MGR, DVKT_EVENT_DEV_REMOVED);
    }
    if (m_bReading || !m_pendingDetections.empty())
        finishReading();
    m_bKnown = true;
}

void ModemManagerSource::takeModem(const QString& path, const QMap<QString, QVariantMap>& interfaces, bool announce)
{
    bool added = false;
    if (applyInterfaces(path, interfaces, &added) && announce)
        report(DVKT_SOURCE_DEV_MGR, added ? DVKT_EVENT_DEV_DETECTED : DVKT_EVENT_DEV_CHANGED);
}

bool ModemManagerSource::applyInterfaces(const QString& path, const QMap<QString, QVariantMap>& interfaces,
                                         bool* added)
{
    Modem* modem = find(path);
    *added = false;
    if (!modem) {
        if (!interfaces.contains(text(kModem)))
            return false;
        Modem fresh;
        fresh.path = path;
        m_modems.push_back(fresh);
        modem = &m_modems.back();
        *added = true;
    }
    int change = NoChange;
    for (auto it = interfaces.constBegin(); it != interfaces.constEnd(); ++it)
        change |= applyModemProperties(*modem, it.key(), it.value());
    return change || *added;
}

// The model, state, network code and SIM are the device's; the rest is its
// status (DeviceChange, StatusChange or both).
int ModemManagerSource::applyModemProperties(Modem& modem, const QString& interface, const QVariantMap& properties)
{
    if (interface == QLatin1String(kModem)) {
        const bool status = modem.facts.applyModem(properties, modem.path);
        return (applyDeviceProperties(modem, properties) ? DeviceChange : NoChange) | (status ? StatusChange : NoChange);
    }
    if (interface != QLatin1String(kModem3gpp))
        return NoChange;
    const bool network = DBusProperty::updateText(modem.operatorCode, properties, "OperatorCode", modem.path);
    const bool status = modem.facts.apply3gpp(properties, modem.path);
    return (network ? DeviceChange : NoChange) | (status ? StatusChange : NoChange);
}

bool ModemManagerSource::applyDeviceProperties(Modem& modem, const QVariantMap& properties)
{
    bool changed = DBusProperty::updateText(modem.model, properties, "Model", modem.path);
    const QVariant state = DBusProperty::ofType(properties, "State", QMetaType::Int, modem.path);
    if (state.isValid())
        changed = DBusProperty::update(modem.state, state.toInt()) || changed;
    const QVariant sim = DBusProperty::ofType(properties, "Sim", qMetaTypeId<QDBusObjectPath>(), modem.path);
    if (sim.isValid()) {
        const QString imsi = modem.imsi;
        setSim(modem, objectPath(sim));
        changed = modem.imsi != imsi || changed;
    }
    return changed;
}

// A new SIM's IMSI is read from the SIM object; until then it is unknown.
void ModemManagerSource::setSim(Modem& modem, const QString& simPath)
{
    // The same SIM named again keeps its IMSI and costs no new read.
    if (modem.simPath == simPath)
        return;
    modem.simPath = simPath;
    modem.imsi.clear();
    if (!simPath.isEmpty())
        readSim(modem.path, simPath);
}

void ModemManagerSource::readSim(const QString& modemPath, const QString& simPath)
{
    QDBusMessage call = QDBusMessage::createMethodCall(text(kService), simPath, text(kProperties),
                                                       QStringLiteral("GetAll"));
    call << text(kSim);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    const unsigned generation = m_nGeneration;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation, modemPath, simPath](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusMessage reply = w->reply();
                Modem* modem = generation == m_nGeneration ? find(modemPath) : nullptr;
                if (!modem || modem->simPath != simPath)
                    return;
                if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty()) {
                    qCWarning(Log::modem, "%s: %s: the SIM %s could not be read: %s", kSource, "readSim", qPrintable(simPath),
                             qPrintable(reply.errorMessage()));
                    return;
                }
                const QVariantMap properties = propertiesOf(reply.arguments().at(0));
                if (DBusProperty::updateText(modem->imsi, properties, "Imsi", modem->path))
                    report(DVKT_SOURCE_DEV_MGR, DVKT_EVENT_DEV_CHANGED);
            });
}

long ModemManagerSource::unlock(const char* method, QStringList& codes)
{
    const auto it = std::find_if(m_modems.begin(), m_modems.end(), [](const Modem& m) { return !m.simPath.isEmpty(); });
    if (it == m_modems.end() || !m_bus.isConnected()) {
        SimUnlock::wipe(codes);
        return DVKT_ERR_NOT_FOUND;
    }
    const QString path = it->path;
    const long status = SimUnlock::send(m_bus, it->simPath, method, codes);
    rereadModem(path);
    return status;
}

// The lock and its tries left after an unlock, without waiting for the
// service's signal about them.
void ModemManagerSource::rereadModem(const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(text(kService), path, text(kProperties), QStringLiteral("GetAll"));
    call << text(kModem);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    Modem* modem = find(path);
    if (!modem || reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty())
        return;
    const int change = applyModemProperties(*modem, text(kModem), propertiesOf(reply.arguments().at(0)));
    if (change)
        report(DVKT_SOURCE_DEV_MGR, eventOf(change));
}

// The pointer leads into m_modems and is valid only until a modem is added or removed.
Modem* ModemManagerSource::find(const QString& path)
{
    for (Modem& modem : m_modems) {
        if (modem.path == path)
            return &modem;
    }
    return nullptr;
}

Modem* ModemManagerSource::findBySim(const QString& simPath)
{
    for (Modem& modem : m_modems) {
        // The empty check keeps modems without a SIM from matching an empty path.
        if (!modem.simPath.isEmpty() && modem.simPath == simPath)
            return &modem;
    }
    return nullptr;
}

// The sink is called directly and sees m_modems as it is at this moment, so callers change the
// list before they report.
void ModemManagerSource::report(int source, int code)
{
    m_sink(m_modems, source, code);
}

}
