// A D-Bus daemon of the test's own, a stand-in for the system bus. It ends
// with this object, and also when the test process dies first: a small shell
// keeps the daemon and ends it once the test's end of its input pipe closes.
#ifndef CANOPY_TEST_PRIVATEBUS_H
#define CANOPY_TEST_PRIVATEBUS_H

#include <QProcess>
#include <QString>

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    // The bus's address; empty when it could not be started.
    QString address() const { return m_strAddress; }
    // Points DBUS_SYSTEM_BUS_ADDRESS of this process at the bus.
    void useAsSystemBus() const;

private:
    QProcess m_process;
    QString m_strAddress;
};

#endif
