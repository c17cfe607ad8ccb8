#include "FakeModemManager.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <csignal>

namespace {
const char kService[] = "org.freedesktop.ModemManager1";
const char kRoot[] = "/org/freedesktop/ModemManager1";
const char kModem[] = "org.freedesktop.ModemManager1.Modem";
const char kModem3gpp[] = "org.freedesktop.ModemManager1.Modem.Modem3gpp";
const char kSim[] = "org.freedesktop.ModemManager1.Sim";
const char kObjectManager[] = "org.freedesktop.DBus.ObjectManager";
const char kMock[] = "org.freedesktop.DBus.Mock";
// An interface of the fake's own, for the load it makes by itself.
const char kLoad[] = "test.canopy.FakeLoad";
const char kFlapState[] = "for i in range(args[0]):\n"
                          "    self.UpdateProperties('org.freedesktop.ModemManager1.Modem',\n"
                          "                          {'State': dbus.Int32(7 if i % 2 == 0 else 8)})\n";
const int kWaitMs = 15000;

// The object manager lists the modems only, as the real one does.
const char kManagedObjects[] = "ret = {dbus.ObjectPath(k): objects[k].props for k in objects "
                               "if k.startswith('/org/freedesktop/ModemManager1/Modem/')}";

// A method of a mock object, as the mock's AddObject takes them: name, in
// and out signatures, code.
struct MockMethod {
    QString name, in, out, code;
};

QDBusArgument& operator<<(QDBusArgument& argument, const MockMethod& method)
{
    argument.beginStructure();
    argument << method.name << method.in << method.out << method.code;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MockMethod& method)
{
    argument.beginStructure();
    argument >> method.name >> method.in >> method.out >> method.code;
    argument.endStructure();
    return argument;
}

using Interfaces = QMap<QString, QVariantMap>;

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}
}

Q_DECLARE_METATYPE(MockMethod)
Q_DECLARE_METATYPE(Interfaces)

FakeModemManager::FakeModemManager(const QString& busAddress)
    : m_strConnection(QStringLiteral("canopy-test-fake-mm-%1").arg(quintptr(this)))
    , m_control(QDBusConnection::connectToBus(busAddress, m_strConnection))
{
    qDBusRegisterMetaType<MockMethod>();
    qDBusRegisterMetaType<QList<MockMethod>>();
    qDBusRegisterMetaType<Interfaces>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress);
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // Debian's python3-dbusmock belongs to Debian's own python3.
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                     QStringLiteral("--is-object-manager"), text(kService), text(kRoot), text(kService)});
    if (!m_control.isConnected() || !m_process.waitForStarted(kWaitMs) || !waitForName(true)) {
        qWarning("FakeModemManager: the fake service did not come up");
        return;
    }
    // Its own object manager would list the SIMs too.
    m_bRunning = mock(text(kRoot), QStringLiteral("AddMethod"),
                      {text(kObjectManager), QStringLiteral("GetManagedObjects"), QString(),
                       QStringLiteral("a{oa{sa{sv}}}"), text(kManagedObjects)});
}

FakeModemManager::~FakeModemManager()
{
    stop();
    QDBusConnection::disconnectFromBus(m_strConnection);
}

bool FakeModemManager::waitForName(bool present)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kWaitMs) {
        if (m_control.interface()->isServiceRegistered(text(kService)).value() == present)
            return true;
        if (m_process.state() == QProcess::NotRunning && present)
            return false;
        QThread::msleep(20);
    }
    return false;
}

bool FakeModemManager::mock(const QString& path, const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(text(kService), path, text(kMock), method);
    call.setArguments(arguments);
    const QDBusMessage reply = m_control.call(call, QDBus::Block, kWaitMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qWarning("FakeModemManager: %s on %s failed: %s", qPrintable(method), qPrintable(path),
                 qPrintable(reply.errorMessage()));
        return false;
    }
    return true;
}

QString FakeModemManager::addSim(const QString& imsi)
{
    const QString path = QStringLiteral("%1/SIM/%2").arg(text(kRoot)).arg(m_nSims++);
    const QVariantMap properties{{QStringLiteral("Imsi"), imsi},
                                 {QStringLiteral("SimIdentifier"), QStringLiteral("8949%1").arg(m_nSims)},
                                 {QStringLiteral("Active"), true}};
    mock(text(kRoot), QStringLiteral("AddObject"),
         {path, text(kSim), properties, QVariant::fromValue(QList<MockMethod>())});
    return path;
}

