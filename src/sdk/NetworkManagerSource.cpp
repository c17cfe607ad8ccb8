#include "NetworkManagerSource.h"

#include "LogCategories.h"
#include "sdk.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {
const char kSource[] = "src/sdk/NetworkManagerSource";
const char kConnection[] = "canopy-sdk-networkmanager";
const char kService[] = "org.freedesktop.NetworkManager";
const char kManagerPath[] = "/org/freedesktop/NetworkManager";
const char kSettingsPath[] = "/org/freedesktop/NetworkManager/Settings";
const char kManager[] = "org.freedesktop.NetworkManager";
const char kDevice[] = "org.freedesktop.NetworkManager.Device";
const char kSettings[] = "org.freedesktop.NetworkManager.Settings";
const char kSettingsConnection[] = "org.freedesktop.NetworkManager.Settings.Connection";
const char kActive[] = "org.freedesktop.NetworkManager.Connection.Active";
const char kProperties[] = "org.freedesktop.DBus.Properties";
const int kCallTimeoutMs = 10000;

using Settings = QMap<QString, QVariantMap>;

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// The settings of a new GSM connection for the profile. The password is
// handed to NetworkManager to keep (flags 0: system-owned).
Settings gsmSettings(const sdk::NetProfile& profile)
{
    Settings settings;
    settings[QStringLiteral("connection")] = {{QStringLiteral("id"), profile.name},
                                              {QStringLiteral("type"), QStringLiteral("gsm")},
                                              {QStringLiteral("autoconnect"), false}};
    QVariantMap gsm{{QStringLiteral("apn"), profile.apn}};
    if (!profile.user.isEmpty())
        gsm[QStringLiteral("username")] = profile.user;
    if (!profile.password.isEmpty()) {
        gsm[QStringLiteral("password")] = profile.password;
        gsm[QStringLiteral("password-flags")] = 0u;
    }
    settings[QStringLiteral("gsm")] = gsm;
    const bool v4 = profile.ipType != DVKT_NET_IP_V6;
    const bool v6 = profile.ipType != DVKT_NET_IP_V4;
    settings[QStringLiteral("ipv4")] = {{QStringLiteral("method"), v4 ? QStringLiteral("auto") : QStringLiteral("disabled")}};
    settings[QStringLiteral("ipv6")] = {{QStringLiteral("method"), v6 ? QStringLiteral("auto") : QStringLiteral("ignore")}};
    return settings;
}

QDBusMessage blockingCall(const QDBusConnection& bus, const QString& path, const char* interface, const char* method,
                          const QVariantList& arguments = QVariantList())
{
    QDBusMessage call = QDBusMessage::createMethodCall(text(kService), path, text(interface), text(method));
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, kCallTimeoutMs);
}

QVariant busProperty(const QDBusConnection& bus, const QString& path, const char* interface, const char* name)
{
    const QDBusMessage reply = blockingCall(bus, path, kProperties, "Get", {text(interface), text(name)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().at(0).value<QDBusVariant>().variant();
}

QList<QDBusObjectPath> pathList(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0));
}
}

Q_DECLARE_METATYPE(Settings)

namespace sdk {

NetworkManagerSource::NetworkManagerSource(Sink sink)
    : m_sink(std::move(sink))
    , m_strConnection(text(kConnection))
    , m_bus(QDBusConnection::connectToBus(QDBusConnection::SystemBus, m_strConnection))
{
    qDBusRegisterMetaType<Settings>();
    if (!m_bus.isConnected())
        return;
    auto* watcher = new QDBusServiceWatcher(text(kService), m_bus,
                                            QDBusServiceWatcher::WatchForRegistration
                                                | QDBusServiceWatcher::WatchForUnregistration,
                                            this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &NetworkManagerSource::onServiceRegistered);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &NetworkManagerSource::onServiceUnregistered);
    m_bus.connect(text(kService), QString(), text(kActive), QStringLiteral("StateChanged"), this,
                  SLOT(onStateChanged(QDBusMessage)));
    m_bPresent = m_bus.interface()->isServiceRegistered(text(kService)).value();
}

NetworkManagerSource::~NetworkManagerSource()
{
    m_bus = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(m_strConnection);
}

void NetworkManagerSource::onServiceRegistered()
{
    m_bPresent = true;
    m_sink(DVKT_NET_STATE_DEACTIVATED, DVKT_NET_REASON_NONE, QString());
}

// What NetworkManager had active is not known any more.
void NetworkManagerSource::onServiceUnregistered()
{
    m_bPresent = false;
    const bool wasUp = !m_strActive.isEmpty();
    forget();
    m_sink(DVKT_NET_STATE_DEACTIVATED, wasUp ? DVKT_NET_REASON_SERVICE_GONE : DVKT_NET_REASON_NONE, QString());
}

