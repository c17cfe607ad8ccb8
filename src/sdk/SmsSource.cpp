#include "SmsSource.h"

#include "DBusProperty.h"
#include "DeviceText.h"
#include "LogCategories.h"

#include "sdk.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>

namespace sdk {

namespace {
const char kSource[] = "src/sdk/SmsSource";
const char kConnection[] = "canopy-sdk-messaging";
const char kService[] = "org.freedesktop.ModemManager1";
const char kMessaging[] = "org.freedesktop.ModemManager1.Modem.Messaging";
const char kSms[] = "org.freedesktop.ModemManager1.Sms";
const char kProperties[] = "org.freedesktop.DBus.Properties";
const int kCallTimeoutMs = 10000;
// Sending waits for the network.
const int kSendTimeoutMs = 120000;

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}


QList<QDBusObjectPath> pathsOf(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QDBusArgument>()
        && value.value<QDBusArgument>().currentSignature() != QLatin1String("ao"))
        return {};
    return qdbus_cast<QList<QDBusObjectPath>>(value);
}
}

SmsSource::SmsSource(Sink sink, Done done)
    : m_sink(std::move(sink))
    , m_done(std::move(done))
    , m_strConnection(text(kConnection))
    , m_bus(QDBusConnection::connectToBus(QDBusConnection::SystemBus, m_strConnection))
{
    auto* watcher = new QDBusServiceWatcher(text(kService), m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &SmsSource::onServiceGone);
    if (!m_bus.isConnected())
        qCDebug(Log::modem, "%s: %s: the system bus cannot be reached: %s", kSource, "SmsSource",
                qPrintable(m_bus.lastError().message()));
}

SmsSource::~SmsSource()
{
    QDBusConnection::disconnectFromBus(m_strConnection);
}

qint64 SmsSource::timestampOf(const QString& value)
{
    QString iso = value.trimmed();
    static const QRegularExpression shortZone(QStringLiteral("[+-]\\d\\d$"));
    if (shortZone.match(iso).hasMatch())
        iso += QStringLiteral(":00");
    const QDateTime when = QDateTime::fromString(iso, Qt::ISODate);
    return when.isValid() ? when.toMSecsSinceEpoch() : 0;
}

void SmsSource::onServiceGone()
{
    follow(QString());
}

void SmsSource::follow(const QString& modemPath)
{
    if (modemPath == m_strModem)
        return;
    subscribe(false);
    ++m_nGeneration;
    m_strModem = modemPath;
    const bool had = !m_messages.empty();
    m_messages.clear();
    if (had)
        changed();
    if (m_strModem.isEmpty() || !m_bus.isConnected())
        return;
    subscribe(true);
    list();
}

void SmsSource::subscribe(bool on)
{
    if (m_strModem.isEmpty() || !m_bus.isConnected())
        return;
    const QString service = text(kService);
    const auto hook = [&](const QString& path, const char* interface, const QString& name, const char* slot) {
        if (on)
            m_bus.connect(service, path, text(interface), name, this, slot);
        else
            m_bus.disconnect(service, path, text(interface), name, this, slot);
    };
    hook(m_strModem, kMessaging, QStringLiteral("Added"), SLOT(onAdded(QDBusMessage)));
    hook(m_strModem, kMessaging, QStringLiteral("Deleted"), SLOT(onDeleted(QDBusMessage)));
    hook(QString(), kProperties, QStringLiteral("PropertiesChanged"), SLOT(onPropertiesChanged(QDBusMessage)));
}

void SmsSource::asyncCall(const QDBusMessage& call, int timeoutMs, std::function<void(const QDBusMessage&)> then)
{
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [then](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        then(w->reply());
    });
}

void SmsSource::list()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(text(kService), m_strModem, text(kMessaging),
                                                             QStringLiteral("List"));
    const unsigned generation = m_nGeneration;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* w) { onListed(w, generation); });
}

void SmsSource::onListed(QDBusPendingCallWatcher* watcher, unsigned generation)
{
    watcher->deleteLater();
    if (generation != m_nGeneration)
        return;
    const QDBusMessage reply = watcher->reply();
    if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty()) {
        qCWarning(Log::modem, "%s: %s: the modem %s listed no messages: %s", kSource, "onListed",
                  qPrintable(m_strModem), qPrintable(reply.errorMessage()));
        return;
    }
    for (const QDBusObjectPath& path : pathsOf(reply.arguments().at(0)))
        take(path.path());
}

// A message not known yet is read in; until then it is not listed.
void SmsSource::take(const QString& path)
{
    if (find(path))
        return;
    SmsMessage message;
    message.id = m_nNextId++;
    message.path = path;
    m_messages.push_back(message);
    readMessage(path);
}

void SmsSource::readMessage(const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(text(kService), path, text(kProperties), QStringLiteral("GetAll"));
    call << text(kSms);
    const unsigned generation = m_nGeneration;
    asyncCall(call, kCallTimeoutMs, [this, generation, path](const QDBusMessage& reply) {
        SmsMessage* message = generation == m_nGeneration ? find(path) : nullptr;
        if (!message)
            return;
        if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty()) {
            qCWarning(Log::modem, "%s: %s: the message %s could not be read: %s", kSource, "readMessage",
                      qPrintable(path), qPrintable(reply.errorMessage()));
            return;
        }
        apply(*message, DBusProperty::mapOf(reply.arguments().at(0)));
        message->read = true;
        changed();
    });
}

