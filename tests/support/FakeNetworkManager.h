// A fake NetworkManager on a private bus: python3-dbusmock's NetworkManager
// template, with methods of the test's own for what the template does not
// serve: a modem's network device (its Udi the modem's ModemManager object
// path), GSM connections, activations that stay "activating" until the test
// moves them on, and refusals. Ends with this object (or with the bus).
#ifndef CANOPY_TEST_FAKENETWORKMANAGER_H
#define CANOPY_TEST_FAKENETWORKMANAGER_H

#include <QDBusConnection>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QVariantMap>

class FakeNetworkManager {
public:
    // NetworkManager's active-connection states and reasons the tests use.
    enum State { Activating = 1, Activated = 2, Deactivating = 3, Deactivated = 4 };
    enum Reason { NoReason = 1, UserDisconnected = 2, LoginFailed = 10 };

    explicit FakeNetworkManager(const QString& busAddress);
    ~FakeNetworkManager();
    bool isRunning() const { return m_bRunning; }

    // A modem's device, whose IpInterface carries its connections; returns
    // its object path.
    QString addModemDevice(const QString& modemPath, const QString& ipInterface = QStringLiteral("wwan0"));
    // A GSM connection NetworkManager keeps; returns its object path.
    QString addGsmConnection(const QString& id, const QString& apn);
    // Activates the connection on the device as another program would
    // (counted with the window's); returns the active connection, which is
    // the device's ActiveConnection from then on.
    QString activate(const QString& connectionPath, const QString& devicePath);
    // Activations from now on are answered with this D-Bus error.
    void refuseActivations(const QString& errorName, const QString& message);
    // The active connections made so far, in order.
    QStringList activeConnections() const;
    // The connection an active connection is of.
    QString connectionOf(const QString& activePath) const;
    // A kept connection's settings, as NetworkManager was given them.
    QMap<QString, QVariantMap> settingsOf(const QString& connectionPath) const;
    // How many times each of the manager's methods was called.
    int calls(const QString& method) const;
    // Moves an active connection on, signalled as NetworkManager does
    // (StateChanged with the reason, and the State property).
    void setState(const QString& activePath, int state, int reason);
    void stop();

private:
    bool mock(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments,
              QDBusMessage* reply = nullptr) const;
    bool addMethod(const QString& interface, const QString& name, const QString& in, const QString& out,
                   const QString& code);

    QString m_strConnection;
    QDBusConnection m_control;
    QProcess m_process;
    bool m_bRunning = false;
};

#endif
