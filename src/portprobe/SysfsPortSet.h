// The serial ports present in the system, read from <root>/sys/class/tty:
// every tty whose device is bound to a driver (USB serial and ACM ports,
// serial ports that exist), each with a friendly name such as
// "Example Modem PC UI Interface (ttyUSB2)". Virtual terminals and the
// phantom serial ports without a driver are left out.
#ifndef CANOPY_PORTPROBE_SYSFSPORTSET_H
#define CANOPY_PORTPROBE_SYSFSPORTSET_H

#include <QString>
#include <QStringList>

class SysfsPortSet {
public:
    explicit SysfsPortSet(const QString& root = QStringLiteral("/"));

    // $CANOPY_SYSFS_ROOT, or "/" when it is unset or empty.
    static QString RootFromEnvironment();

    // Lists the present ports afresh; false when the tty class cannot be read.
    bool Open();
    int Count() const;
    // The device name of port `index` ("ttyUSB2"); empty when out of range.
    QString DeviceName(int index) const;
    // The friendly name of port `index`; empty when the port is out of range
    // or has gone since Open().
    QString FriendlyName(int index) const;
    // Copies the friendly name and a terminating zero into `buffer` of
    // `bufferUnits` UTF-16 units; false when there is no name or it does not
    // fit (a name of bufferUnits units or more).
    bool GetFriendlyName(int index, char16_t* buffer, int bufferUnits) const;

private:
    QString ttyClassPath() const;

    QString m_strRoot;
    QStringList m_lstPorts;
};

#endif
