// A fake ModemManager on a private bus: python3-dbusmock's generic mock
// object claims org.freedesktop.ModemManager1, and this class fills it over
// the mock's D-Bus API. As with the real service, its object manager lists
// the modems only; SIMs are objects of their own, named by a modem's Sim
// property. Ends with this object (or with the bus).
#ifndef CANOPY_TEST_FAKEMODEMMANAGER_H
#define CANOPY_TEST_FAKEMODEMMANAGER_H

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QVariant>

class FakeModemManager {
public:
    // ModemManager's modem states that the tests use.
    enum State { Disabled = 3, Searching = 7, Registered = 8 };
    // Its SIM locks (UnlockRequired) and 3GPP registration states.
    enum Lock { LockNone = 1, LockSimPin = 2, LockSimPuk = 4 };
    enum Registration { RegIdle = 0, RegHome = 1, RegSearching = 2, RegDenied = 3, RegRoaming = 5 };
    // Its access technology bits.
    enum Technology { TechGsm = 1 << 1, TechEdge = 1 << 4, TechUmts = 1 << 5, TechHspa = 1 << 8, TechLte = 1 << 14,
                      Tech5gNr = 1 << 15 };
    // The facts every modem starts with, besides its model, state and SIM.
    static const char kManufacturer[], kRevision[], kImei[], kOwnNumber[], kOperatorName[];
    static const int kSignal = 55;

    explicit FakeModemManager(const QString& busAddress);
    ~FakeModemManager();
    // Whether the service came up and owns its name.
    bool isRunning() const { return m_bRunning; }
    // The unique bus name of the connection the fake is driven through.
    QString controlName() const { return m_control.baseService(); }

    // A SIM object; not announced, as it is not a modem.
    QString addSim(const QString& imsi);
    // A modem object with the Modem and 3GPP interfaces, announced with
    // InterfacesAdded unless announce is false (a modem there from the start).
    QString addModem(const QString& model, const QString& operatorCode, const QString& simPath = QString(),
                     int state = Registered, bool announce = true);
    // Emits InterfacesAdded for a modem added without it; returns once the
    // fake has sent the signal.
    void announce(const QString& path);
    // Announces the modem's removal and drops its object.
    void removeModem(const QString& path);
    // Sets a property and signals the change (Properties.PropertiesChanged).
    // The value keeps the D-Bus type of its Qt type (int is i, qulonglong t,
    // QByteArray ay, QString s, QDBusObjectPath o), also where the real
    // service uses another.
    void setProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value);
    // SignalQuality (ub): the percentage, measured just now.
    void setSignal(const QString& path, uint percent);
    // Locks the modem's SIM with the PIN (lock LockSimPin, pinTries left)
    // or, with LockSimPuk, the PUK (pukTries left), and gives the SIM
    // object SendPin and SendPuk as ModemManager's: a right code unlocks
    // (SendPuk also sets the new PIN), a wrong one costs a try and is
    // answered with IncorrectPassword; the PIN's last try lost asks for
    // the PUK (error SimPuk). UnlockRequired and UnlockRetries follow,
    // each change signalled.
    void lockSim(const QString& modemPath, const QString& simPath, const QString& pin, const QString& puk, int lock,
                 int pinTries = 3, int pukTries = 10);
    // Changes the modem's State that many times, between searching and
    // registered, each change signalled: a load as fast as the fake can
    // emit, run by the fake itself within the one call.
    void flapState(const QString& path, int times);
    // Gives the modem ModemManager's Messaging interface, with no messages:
    // List, Create (a stored message, announced with Added) and Delete (the
    // message's object gone, Deleted signalled). A created message's Send
    // makes it sent and records its number and text (sentMessages).
    void enableMessaging(const QString& modemPath);
    // A message of the modem (an Sms object with Number, Text, Timestamp in
    // ISO 8601 and State), announced with Added (received) unless announce
    // is false (one there from the start).
    enum SmsState { SmsStored = 1, SmsReceiving = 2, SmsReceived = 3, SmsSent = 5 };
    QString addSms(const QString& modemPath, const QString& number, const QString& text, const QString& timestamp,
                   int state = SmsReceived, bool announce = true);
    // Number and text of each message sent, in order.
    QList<QStringList> sentMessages(const QString& modemPath);
    // The modem's Messages property: the paths of its messages.
    QStringList messagePaths(const QString& modemPath);
    // Gives the modem ModemManager's Modem3gpp.Ussd interface, idle. Its
    // Initiate and Respond answer a request with the reply set for it
    // (addUssdReply; asks: the network then waits for an answer, State
    // user-response), or with the error set for it; a request without
    // either is answered with the error NetworkTimeout. Cancel ends the
    // session. Every request is recorded (ussdRequests).
    void enableUssd(const QString& modemPath);
    void addUssdReply(const QString& modemPath, const QString& request, const QString& reply, bool asks = false);
    void addUssdError(const QString& modemPath, const QString& request, const QString& errorName);
    // The network asks on its own: NetworkRequest and State user-response.
    void ussdNetworkRequest(const QString& modemPath, const QString& text);
    // The requests made so far ("Initiate:<code>", "Respond:<text>", "Cancel").
    QStringList ussdRequests(const QString& modemPath);

    // Stops the service's process (SIGSTOP): its name stays on the bus, but
    // nothing is answered until resume(). True once the process is stopped.
    bool suspend();
    // Lets a suspended service go on (SIGCONT); it answers what has waited.
    void resume();
    // Ends the service: its name leaves the bus.
    void stop();

private:
    bool mock(const QString& path, const QString& method, const QVariantList& arguments);
    void addSimMethods(const QString& modemPath, const QString& simPath, const QString& pin, const QString& puk);
    bool isStopped() const;
    // Runs Python code as a method of the object (self, objects, dbus,
    // args at hand) and returns its ret.
    QVariant run(const QString& path, const QString& code);

    QString m_strConnection;
    QDBusConnection m_control;
    QProcess m_process;
    bool m_bRunning = false;
    // Each modem's interfaces with their properties, as first added.
    QHash<QString, QMap<QString, QVariantMap>> m_modems;
    int m_nModems = 0;
    int m_nSims = 0;
    int m_nSms = 0;
    // Modems that have the fake's method for flapState.
    QSet<QString> m_flapping;
};

#endif
