// Devices from ModemManager on the system bus: the modems its object manager
// lists, each one's model, state, 3GPP operator code and the IMSI of its SIM
// (reached through the modem's Sim property). Modems that arrive, go away or
// change are reported to the sink with the event to raise: a change of the
// model, state, network code or SIM is a device change, one of the other
// facts (ModemFacts) a status change. Only properties are read; the one
// call that changes a modem is the SIM's unlock, when asked for. A property
// of another D-Bus type than ModemManager's own is passed over with a
// warning.
//
// Lives on the SDK's event thread, where its D-Bus connection (a private one
// of its own name) is made and used.
#ifndef CANOPY_SDK_MODEMMANAGERSOURCE_H
#define CANOPY_SDK_MODEMMANAGERSOURCE_H

#include "ModemFacts.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

class QDBusArgument;
class QDBusMessage;
class QDBusPendingCallWatcher;

namespace sdk {

// One modem as ModemManager reports it.
struct Modem {
    QString path;          // the modem's object path
    QString model;         // the Model property, trimmed
    QString operatorCode;  // MCC and MNC of the network it is registered with, or empty
    int state = 0;         // the State property
    QString simPath;       // the Sim property; empty for none
    QString imsi;          // the SIM's IMSI, empty until known
    ModemFacts facts;
};

class ModemManagerSource : public QObject {
    Q_OBJECT

public:
    // Called with every modem present, in the order they arrived, and the
    // event (source, code) the change stands for.
    using Sink = std::function<void(const std::vector<Modem>& modems, int source, int code)>;

    explicit ModemManagerSource(Sink sink);
    ~ModemManagerSource() override;

    // Whether the system bus could be reached.
    bool isConnected() const;
    // Whether the service runs on the system bus or can be started there.
    bool isServicePresent() const;
    // Reads the modems (unless already known) and then reports them on the
    // DevInit source: detected with at least one modem, else no valid
    // device. done runs after the report. A service that does not list its
    // modems in time is reported with the modems known so far and asked
    // again; the modems of its late answer arrive on the DevMgr source.
    void detect(std::function<void()> done);
    // Sends the codes to the SIM of the first modem that has one ("SendPin"
    // with the PIN, "SendPuk" with the PUK and the new PIN; SimUnlock),
    // then reads that modem's lock and tries left again, so they are
    // current once this returns. The codes are overwritten. DVKT_ERR_NOT_FOUND
    // when no modem has a SIM.
    long unlock(const char* method, QStringList& codes);

private slots:
    void onInterfacesAdded(const QDBusMessage& message);
    void onInterfacesRemoved(const QDBusMessage& message);
    void onPropertiesChanged(const QDBusMessage& message);
    void onServiceRegistered();
    void onServiceUnregistered();

private:
    void subscribe();
    void readModems();
    void onModemsRead(QDBusPendingCallWatcher* watcher, unsigned generation);
    void takeList(const QDBusArgument& objects);
    void askAgain();
    void finishReading();
    void finishDetections();
    void readSim(const QString& modemPath, const QString& simPath);
    // Applies the modem's interfaces and, when announce is set, reports it as
    // arrived or changed.
    void takeModem(const QString& path, const QMap<QString, QVariantMap>& interfaces, bool announce);
    // Applies a{sa{sv}} (interface -> properties) to the modem at path,
    // adding it when it is new; true when anything the SDK reports changed.
    bool applyInterfaces(const QString& path, const QMap<QString, QVariantMap>& interfaces, bool* added);
    // What the properties changed: DeviceChange, StatusChange, both or neither.
    int applyModemProperties(Modem& modem, const QString& interface, const QVariantMap& properties);
    bool applyDeviceProperties(Modem& modem, const QVariantMap& properties);
    void rereadModem(const QString& path);
    void setSim(Modem& modem, const QString& simPath);
    Modem* find(const QString& path);
    Modem* findBySim(const QString& simPath);
    void report(int source, int code);

    Sink m_sink;
    QString m_strConnection;
    QDBusConnection m_bus;
    std::vector<Modem> m_modems;
    bool m_bKnown = false;     // the modems have been read since the service appeared
    bool m_bReading = false;   // a read of the modems is under way
    int m_nListWaitMs;         // how long the next read of the modems waits for the answer
    unsigned m_nGeneration = 0;  // replies of an earlier service run are dropped
    std::vector<std::function<void()>> m_pendingDetections;
};

}

#endif
