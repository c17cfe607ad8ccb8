/*
 * Drives a mock NetworkManager process from C++ by installing Python method bodies on its manager
 * object and then calling them over D-Bus. The constructor starts the process and adds the
 * methods; the other functions mostly send one call and unpack its reply. Devices, connections,
 * active connections and call counts live in the mock process, while this side keeps only its bus
 * connection, the process and a running flag. A device has to be added before a connection is
 * activated on it, because the activation code looks the device up by path.
 */
#include "FakeNetworkManager.h"

#include "MockProcess.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {
const char kService[] = "org.freedesktop.NetworkManager";
const char kRoot[] = "/org/freedesktop/NetworkManager";
const char kManager[] = "org.freedesktop.NetworkManager";
const char kMock[] = "org.freedesktop.DBus.Mock";
// The test's own methods on the manager object.
const char kFake[] = "test.canopy.FakeNetworkManager";
// Milliseconds one probe in activeConnections() may block before it counts as unanswered.
const int kWaitMs = 15000;

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// Python of the mock's methods. An activation is a new
// Connection.Active object in state "activating" (1); the calls are counted.
const char kCount[] = "self.calls = getattr(self, 'calls', {})\n"
                      "self.calls[%1] = self.calls.get(%1, 0) + 1\n";
// Shared tail of both activation methods: it expects conn to be set by the fragment before it and
// leaves the new path in active for the ret line after it. Numbers come from counting the objects
// already there, so the first is ActiveConnection/0 and the next ActiveConnection/1. The last line
// looks up the device from args[1], which must therefore be an object of the mock.
const char kNewActive[] =
    "n = len([k for k in objects if '/ActiveConnection/' in k])\n"
    "active = '/org/freedesktop/NetworkManager/ActiveConnection/%d' % n\n"
    "self.AddObject(active, 'org.freedesktop.NetworkManager.Connection.Active',\n"
    "               {'State': dbus.UInt32(1), 'Connection': dbus.ObjectPath(conn), 'Type': 'gsm',\n"
    "                'Devices': dbus.Array([dbus.ObjectPath(args[1])], signature='o')}, [])\n"
    "objects[args[1]].Set('org.freedesktop.NetworkManager.Device', 'ActiveConnection', dbus.ObjectPath(active))\n";
const char kActivate[] = "conn = args[0]\n";
const char kAddAndActivate[] =
    "conn = objects['/org/freedesktop/NetworkManager/Settings'].SettingsAddConnection(args[0])\n";
// The property is set before the signal goes out, so a listener that reads State when StateChanged
// arrives finds the new value.
const char kSetState[] =
    "o = objects[args[0]]\n"
    "o.Set('org.freedesktop.NetworkManager.Connection.Active', 'State', dbus.UInt32(args[1]))\n"
    "o.EmitSignal('org.freedesktop.NetworkManager.Connection.Active', 'StateChanged', 'uu',\n"
    "             [dbus.UInt32(args[1]), dbus.UInt32(args[2])])\n";
// Walks through deactivating (3) and deactivated (4) within the one call, both with reason 2, the
// user's disconnect. The object is not removed, so activeConnections() still lists it and its
// number is not given out again.
const char kDeactivate[] =
    "o = objects[args[0]]\n"
    "for state in (3, 4):\n"
    "    o.Set('org.freedesktop.NetworkManager.Connection.Active', 'State', dbus.UInt32(state))\n"
    "    o.EmitSignal('org.freedesktop.NetworkManager.Connection.Active', 'StateChanged', 'uu',\n"
    "                 [dbus.UInt32(state), dbus.UInt32(2)])\n";
// Numbered by count as active connections are: the first device is Devices/0 with Interface
// ttyUSB0. Its ActiveConnection is "/", meaning none, until an activation sets it.
const char kAddDevice[] =
    "n = len([k for k in objects if '/Devices/' in k])\n"
    "ret = dbus.ObjectPath('/org/freedesktop/NetworkManager/Devices/%d' % n)\n"
    "self.AddObject(ret, 'org.freedesktop.NetworkManager.Device',\n"
    "               {'Udi': args[0], 'DeviceType': dbus.UInt32(8), 'State': dbus.UInt32(30),\n"
    "                'Interface': 'ttyUSB%d' % n, 'IpInterface': args[1],\n"
    "                'ActiveConnection': dbus.ObjectPath('/')}, [])\n";
// Goes through the template's own SettingsAddConnection, so the new connection is kept like one a
// client added.
const char kAddConnection[] =
    "ret = dbus.ObjectPath(objects['/org/freedesktop/NetworkManager/Settings'].SettingsAddConnection(\n"
    "    {'connection': {'id': args[0], 'type': 'gsm', 'autoconnect': False}, 'gsm': {'apn': args[1]}}))\n";