bool SmsSource::apply(SmsMessage& message, const QVariantMap& properties)
{
    bool change = false;
    const QVariant number = DBusProperty::ofType(properties, "Number", QMetaType::QString, message.path);
    if (number.isValid())
        change = DBusProperty::update(message.number, DeviceText::clean(number.toString().trimmed())) || change;
    const QVariant body = DBusProperty::ofType(properties, "Text", QMetaType::QString, message.path);
    if (body.isValid())
        change = DBusProperty::update(message.text, DeviceText::cleanLines(body.toString())) || change;
    const QVariant stamp = DBusProperty::ofType(properties, "Timestamp", QMetaType::QString, message.path);
    if (stamp.isValid())
        change = DBusProperty::update(message.timestampMs, timestampOf(stamp.toString())) || change;
    const QVariant state = DBusProperty::ofType(properties, "State", QMetaType::UInt, message.path);
    if (state.isValid())
        change = DBusProperty::update(message.state, int(state.toUInt())) || change;
    return change;
}

void SmsSource::onAdded(const QDBusMessage& message)
{
    if (message.path() != m_strModem || !message.signature().startsWith(QLatin1Char('o')))
        return;
    take(qvariant_cast<QDBusObjectPath>(message.arguments().at(0)).path());
}

void SmsSource::onDeleted(const QDBusMessage& message)
{
    if (message.path() != m_strModem || message.signature() != QLatin1String("o"))
        return;
    const QString path = qvariant_cast<QDBusObjectPath>(message.arguments().at(0)).path();
    const auto it = std::find_if(m_messages.begin(), m_messages.end(), [&](const SmsMessage& m) { return m.path == path; });
    if (it == m_messages.end())
        return;
    m_messages.erase(it);
    changed();
}

void SmsSource::onPropertiesChanged(const QDBusMessage& message)
{
    if (message.signature() != QLatin1String("sa{sv}as") || message.arguments().at(0).toString() != text(kSms))
        return;
    SmsMessage* sms = find(message.path());
    if (sms && sms->read && apply(*sms, DBusProperty::mapOf(message.arguments().at(1))))
        changed();
}

void SmsSource::send(int ticket, const QString& number, const QString& body)
{
    if (m_strModem.isEmpty() || !m_bus.isConnected()) {
        m_done(ticket, DVKT_ERR_FAILED);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(text(kService), m_strModem, text(kMessaging),
                                                       QStringLiteral("Create"));
    call << QVariantMap{{QStringLiteral("number"), number}, {QStringLiteral("text"), body}};
    asyncCall(call, kCallTimeoutMs, [this, ticket](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty()) {
            qCWarning(Log::modem, "%s: %s: the modem did not write the message: %s", kSource, "send",
                      qPrintable(reply.errorMessage()));
            m_done(ticket, DVKT_ERR_FAILED);
            return;
        }
        sendCreated(ticket, qvariant_cast<QDBusObjectPath>(reply.arguments().at(0)).path());
    });
}

void SmsSource::sendCreated(int ticket, const QString& path)
{
    take(path);
    const QDBusMessage call = QDBusMessage::createMethodCall(text(kService), path, text(kSms), QStringLiteral("Send"));
    asyncCall(call, kSendTimeoutMs, [this, ticket, path](const QDBusMessage& reply) {
        const bool failed = reply.type() == QDBusMessage::ErrorMessage;
        if (failed)
            qCWarning(Log::modem, "%s: %s: the message %s was not sent: %s", kSource, "sendCreated", qPrintable(path),
                      qPrintable(reply.errorMessage()));
        if (find(path))
            readMessage(path);
        m_done(ticket, failed ? DVKT_ERR_FAILED : DVKT_OK);
    });
}

void SmsSource::remove(int ticket, int id)
{
    const auto it = std::find_if(m_messages.begin(), m_messages.end(), [&](const SmsMessage& m) { return m.id == id; });
    if (it == m_messages.end() || !m_bus.isConnected()) {
        m_done(ticket, DVKT_ERR_FAILED);
        return;
    }
    const QString path = it->path;
    QDBusMessage call = QDBusMessage::createMethodCall(text(kService), m_strModem, text(kMessaging),
                                                       QStringLiteral("Delete"));
    call << QVariant::fromValue(QDBusObjectPath(path));
    asyncCall(call, kCallTimeoutMs, [this, ticket, path](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) {
            qCWarning(Log::modem, "%s: %s: the message %s was not deleted: %s", kSource, "remove", qPrintable(path),
                      qPrintable(reply.errorMessage()));
            m_done(ticket, DVKT_ERR_FAILED);
            return;
        }
        const auto gone = std::find_if(m_messages.begin(), m_messages.end(),
                                       [&](const SmsMessage& m) { return m.path == path; });
        if (gone != m_messages.end()) {
            m_messages.erase(gone);
            changed();
        }
        m_done(ticket, DVKT_OK);
    });
}

SmsMessage* SmsSource::find(const QString& path)
{
    for (SmsMessage& message : m_messages) {
        if (message.path == path)
            return &message;
    }
    return nullptr;
}

// Only messages read in are told.
void SmsSource::changed()
{
    std::vector<SmsMessage> known;
    std::copy_if(m_messages.begin(), m_messages.end(), std::back_inserter(known),
                 [](const SmsMessage& m) { return m.read; });
    m_sink(known);
}

}
