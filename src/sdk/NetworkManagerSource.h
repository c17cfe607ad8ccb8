// Connecting a modem through NetworkManager on the system bus: finds the
// network device whose Udi is the modem's ModemManager object path,
// activates a GSM connection for the profile (an existing one with the
// profile's APN, else a new one added with the profile's settings), follows
// the active connection's state, and deactivates it on request.
//
// Lives on the connection thread, where its D-Bus connection (a private one
// of its own name) is made and used. The profile's password goes to
// NetworkManager only; it is never logged.
#ifndef CANOPY_SDK_NETWORKMANAGERSOURCE_H
#define CANOPY_SDK_NETWORKMANAGERSOURCE_H

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

class QDBusMessage;

namespace sdk {

// What a connection is made with.
struct NetProfile {
    QString name;
    QString apn;
    QString user;
    QString password;
    int ipType = 0;  // DVKT_NET_IP_*
};

class NetworkManagerSource : public QObject {
    Q_OBJECT

public:
    // Called with the active connection's state and NetworkManager's reason
    // (DVKT_NET_STATE_*, DVKT_NET_REASON_*), and NetworkManager's own words
    // when it refused a request; also when the service comes or goes.
    using Sink = std::function<void(int state, int reason, const QString& error)>;

    explicit NetworkManagerSource(Sink sink);
    ~NetworkManagerSource() override;

    // Whether NetworkManager is on the system bus.
    bool isPresent() const { return m_bPresent; }
    // Starts the connection of the modem at modemPath with the profile.
    void activate(const QString& modemPath, const NetProfile& profile);
    // Follows the connection NetworkManager has active on the modem's
    // device, when this source follows none yet.
    void adopt(const QString& modemPath);
    // Deactivates the connection this source started or follows.
    void deactivate();
    // The network interface of the followed connection's device once it is
    // up (NetworkManager's IpInterface), empty otherwise.
    QString interfaceName() const { return m_strInterface; }

private slots:
    void onStateChanged(const QDBusMessage& message);
    void onServiceRegistered();
    void onServiceUnregistered();

private:
    QString findDevice(const QString& modemPath);
    QString findConnection(const QString& apn);
    bool callManager(const QString& method, const QVariantList& arguments, QDBusMessage* reply);
    void follow(const QString& activePath, const QString& device);
    void readInterface();
    void forget();
    void refuse(int reason, const QString& error);

    Sink m_sink;
    QString m_strConnection;
    QDBusConnection m_bus;
    bool m_bPresent = false;
    QString m_strActive;  // the active connection followed, empty for none
    QString m_strDevice;  // its device
    QString m_strInterface;
    int m_nState = 0;
};

}

#endif