// A method that has not been counted yet gives 0. The counts are found because this method and the
// counted ones sit on the same object and so share self.
const char kCalls[] = "ret = getattr(self, 'calls', {}).get(args[0], 0)\n";

// A Python string literal of plain text.
QString pythonText(const QString& value)
{
    // Backslashes are doubled first; in the other order the backslash put before a quote would be
    // doubled too and the quote would end the literal. So it's becomes 'it\'s'. Line breaks are
    // not escaped, so the value must be a single line.
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// Puts the counting lines ahead of the code, so a call counts even if the code then raises. The
// code is appended after arg() has run, which leaves its own percent signs alone.
QString counted(const char* method, const QString& code)
{
    return QString::fromLatin1(kCount).arg(pythonText(QLatin1String(method))) + code;
}

using Settings = QMap<QString, QVariantMap>;
}

// The macro has to stand outside any namespace, and the alias spares it the comma in the map's
// template arguments, which would split them in two.
Q_DECLARE_METATYPE(Settings)

FakeNetworkManager::FakeNetworkManager(const QString& busAddress)
    : m_strConnection(QStringLiteral("canopy-test-fake-nm-%1").arg(quintptr(this)))
    , m_control(QDBusConnection::connectToBus(busAddress, m_strConnection))
{
    qDBusRegisterMetaType<Settings>();
    if (!MockProcess::start(m_process, m_control, busAddress, text(kService),
                            {QStringLiteral("--template"), QStringLiteral("networkmanager")})) {
        qWarning("FakeNetworkManager: the fake service did not come up");
        return;
    }
    // Stores the settings it is handed as a new connection, then activates that one; the pair in
    // ret matches the out signature oo.
    const QString add = QString::fromLatin1(kAddAndActivate) + QString::fromLatin1(kNewActive)
        + QStringLiteral("ret = (dbus.ObjectPath(conn), dbus.ObjectPath(active))\n");
    // The same activation for a connection that already exists, so only the active path is
    // returned.
    const QString activate = QString::fromLatin1(kActivate) + QString::fromLatin1(kNewActive)
        + QStringLiteral("ret = dbus.ObjectPath(active)\n");
    // The chain stops at the first method that cannot be added, so isRunning() is true only when
    // all seven are in place.
    m_bRunning = addMethod(text(kManager), QStringLiteral("AddAndActivateConnection"), QStringLiteral("a{sa{sv}}oo"),
                           QStringLiteral("oo"), counted("AddAndActivateConnection", add))
        && addMethod(text(kManager), QStringLiteral("ActivateConnection"), QStringLiteral("ooo"), QStringLiteral("o"),
                     counted("ActivateConnection", activate))
        && addMethod(text(kManager), QStringLiteral("DeactivateConnection"), QStringLiteral("o"), QString(),
                     counted("DeactivateConnection", text(kDeactivate)))
        && addMethod(text(kFake), QStringLiteral("AddModemDevice"), QStringLiteral("ss"), QStringLiteral("o"),
                     text(kAddDevice))
        && addMethod(text(kFake), QStringLiteral("AddGsmConnection"), QStringLiteral("ss"), QStringLiteral("o"),
                     text(kAddConnection))
        && addMethod(text(kFake), QStringLiteral("SetState"), QStringLiteral("ouu"), QString(), text(kSetState))
        && addMethod(text(kFake), QStringLiteral("Calls"), QStringLiteral("s"), QStringLiteral("i"), text(kCalls));
}

FakeNetworkManager::~FakeNetworkManager()
{
    // The service is stopped first, as that still uses the connection closed on the next line.
    stop();
    // The name contains this object's address, so closing it leaves the connection of another
    // living fake alone.
    QDBusConnection::disconnectFromBus(m_strConnection);
}

bool FakeNetworkManager::mock(const QString& path, const QString& interface, const QString& method,
                              const QVariantList& arguments, QDBusMessage* reply) const
{
    return MockProcess::call(m_control, text(kService), path, interface, method, arguments, reply,
                             "FakeNetworkManager");
}

bool FakeNetworkManager::addMethod(const QString& interface, const QString& name, const QString& in,
                                   const QString& out, const QString& code)
{
    return mock(text(kRoot), text(kMock), QStringLiteral("AddMethod"), {interface, name, in, out, code});
}

// Returns an empty string if the call fails.
QString FakeNetworkManager::addModemDevice(const QString& modemPath, const QString& ipInterface)
{
    QDBusMessage reply;
    if (!mock(text(kRoot), text(kFake), QStringLiteral("AddModemDevice"), {modemPath, ipInterface}, &reply))
        return QString();
    return qvariant_cast<QDBusObjectPath>(reply.arguments().value(0)).path();
}

