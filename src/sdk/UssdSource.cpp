/*
 * Keeps a copy of one modem's USSD state and hands it to a sink whenever it may have changed.
 * follow() chooses the modem, subscribes to its property changes and reads the present values; the
 * read and the signals both end in apply(). initiate(), respond() and cancel() share request(),
 * which reports a pending status at once and the outcome when the reply comes. Replies arrive
 * asynchronously, so each carries the value m_nGeneration had when it was asked for and is dropped
 * once another modem is followed.
 */
#include "UssdSource.h"

#include "DBusProperty.h"
#include "DeviceText.h"
#include "LogCategories.h"

#include "sdk.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>

namespace sdk {

namespace {
const char kSource[] = "src/sdk/UssdSource";
const char kConnection[] = "canopy-sdk-ussd";
const char kService[] = "org.freedesktop.ModemManager1";
const char kUssd[] = "org.freedesktop.ModemManager1.Modem.Modem3gpp.Ussd";
const char kProperties[] = "org.freedesktop.DBus.Properties";
const int kCallTimeoutMs = 10000;
// The network may take its time to answer.
const int kRequestTimeoutMs = 90000;

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

}

// m_strConnection must stay declared before m_bus: members are initialised in the order of
// declaration, and the connection is opened under that name.
UssdSource::UssdSource(Sink sink)
    : m_sink(std::move(sink))
    , m_strConnection(text(kConnection))
    , m_bus(QDBusConnection::connectToBus(QDBusConnection::SystemBus, m_strConnection))
{
    auto* watcher = new QDBusServiceWatcher(text(kService), m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &UssdSource::onServiceGone);
}

UssdSource::~UssdSource()
{
    QDBusConnection::disconnectFromBus(m_strConnection);
}

// Compares mostly by ending, so the prefix of the name does not matter:
// "org.freedesktop.DBus.Error.UnknownMethod" gives DVKT_USSD_ERR_NO_SERVICE. Mobile equipment
// errors are found by their middle part, since the specific error follows it. A name that matches
// nothing gives DVKT_USSD_ERR_FAILED.
int UssdSource::errorOf(const QString& errorName)
{
    if (errorName.endsWith(QLatin1String(".InProgress")) || errorName.endsWith(QLatin1String(".WrongState")))
        return DVKT_USSD_ERR_BUSY;
    if (errorName.endsWith(QLatin1String(".Unsupported")) || errorName.endsWith(QLatin1String("UnknownInterface"))
        || errorName.endsWith(QLatin1String("UnknownMethod")) || errorName.endsWith(QLatin1String("UnknownObject"))
        || errorName.endsWith(QLatin1String("ServiceUnknown")))
        return DVKT_USSD_ERR_NO_SERVICE;
    if (errorName.contains(QLatin1String(".MobileEquipment.")) || errorName.endsWith(QLatin1String(".NoReply"))
        || errorName.endsWith(QLatin1String(".Timeout")) || errorName.endsWith(QLatin1String(".Cancelled")))
        return DVKT_USSD_ERR_NETWORK;
    return DVKT_USSD_ERR_FAILED;
}

void UssdSource::onServiceGone()
{
    // Emptying the path also lets a later follow() of the same path get past its equality check
    // and start afresh.
    follow(QString());
}

void UssdSource::follow(const QString& modemPath)
{
    if (modemPath == m_strModem)
        return;
    const QString service = text(kService);
    if (!m_strModem.isEmpty())
        m_bus.disconnect(service, m_strModem, text(kProperties), QStringLiteral("PropertiesChanged"), this,
                         SLOT(onPropertiesChanged(QDBusMessage)));
    // Counted up on every switch, so a reply still under way is dropped even if the old path is
    // followed again later.
    ++m_nGeneration;
    m_strModem = modemPath;
    m_status = UssdStatus();
    m_seen[0].clear();
    m_seen[1].clear();
    changed();
    if (m_strModem.isEmpty() || !m_bus.isConnected())
        return;
    // Subscribed before the read, so a change made while the read is under way is not missed.
    m_bus.connect(service, m_strModem, text(kProperties), QStringLiteral("PropertiesChanged"), this,
                  SLOT(onPropertiesChanged(QDBusMessage)));
    read();
}

void UssdSource::read()
{
    QDBusMessage call = QDBusMessage::createMethodCall(text(kService), m_strModem, text(kProperties),
                                                       QStringLiteral("GetAll"));
    call << text(kUssd);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    const unsigned generation = m_nGeneration;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        // A failed read keeps the status as it was and does not call the sink.
        if (generation != m_nGeneration || reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty())
            return;
        apply(DBusProperty::mapOf(reply.arguments().at(0)));
        changed();
    });
}

