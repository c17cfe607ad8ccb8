// The USSD session of one modem from ModemManager on the system bus: its
// Modem3gpp.Ussd interface's State, NetworkRequest and NetworkNotification,
// and the requests Initiate, Respond and Cancel, each made without waiting
// for the network. The network's answers are outside text: cleaned, never
// logged.
//
// Lives on the SDK's event thread, where its D-Bus connection (a private one
// of its own name) is made and used.
#ifndef CANOPY_SDK_USSDSOURCE_H
#define CANOPY_SDK_USSDSOURCE_H

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

class QDBusMessage;

namespace sdk {

struct UssdStatus {
    int state = 0;       // DVKT_USSD_...
    bool pending = false;
    int error = 0;       // DVKT_USSD_ERR_...
    QString answer;      // the network's last answer or request
};

class UssdSource : public QObject {
    Q_OBJECT

public:
    using Sink = std::function<void(const UssdStatus& status)>;

    explicit UssdSource(Sink sink);
    ~UssdSource() override;

    // Follows the session of the modem at the path (empty: none).
    void follow(const QString& modemPath);
    void initiate(const QString& code);
    void respond(const QString& answer);
    void cancel();

    // What a ModemManager error name stands for (DVKT_USSD_ERR_...).
    static int errorOf(const QString& errorName);

private slots:
    // ModemManager left the bus: what it told is gone, and a modem of the
    // same path is a new one.
    void onServiceGone();
    void onPropertiesChanged(const QDBusMessage& message);

private:
    void read();
    void request(const char* method, const QString& argument);
    void apply(const QVariantMap& properties);
    void changed();

    Sink m_sink;
    QString m_strConnection;
    QDBusConnection m_bus;
    QString m_strModem;
    UssdStatus m_status;
    QString m_seen[2];  // the network's notification and request as last read
    unsigned m_nGeneration = 0;
};

}

#endif