QString FakeModemManager::addModem(const QString& model, const QString& operatorCode, const QString& simPath,
                                   int state, bool announce)
{
    const QString path = QStringLiteral("%1/Modem/%2").arg(text(kRoot)).arg(m_nModems++);
    Interfaces interfaces;
    interfaces[text(kModem)] = {{QStringLiteral("Model"), model},
                                {QStringLiteral("Manufacturer"), QStringLiteral("Canopy Test")},
                                {QStringLiteral("State"), state},
                                {QStringLiteral("Sim"), QVariant::fromValue(QDBusObjectPath(
                                                            simPath.isEmpty() ? QStringLiteral("/") : simPath))}};
    interfaces[text(kModem3gpp)] = {{QStringLiteral("OperatorCode"), operatorCode},
                                    {QStringLiteral("Imei"), QStringLiteral("356938035643809")}};
    mock(text(kRoot), QStringLiteral("AddObject"),
         {path, text(kModem), interfaces[text(kModem)], QVariant::fromValue(QList<MockMethod>())});
    mock(path, QStringLiteral("AddProperties"), {text(kModem3gpp), interfaces[text(kModem3gpp)]});
    m_modems.insert(path, interfaces);
    if (announce)
        this->announce(path);
    return path;
}

void FakeModemManager::announce(const QString& path)
{
    mock(text(kRoot), QStringLiteral("EmitSignal"),
         {text(kObjectManager), QStringLiteral("InterfacesAdded"), QStringLiteral("oa{sa{sv}}"),
          QVariantList{QVariant::fromValue(QDBusObjectPath(path)), QVariant::fromValue(m_modems.value(path))}});
}

void FakeModemManager::removeModem(const QString& path)
{
    mock(text(kRoot), QStringLiteral("EmitSignal"),
         {text(kObjectManager), QStringLiteral("InterfacesRemoved"), QStringLiteral("oas"),
          QVariantList{QVariant::fromValue(QDBusObjectPath(path)), QStringList(m_modems.value(path).keys())}});
    mock(text(kRoot), QStringLiteral("RemoveObject"), {path});
    m_modems.remove(path);
}

// Properties.Set of the mock object signals the change as the service would.
void FakeModemManager::setProperty(const QString& path, const QString& interface, const QString& name,
                                   const QVariant& value)
{
    QDBusMessage call = QDBusMessage::createMethodCall(text(kService), path,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Set"));
    call << interface << name << QVariant::fromValue(QDBusVariant(value));
    const QDBusMessage reply = m_control.call(call, QDBus::Block, kWaitMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning("FakeModemManager: setting %s on %s failed: %s", qPrintable(name), qPrintable(path),
                 qPrintable(reply.errorMessage()));
}

bool FakeModemManager::suspend()
{
    if (m_process.state() != QProcess::Running || ::kill(pid_t(m_process.processId()), SIGSTOP) != 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    while (!isStopped()) {
        if (timer.elapsed() > kWaitMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

void FakeModemManager::resume()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGCONT);
}

// The state letter of /proc/<pid>/stat, after the command name in brackets:
// T for a stopped process.
bool FakeModemManager::isStopped() const
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int end = line.lastIndexOf(')');
    return end >= 0 && line.mid(end + 1).trimmed().startsWith('T');
}

void FakeModemManager::flapState(const QString& path, int times)
{
    if (!m_flapping.contains(path)) {
        if (!mock(path, QStringLiteral("AddMethod"),
                  {text(kLoad), QStringLiteral("FlapState"), QStringLiteral("i"), QString(), text(kFlapState)}))
            return;
        m_flapping.insert(path);
    }
    QDBusMessage call = QDBusMessage::createMethodCall(text(kService), path, text(kLoad), QStringLiteral("FlapState"));
    call << times;
    const QDBusMessage reply = m_control.call(call, QDBus::Block, kWaitMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning("FakeModemManager: flapping the state of %s failed: %s", qPrintable(path),
                 qPrintable(reply.errorMessage()));
}

// A suspended service is let go on first, so that it can end.
void FakeModemManager::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    resume();
    m_process.terminate();
    if (!m_process.waitForFinished(kWaitMs)) {
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }
    waitForName(false);
    m_bRunning = false;
}