void NetworkManagerSource::activate(const QString& modemPath, const NetProfile& profile)
{
    if (!m_bPresent) {
        refuse(DVKT_NET_REASON_SERVICE_GONE, QString());
        return;
    }
    const QString device = findDevice(modemPath);
    if (device.isEmpty()) {
        qCWarning(Log::modem, "%s: %s: NetworkManager has no device for the modem %s", kSource, "activate", qPrintable(modemPath));
        refuse(DVKT_NET_REASON_NO_DEVICE, QString());
        return;
    }
    const QString existing = findConnection(profile.apn);
    const QVariant deviceArg = QVariant::fromValue(QDBusObjectPath(device));
    const QVariant none = QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
    QDBusMessage reply;
    const bool ok = existing.isEmpty()
        ? callManager(QStringLiteral("AddAndActivateConnection"),
                      {QVariant::fromValue(gsmSettings(profile)), deviceArg, none}, &reply)
        : callManager(QStringLiteral("ActivateConnection"),
                      {QVariant::fromValue(QDBusObjectPath(existing)), deviceArg, none}, &reply);
    if (!ok)
        return;
    const int index = existing.isEmpty() ? 1 : 0;
    if (reply.arguments().size() <= index) {
        refuse(DVKT_NET_REASON_REFUSED, QStringLiteral("no active connection in the answer"));
        return;
    }
    qCInfo(Log::modem, "%s: %s: activating the %s connection on %s", kSource, "activate", existing.isEmpty() ? "new" : "existing",
          qPrintable(device));
    follow(qvariant_cast<QDBusObjectPath>(reply.arguments().at(index)).path(), device);
}

void NetworkManagerSource::adopt(const QString& modemPath)
{
    if (!m_bPresent || !m_strActive.isEmpty())
        return;
    const QString device = findDevice(modemPath);
    if (device.isEmpty())
        return;
    const QString active =
        qvariant_cast<QDBusObjectPath>(busProperty(m_bus, device, kDevice, "ActiveConnection")).path();
    if (!active.isEmpty() && active != QLatin1String("/"))
        follow(active, device);
}

void NetworkManagerSource::deactivate()
{
    if (m_strActive.isEmpty())
        return;
    QDBusMessage reply;
    callManager(QStringLiteral("DeactivateConnection"), {QVariant::fromValue(QDBusObjectPath(m_strActive))}, &reply);
}

// False, with the refusal reported, when NetworkManager answered with an error.
bool NetworkManagerSource::callManager(const QString& method, const QVariantList& arguments, QDBusMessage* reply)
{
    *reply = blockingCall(m_bus, text(kManagerPath), kManager, method.toLatin1().constData(), arguments);
    if (reply->type() == QDBusMessage::ReplyMessage)
        return true;
    qCWarning(Log::modem, "%s: %s: NetworkManager refused %s: %s", kSource, "callManager", qPrintable(method),
             qPrintable(reply->errorName()));
    refuse(DVKT_NET_REASON_REFUSED, reply->errorMessage());
    return false;
}

QString NetworkManagerSource::findDevice(const QString& modemPath)
{
    const QDBusMessage reply = blockingCall(m_bus, text(kManagerPath), kManager, "GetDevices");
    for (const QDBusObjectPath& device : pathList(reply)) {
        if (busProperty(m_bus, device.path(), kDevice, "Udi").toString() == modemPath)
            return device.path();
    }
    return QString();
}

// A GSM connection NetworkManager keeps for the APN.
QString NetworkManagerSource::findConnection(const QString& apn)
{
    const QDBusMessage reply = blockingCall(m_bus, text(kSettingsPath), kSettings, "ListConnections");
    for (const QDBusObjectPath& connection : pathList(reply)) {
        const QDBusMessage answer = blockingCall(m_bus, connection.path(), kSettingsConnection, "GetSettings");
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
            continue;
        const Settings settings = qdbus_cast<Settings>(answer.arguments().at(0));
        if (settings.value(QStringLiteral("connection")).value(QStringLiteral("type")).toString() == QLatin1String("gsm")
            && settings.value(QStringLiteral("gsm")).value(QStringLiteral("apn")).toString() == apn)
            return connection.path();
    }
    return QString();
}

// The state at once, as it may have moved on before the signal was watched.
void NetworkManagerSource::follow(const QString& activePath, const QString& device)
{
    m_strActive = activePath;
    m_strDevice = device;
    bool ok = false;
    const int state = int(busProperty(m_bus, activePath, kActive, "State").toUInt(&ok));
    m_nState = ok ? state : DVKT_NET_STATE_ACTIVATING;
    readInterface();
    m_sink(m_nState, DVKT_NET_REASON_NONE, QString());
    if (m_nState == DVKT_NET_STATE_DEACTIVATED)
        forget();
}

// The device's interface carries the traffic once the connection is up.
void NetworkManagerSource::readInterface()
{
    m_strInterface = m_nState == DVKT_NET_STATE_ACTIVATED && !m_strDevice.isEmpty()
        ? busProperty(m_bus, m_strDevice, kDevice, "IpInterface").toString()
        : QString();
}

void NetworkManagerSource::forget()
{
    m_strActive.clear();
    m_strDevice.clear();
    m_strInterface.clear();
    m_nState = DVKT_NET_STATE_DEACTIVATED;
}

void NetworkManagerSource::refuse(int reason, const QString& error)
{
    m_sink(DVKT_NET_STATE_DEACTIVATED, reason, error);
}

void NetworkManagerSource::onStateChanged(const QDBusMessage& message)
{
    if (message.path() != m_strActive || message.arguments().size() < 2)
        return;
    const int state = int(message.arguments().at(0).toUInt());
    const int reason = int(message.arguments().at(1).toUInt());
    if (state == m_nState && reason == DVKT_NET_REASON_NONE)
        return;
    m_nState = state;
    readInterface();
    qCInfo(Log::modem, "%s: %s: the connection is in state %d (reason %d)", kSource, "onStateChanged", state, reason);
    if (state == DVKT_NET_STATE_DEACTIVATED)
        forget();
    m_sink(state, reason, QString());
}

}