// A new request or notification of the network is its latest word; one
// seen before (read again after our own request) is not.
void UssdSource::apply(const QVariantMap& properties)
{
    const QVariant state = DBusProperty::ofType(properties, "State", QMetaType::UInt, m_strModem);
    if (state.isValid())
        m_status.state = int(state.toUInt());
    const char* const names[] = {"NetworkNotification", "NetworkRequest"};
    // The request comes second, so when both texts are new it is the one kept as the answer. A
    // text that has become empty leaves the last answer standing.
    for (int i = 0; i < 2; ++i) {
        const QVariant value = DBusProperty::ofType(properties, names[i], QMetaType::QString, m_strModem);
        if (!value.isValid() || !DBusProperty::update(m_seen[i], value.toString()))
            continue;
        if (!m_seen[i].isEmpty())
            m_status.answer = DeviceText::cleanLines(m_seen[i]);
    }
}

void UssdSource::onPropertiesChanged(const QDBusMessage& message)
{
    // The subscription covers all interfaces of the modem's path, so changes of the others are
    // dropped here. Checking the signature first guarantees that arguments 0 and 1 exist.
    if (message.signature() != QLatin1String("sa{sv}as") || message.arguments().at(0).toString() != text(kUssd))
        return;
    apply(DBusProperty::mapOf(message.arguments().at(1)));
    changed();
}

void UssdSource::initiate(const QString& code)
{
    request("Initiate", code);
}

void UssdSource::respond(const QString& answer)
{
    request("Respond", answer);
}

void UssdSource::cancel()
{
    request("Cancel", QString());
}

void UssdSource::request(const char* method, const QString& argument)
{
    m_status.error = DVKT_USSD_ERR_NONE;
    if (m_strModem.isEmpty() || !m_bus.isConnected()) {
        m_status.error = DVKT_USSD_ERR_NO_SERVICE;
        changed();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(text(kService), m_strModem, text(kUssd), QLatin1String(method));
    // Null, not empty, means no argument: cancel() passes a null string, while an empty one would
    // still be sent.
    if (!argument.isNull())
        call << argument;
    m_status.pending = true;
    changed();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kRequestTimeoutMs), this);
    const unsigned generation = m_nGeneration;
    // The method name is captured as a bare pointer, which holds because the callers pass string
    // literals.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, generation, method](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // Nothing to clear here: follow() has already replaced the status, the pending mark
        // included.
        if (generation != m_nGeneration)
            return;
        const QDBusMessage reply = w->reply();
        m_status.pending = false;
        if (reply.type() == QDBusMessage::ErrorMessage) {
            qCWarning(Log::modem, "%s: %s: %s was refused: %s", kSource, "request", method,
                      qPrintable(reply.errorName()));
            m_status.error = errorOf(reply.errorName());
        } else if (!reply.arguments().isEmpty()) {
            m_status.answer = DeviceText::cleanLines(reply.arguments().at(0).toString());
        }
        changed();
        // Read again after a refusal too, so that the state shown is the modem's own.
        read();
    });
}

void UssdSource::changed()
{
    // Runs the sink synchronously, inside follow() and request() as well. The sink must hold a
    // function, as calling an empty std::function throws.
    m_sink(m_status);
}

}
