// A fake sysfs tree in a temporary folder, laid out as the kernel lays it
// out: sys/class/tty/<name> links into sys/devices, each port's "device"
// link leads to the device, bound devices have a "driver" link, and USB
// ports sit below their interface and USB device.
#ifndef CANOPY_TEST_FAKESYSFS_H
#define CANOPY_TEST_FAKESYSFS_H

#include <QString>
#include <QTemporaryDir>
#include <optional>

class FakeSysfs {
public:
    FakeSysfs();

    // The root to hand to the reader (the folder that holds "sys").
    QString root() const;
    // False when the folder or any file or link could not be made.
    bool isValid() const;

    // USB device 1-<device>; `product` nullopt leaves out the product file.
    void addUsbDevice(int device, const std::optional<QString>& product);
    // A port on interface <interfaceNumber> of USB device <device> (made
    // without a product when missing). "ttyUSB*" ports get the USB-serial
    // layout (a port device below the interface), others sit directly on the
    // interface as ACM ports do. `interfaceString` nullopt: no interface file.
    void addUsbPort(const QString& tty, int device, int interfaceNumber,
                    const std::optional<QString>& interfaceString);
    // An on-board serial port; without a driver it is a phantom port.
    void addSerialPort(const QString& tty, bool withDriver);
    // A virtual terminal: no device at all.
    void addVirtualTty(const QString& tty);
    // A port whose device link leads nowhere (unplugged while listed).
    void addVanishedPort(const QString& tty);

private:
    QString sys(const QString& relative) const;
    QString usbDeviceDir(int device) const;
    void makeDir(const QString& path);
    void writeFile(const QString& path, const QByteArray& content);
    // A relative symbolic link at `linkPath` to `target`, as sysfs has them.
    void link(const QString& linkPath, const QString& target);
    void addClassEntry(const QString& tty, const QString& ttyDir);

    QTemporaryDir m_dir;
    bool m_bOk;
};

#endif
