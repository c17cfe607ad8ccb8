/*
 * Builds directories, small attribute files and symbolic links below a temporary folder. The add
 * methods compose absolute paths with sys() and usbDeviceDir() and pass them to makeDir(),
 * writeFile() and link(), the last two creating missing parent directories themselves. A failed
 * step returns nothing but clears m_bOk, and no later success sets it again, so a test can add
 * everything first and ask isValid() once. Each port passes through addClassEntry(), which makes
 * its tty directory before linking to it.
 */
#include "FakeSysfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

FakeSysfs::FakeSysfs()
    : m_bOk(m_dir.isValid())
{
    makeDir(sys(QStringLiteral("class/tty")));
}

QString FakeSysfs::root() const
{
    return m_dir.path();
}

bool FakeSysfs::isValid() const
{
    return m_bOk;
}

QString FakeSysfs::sys(const QString& relative) const
{
    return m_dir.path() + QStringLiteral("/sys/") + relative;
}

QString FakeSysfs::usbDeviceDir(int device) const
{
    return sys(QStringLiteral("devices/pci0000:00/0000:00:14.0/usb1/1-%1").arg(device));
}

void FakeSysfs::makeDir(const QString& path)
{
    if (!QDir().mkpath(path))
        m_bOk = false;
}

void FakeSysfs::writeFile(const QString& path, const QByteArray& content)
{
    makeDir(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too, since write() returns the number of bytes taken, or
    // -1 on error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        m_bOk = false;
}

void FakeSysfs::link(const QString& linkPath, const QString& target)
{
    const QString linkDir = QFileInfo(linkPath).absolutePath();
    makeDir(linkDir);
    // Relative to the directory that holds the link, not to the link itself: from sys/class/tty a
    // target in sys/devices becomes ../../devices/...
    const QString relative = QDir(linkDir).relativeFilePath(target);
    // symlink() does not need the target to exist, which addVanishedPort() relies on, but it fails
    // when linkPath is already there. Adding the same tty twice therefore makes the tree invalid.
    if (::symlink(QFile::encodeName(relative).constData(), QFile::encodeName(linkPath).constData()) != 0)
        m_bOk = false;
}

void FakeSysfs::addClassEntry(const QString& tty, const QString& ttyDir)
{
    makeDir(ttyDir);
    writeFile(ttyDir + QStringLiteral("/dev"), QByteArrayLiteral("188:0\n"));
    link(sys(QStringLiteral("class/tty/") + tty), ttyDir);
}

void FakeSysfs::addUsbDevice(int device, const std::optional<QString>& product)
{
    const QString dir = usbDeviceDir(device);
    writeFile(dir + QStringLiteral("/idVendor"), QByteArrayLiteral("1e0e\n"));
    writeFile(dir + QStringLiteral("/idProduct"), QByteArrayLiteral("9001\n"));
    if (product)
        writeFile(dir + QStringLiteral("/product"), product->toUtf8() + '\n');
}

void FakeSysfs::addUsbPort(const QString& tty, int device, int interfaceNumber,
                           const std::optional<QString>& interfaceString)
{
    if (!QFileInfo::exists(usbDeviceDir(device)))
        addUsbDevice(device, std::nullopt);
    const QString interfaceDir = usbDeviceDir(device) + QStringLiteral("/1-%1:1.%2").arg(device).arg(interfaceNumber);
    // Two hexadecimal digits, zero-padded: interface 2 is written as 02 and interface 10 as 0a.
    writeFile(interfaceDir + QStringLiteral("/bInterfaceNumber"),
              QByteArray::number(interfaceNumber, 16).rightJustified(2, '0') + '\n');
    if (interfaceString)
        writeFile(interfaceDir + QStringLiteral("/interface"), interfaceString->toUtf8() + '\n');

    // The directory that the tty's "device" link will lead to: the interface itself, or for ttyUSB
    // names a directory below it.
    QString portDevice = interfaceDir;
    if (tty.startsWith(QLatin1String("ttyUSB"))) {
        portDevice = interfaceDir + QLatin1Char('/') + tty;
        makeDir(sys(QStringLiteral("bus/usb-serial/drivers/option1")));
        link(portDevice + QStringLiteral("/driver"), sys(QStringLiteral("bus/usb-serial/drivers/option1")));
    } else {
        makeDir(sys(QStringLiteral("bus/usb/drivers/cdc_acm")));
        // Two ACM ports may share one interface, and linking the driver a second time would fail
        // and clear m_bOk. exists() follows the link, so the driver directory has to be made
        // first.
        if (!QFileInfo::exists(interfaceDir + QStringLiteral("/driver")))
            link(interfaceDir + QStringLiteral("/driver"), sys(QStringLiteral("bus/usb/drivers/cdc_acm")));
    }
    const QString ttyDir = portDevice + QStringLiteral("/tty/") + tty;
    addClassEntry(tty, ttyDir);
    link(ttyDir + QStringLiteral("/device"), portDevice);
}

void FakeSysfs::addSerialPort(const QString& tty, bool withDriver)
{
    // Only the last character of the name goes into the path, so ttyS1 becomes 00:01. Ports of one
    // tree need different last characters to get separate devices.
    const QString device = sys(QStringLiteral("devices/pnp0/00:0%1").arg(tty.right(1)));
    const QString ttyDir = device + QStringLiteral("/tty/") + tty;
    addClassEntry(tty, ttyDir);
    link(ttyDir + QStringLiteral("/device"), device);
    if (withDriver) {
        makeDir(sys(QStringLiteral("bus/pnp/drivers/serial")));
        link(device + QStringLiteral("/driver"), sys(QStringLiteral("bus/pnp/drivers/serial")));
    }
}

void FakeSysfs::addVirtualTty(const QString& tty)
{
    addClassEntry(tty, sys(QStringLiteral("devices/virtual/tty/") + tty));
}

void FakeSysfs::addVanishedPort(const QString& tty)
{
    const QString ttyDir = sys(QStringLiteral("devices/virtual/gone/") + tty);
    addClassEntry(tty, ttyDir);
    // Nothing creates sys/devices/gone, so this link dangles while the class entry itself still
    // resolves.
    link(ttyDir + QStringLiteral("/device"), sys(QStringLiteral("devices/gone/") + tty));
}
