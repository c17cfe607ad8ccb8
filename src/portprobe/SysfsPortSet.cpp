/*
 * Lists the ttys that are bound to a driver and builds a readable name for each from sysfs. Open
 * fills the list that the other methods index, so it has to run first; before that there are no
 * ports. Only the tty names are stored: FriendlyName follows the device link again on each call,
 * climbs to the USB interface if there is one, and puts the tty name in brackets after the
 * description.
 */
#include "SysfsPortSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// sysfs attributes are at most one page long.
const qint64 kMaxAttributeSize = 4096;

// The trimmed text of an attribute file; empty when it is missing.
QString readAttribute(const QString& dir, const QString& name)
{
    QFile file(dir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(kMaxAttributeSize)).trimmed();
}

bool hasDriver(const QString& deviceDir)
{
    return QFileInfo::exists(deviceDir + QStringLiteral("/driver"));
}

// The USB interface the device belongs to: the device itself or its nearest
// ancestor below `sysDir` that has an interface number. Empty when none.
QString findUsbInterface(const QString& deviceDir, const QString& sysDir)
{
    if (sysDir.isEmpty())
        return QString();
    QString dir = deviceDir;
    // Both paths must be canonical, as they are compared as text. The added slash ends the climb
    // at sysDir itself and keeps "/sys2" from passing as "/sys". From ".../1-2/1-2:1.3/ttyUSB2"
    // the climb stops at "1-2:1.3" when that directory holds the interface number.
    while (dir.startsWith(sysDir + QLatin1Char('/'))) {
        if (QFileInfo::exists(dir + QStringLiteral("/bInterfaceNumber")))
            return dir;
        dir = QFileInfo(dir).absolutePath();
    }
    return QString();
}

// bInterfaceNumber holds two hex digits; shown as a decimal number.
QString interfaceNumber(const QString& interfaceDir)
{
    const QString text = readAttribute(interfaceDir, QStringLiteral("bInterfaceNumber"));
    bool ok = false;
    // Base 16 turns "0a" into 10 and "03" into 3; text that is not hexadecimal is returned as
    // read.
    const int number = text.toInt(&ok, 16);
    return ok ? QString::number(number) : text;
}

// The interface string, else the device's product and the interface number.
QString usbInterfaceName(const QString& interfaceDir)
{
    const QString name = readAttribute(interfaceDir, QStringLiteral("interface"));
    if (!name.isEmpty())
        return name;
    // The product text belongs to the USB device, which is the parent directory of the interface.
    QString product = readAttribute(QFileInfo(interfaceDir).absolutePath(), QStringLiteral("product"));
    if (product.isEmpty())
        product = QStringLiteral("USB device");
    return product + QStringLiteral(" interface ") + interfaceNumber(interfaceDir);
}

}

SysfsPortSet::SysfsPortSet(const QString& root)
    : m_strRoot(root.isEmpty() ? QStringLiteral("/") : root)
{
}

QString SysfsPortSet::RootFromEnvironment()
{
    const QString root = qEnvironmentVariable("CANOPY_SYSFS_ROOT");
    return root.isEmpty() ? QStringLiteral("/") : root;
}

QString SysfsPortSet::ttyClassPath() const
{
    return QDir(m_strRoot).filePath(QStringLiteral("sys/class/tty"));
}

bool SysfsPortSet::Open()
{
    // Cleared before the checks, so a failed Open leaves no ports from an earlier one.
    m_lstPorts.clear();
    const QDir ttyClass(ttyClassPath());
    if (!ttyClass.exists() || !ttyClass.isReadable())
        return false;
    // The order is by text, not by number: ttyUSB10 comes before ttyUSB2.
    const QStringList entries = ttyClass.entryList(
        QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : entries) {
        // The canonical path is empty when the link or its target is missing, which drops ttys
        // without a device.
        const QString device = QFileInfo(ttyClass.filePath(name) + QStringLiteral("/device")).canonicalFilePath();
        if (!device.isEmpty() && hasDriver(device))
            m_lstPorts.append(name);
    }
    return true;
}

int SysfsPortSet::Count() const
{
    return m_lstPorts.size();
}

QString SysfsPortSet::DeviceName(int index) const
{
    return m_lstPorts.value(index);
}

QString SysfsPortSet::FriendlyName(int index) const
{
    const QString name = DeviceName(index);
    if (name.isEmpty())
        return QString();
    const QString device = QFileInfo(ttyClassPath() + QLatin1Char('/') + name + QStringLiteral("/device")).canonicalFilePath();
    if (device.isEmpty())
        return QString();
    const QString sysDir = QFileInfo(QDir(m_strRoot).filePath(QStringLiteral("sys"))).canonicalFilePath();
    const QString interfaceDir = findUsbInterface(device, sysDir);
    const QString description = interfaceDir.isEmpty() ? QStringLiteral("Serial port") : usbInterfaceName(interfaceDir);
    return description + QStringLiteral(" (") + name + QLatin1Char(')');
}

bool SysfsPortSet::GetFriendlyName(int index, char16_t* buffer, int bufferUnits) const
{
    const QString name = FriendlyName(index);
    // The terminating zero needs a unit too: with 512 units a name of 511 fits and one of 512
    // fails. The buffer is untouched on failure.
    if (name.isEmpty() || !buffer || name.size() >= bufferUnits)
        return false;
    const ushort* units = name.utf16();
    for (int i = 0; i < name.size(); ++i)
        buffer[i] = units[i];
    buffer[name.size()] = 0;
    return true;
}