QString FakeNetworkManager::addGsmConnection(const QString& id, const QString& apn)
{
    QDBusMessage reply;
    if (!mock(text(kRoot), text(kFake), QStringLiteral("AddGsmConnection"), {id, apn}, &reply))
        return QString();
    return qvariant_cast<QDBusObjectPath>(reply.arguments().value(0)).path();
}

QString FakeNetworkManager::activate(const QString& connectionPath, const QString& devicePath)
{
    QDBusMessage reply;
    // D-Bus has no null object path, so "/" stands for no object. The method's signature ooo needs
    // this third argument, though the Python code reads only the first two.
    const QVariant none = QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
    if (!mock(text(kRoot), text(kManager), QStringLiteral("ActivateConnection"),
              {QVariant::fromValue(QDBusObjectPath(connectionPath)), QVariant::fromValue(QDBusObjectPath(devicePath)),
               none},
              &reply))
        return QString();
    return qvariant_cast<QDBusObjectPath>(reply.arguments().value(0)).path();
}

void FakeNetworkManager::refuseActivations(const QString& errorName, const QString& message)
{
    // Both texts are filled in by one arg() call, so a %2 inside the message is not taken for a
    // placeholder. The body only raises, so a refused activation creates no active connection.
    const QString code = QStringLiteral("raise dbus.exceptions.DBusException(%1, name=%2)\n")
                             .arg(pythonText(message), pythonText(errorName));
    addMethod(text(kManager), QStringLiteral("AddAndActivateConnection"), QStringLiteral("a{sa{sv}}oo"),
              QStringLiteral("oo"), code);
    addMethod(text(kManager), QStringLiteral("ActivateConnection"), QStringLiteral("ooo"), QStringLiteral("o"), code);
}

// Asks for ActiveConnection/0, /1 and so on until one does not answer, which works because the
// numbers have no gaps. With two made, 0 and 1 reply and 2 ends the list. A stopped or
// unresponsive service ends it the same way, so an empty list can also mean that nobody answered.
QStringList FakeNetworkManager::activeConnections() const
{
    QStringList paths;
    for (int i = 0;; ++i) {
        const QString path = QStringLiteral("%1/ActiveConnection/%2").arg(text(kRoot)).arg(i);
        QDBusMessage call = QDBusMessage::createMethodCall(text(kService), path,
                                                           QStringLiteral("org.freedesktop.DBus.Properties"),
                                                           QStringLiteral("GetAll"));
        call << QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
        if (m_control.call(call, QDBus::Block, kWaitMs).type() != QDBusMessage::ReplyMessage)
            return paths;
        paths << path;
    }
}

QString FakeNetworkManager::connectionOf(const QString& activePath) const
{
    QDBusMessage reply;
    if (!mock(activePath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
              {QStringLiteral("org.freedesktop.NetworkManager.Connection.Active"), QStringLiteral("Connection")},
              &reply))
        return QString();
    // Properties.Get wraps its value in a D-Bus variant, which has to be opened before the object
    // path inside can be read.
    return qvariant_cast<QDBusObjectPath>(reply.arguments().value(0).value<QDBusVariant>().variant()).path();
}

QMap<QString, QVariantMap> FakeNetworkManager::settingsOf(const QString& connectionPath) const
{
    QDBusMessage reply;
    if (!mock(connectionPath, QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"),
              QStringLiteral("GetSettings"), {}, &reply))
        return {};
    // The nested map arrives still marshalled, so it needs qdbus_cast with the type registered in
    // the constructor. An empty map is returned above when the call fails.
    return qdbus_cast<Settings>(reply.arguments().value(0));
}

// Gives -1 when the service cannot be asked, which differs from 0 for not called. Counts exist
// only for AddAndActivateConnection, ActivateConnection and DeactivateConnection; another name
// gives 0.
int FakeNetworkManager::calls(const QString& method) const
{
    QDBusMessage reply;
    if (!mock(text(kRoot), text(kFake), QStringLiteral("Calls"), {method}, &reply))
        return -1;
    return reply.arguments().value(0).toInt();
}

void FakeNetworkManager::setState(const QString& activePath, int state, int reason)
{
    // The casts make the numbers D-Bus type u, as the signature ouu asks; a plain int would be
    // sent as i. Deactivated with LoginFailed goes out as 4 and 10.
    mock(text(kRoot), text(kFake), QStringLiteral("SetState"),
         {QVariant::fromValue(QDBusObjectPath(activePath)), uint(state), uint(reason)});
}

// Also run by the destructor, so it runs a second time when a test has already called it.
void FakeNetworkManager::stop()
{
    MockProcess::stop(m_process, m_control, text(kService));
    m_bRunning = false;
}
