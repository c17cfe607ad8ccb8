// The text messages of one modem from ModemManager on the system bus: its
// Messaging interface's List, each Sms object's Number, Text, Timestamp and
// State, followed through the Added and Deleted signals and the objects'
// property changes; writing and sending one (Messaging.Create, Sms.Send)
// and deleting one (Messaging.Delete) when asked. Reading the messages calls
// nothing that changes them.
//
// Lives on the SDK's event thread, where its D-Bus connection (a private one
// of its own name) is made and used. Message texts are never logged.
#ifndef CANOPY_SDK_SMSSOURCE_H
#define CANOPY_SDK_SMSSOURCE_H

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace sdk {

struct SmsMessage {
    int id = 0;            // the SDK's number for it, never reused
    QString path;          // the Sms object's path
    QString number;        // cleaned
    QString text;          // cleaned, lines kept
    int state = 0;         // DVKT_SMS_STATE_...
    qint64 timestampMs = 0;
    bool read = false;     // its properties have been read
};

class SmsSource : public QObject {
    Q_OBJECT

public:
    // Called with the messages whenever they changed.
    using Sink = std::function<void(const std::vector<SmsMessage>& messages)>;
    // Called when a send or a delete ended: its ticket and DVKT_OK or
    // DVKT_ERR_FAILED.
    using Done = std::function<void(int ticket, long status)>;

    SmsSource(Sink sink, Done done);
    ~SmsSource() override;

    // Follows the messages of the modem at the path (empty: none).
    void follow(const QString& modemPath);
    void send(int ticket, const QString& number, const QString& text);
    void remove(int ticket, int id);

    // ModemManager's Timestamp (ISO 8601, the zone as "+01" or "+01:00")
    // in ms since the epoch; 0 when it is none.
    static qint64 timestampOf(const QString& text);

private slots:
    // ModemManager left the bus: what it told is gone, and a modem of the
    // same path is a new one.
    void onServiceGone();
    void onAdded(const QDBusMessage& message);
    void onDeleted(const QDBusMessage& message);
    void onPropertiesChanged(const QDBusMessage& message);

private:
    void subscribe(bool on);
    void list();
    void onListed(QDBusPendingCallWatcher* watcher, unsigned generation);
    void take(const QString& path);
    void readMessage(const QString& path);
    bool apply(SmsMessage& message, const QVariantMap& properties);
    void sendCreated(int ticket, const QString& path);
    void asyncCall(const QDBusMessage& call, int timeoutMs, std::function<void(const QDBusMessage&)> then);
    SmsMessage* find(const QString& path);
    void changed();

    Sink m_sink;
    Done m_done;
    QString m_strConnection;
    QDBusConnection m_bus;
    QString m_strModem;
    std::vector<SmsMessage> m_messages;
    int m_nNextId = 1;
    unsigned m_nGeneration = 0;  // answers about an earlier modem are dropped
};

}

#endif
