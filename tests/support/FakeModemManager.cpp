/*
 * Plays ModemManager on a message bus for tests. A separate mock process holds the modems, SIMs
 * and messages, and the methods here shape it with blocking D-Bus calls over a connection of their
 * own. Objects come from addSim and addModem, while unlocking, SMS and USSD are Python snippets
 * attached to the mock objects, which also hold their state. run() executes further snippets and
 * brings their results back. On this side there are mainly path counters and the interfaces a
 * modem was added with. enableMessaging and enableUssd have to run before the methods that work on
 * messages or USSD replies.
 */
#include "FakeModemManager.h"

#include "MockProcess.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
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
// Even rounds set 7 and odd ones 8, so 3 rounds give 7, 8, 7. Neighbouring rounds differ, which
// makes each one a real change of the property.
const char kFlapState[] = "for i in range(args[0]):\n"
                          "    self.UpdateProperties('org.freedesktop.ModemManager1.Modem',\n"
                          "                          {'State': dbus.Int32(7 if i % 2 == 0 else 8)})\n";
// Upper limit for one blocking D-Bus call, and for the wait in suspend() until the process has
// stopped.
const int kWaitMs = 15000;

// Messaging and USSD as ModemManager's, in Python on the fake's objects.
const char kMessagingSetup[] =
    "mi = 'org.freedesktop.ModemManager1.Modem.Messaging'\n"
    "self.AddProperties(mi, {'Messages': dbus.Array([], signature='o'),\n"
    "                        'SupportedStorages': dbus.Array([dbus.UInt32(2)], signature='u'),\n"
    "                        'DefaultStorage': dbus.UInt32(2)})\n"
    "self.sent = []\n"
    "self.nsms = 0\n";
// The message's Send: %1 is the modem's path.
const char kSmsSend[] =
    "si = 'org.freedesktop.ModemManager1.Sms'\n"
    "m = objects['%1']\n"
    "m.sent.append([str(self.Get(si, 'Number')), str(self.Get(si, 'Text'))])\n"
    "self.Set(si, 'State', dbus.UInt32(5))\n";
const char kMessagingList[] = "ret = self.Get('org.freedesktop.ModemManager1.Modem.Messaging', 'Messages')\n";
// Create leaves the message in state 1; only its Send moves it to 5 and records it in the modem's
// sent list. The w in the path keeps these messages apart from those of addSms, whose paths end in
// a plain number, and the part from id(self) tells the modems apart. Added carries False here and
// True in addSms, because this message was not received from the network.
const char kMessagingCreate[] =
    "mi = 'org.freedesktop.ModemManager1.Modem.Messaging'\n"
    "si = 'org.freedesktop.ModemManager1.Sms'\n"
    "self.nsms += 1\n"
    "p = '/org/freedesktop/ModemManager1/SMS/w%d_%d' % (id(self) % 100000, self.nsms)\n"
    "props = {'Number': dbus.String(args[0].get('number', '')), 'Text': dbus.String(args[0].get('text', '')),\n"
    "         'State': dbus.UInt32(1), 'Timestamp': dbus.String(''), 'PduType': dbus.UInt32(2),\n"
    "         'Storage': dbus.UInt32(2)}\n"
    "self.AddObject(p, si, props, [('Send', '', '', self.sendcode)])\n"
    "self.Set(mi, 'Messages', dbus.Array(list(self.Get(mi, 'Messages')) + [dbus.ObjectPath(p)], signature='o'))\n"
    "self.EmitSignal(mi, 'Added', 'ob', [dbus.ObjectPath(p), False])\n"
    "ret = dbus.ObjectPath(p)\n";
// An unknown path is refused before anything changes. Otherwise the message leaves the Messages
// list before its object goes and before Deleted is sent, so a client that reads the list on the
// signal no longer finds it.
const char kMessagingDelete[] =
    "mi = 'org.freedesktop.ModemManager1.Modem.Messaging'\n"
    "if args[0] not in self.Get(mi, 'Messages'):\n"
    "    raise dbus.exceptions.DBusException('no such message', name='org.freedesktop.ModemManager1.Error.Core.NotFound')\n"
    "keep = []\n"
    "for x in self.Get(mi, 'Messages'):\n"
    "    if x != args[0]:\n"
    "        keep.append(x)\n"
    "self.Set(mi, 'Messages', dbus.Array(keep, signature='o'))\n"
    "self.RemoveObject(args[0])\n"
    "self.EmitSignal(mi, 'Deleted', 'o', [args[0]])\n";
// ussd maps a request to a tuple: the reply, whether the network then waits for an answer, and an
// error name that is empty on success. ussdlog keeps the calls in their order for ussdRequests().
const char kUssdSetup[] =
    "self.AddProperties('org.freedesktop.ModemManager1.Modem.Modem3gpp.Ussd',\n"
    "                   {'State': dbus.UInt32(1), 'NetworkNotification': dbus.String(''),\n"
    "                    'NetworkRequest': dbus.String('')})\n"
    "self.ussd = {}\n"
    "self.ussdlog = []\n";
// Initiate and Respond: %1 is the method's name.
const char kUssdRequest[] =
    "ui = 'org.freedesktop.ModemManager1.Modem.Modem3gpp.Ussd'\n"
    "self.ussdlog.append('%1:' + args[0])\n"
    "r = self.ussd.get(args[0], ('', False, 'org.freedesktop.ModemManager1.Error.MobileEquipment.NetworkTimeout'))\n"
    "if r[2]:\n"
    "    self.Set(ui, 'State', dbus.UInt32(1))\n"
    "    raise dbus.exceptions.DBusException('refused', name=r[2])\n"
    "self.Set(ui, 'State', dbus.UInt32(3 if r[1] else 1))\n"
    "ret = dbus.String(r[0])\n";
// Logged without a colon, unlike Initiate and Respond, whose entries carry the request after one.
const char kUssdCancel[] =
    "self.ussdlog.append('Cancel')\n"
    "self.Set('org.freedesktop.ModemManager1.Modem.Modem3gpp.Ussd', 'State', dbus.UInt32(1))\n";

// The SIM's unlock methods, as ModemManager's: %1 is the modem's path; the
// SIM's codes are attributes of its mock object (pin, puk). The body sets
// the tries left (r), the new lock and the error to answer with, if any.
const char kUnlockPrelude[] =
    "m = objects['%1']\n"
    "mi = 'org.freedesktop.ModemManager1.Modem'\n"
    "E = 'org.freedesktop.ModemManager1.Error.MobileEquipment.'\n"
    "r = dict(m.Get(mi, 'UnlockRetries'))\n"
    "lock = int(m.Get(mi, 'UnlockRequired'))\n"
    "newlock = lock\n"
    "err = None\n";
// The tries and the lock are written before the error is raised, so a wrong code still counts. The
// refusals at the start of SendPin and SendPuk raise earlier and leave both properties as they
// were.
const char kUnlockPostlude[] =
    "m.Set(mi, 'UnlockRetries', dbus.Dictionary(r, signature='uu'))\n"
    "m.Set(mi, 'UnlockRequired', dbus.UInt32(newlock))\n"
    "if err:\n"
    "    raise dbus.exceptions.DBusException('wrong code', name=E + err)\n";
// Works only while the lock is 2. With 3 tries left a wrong PIN leaves 2, keeps the lock at 2 and
// answers IncorrectPassword; with 1 left it leaves 0, turns the lock to 4 and answers SimPuk. The
// right PIN restores 3 tries and sets the lock to 1.
const char kSendPin[] =
    "if lock != 2:\n"
    "    raise dbus.exceptions.DBusException('no PIN asked for', name=E + 'Unknown')\n"
    "if args[0] == self.pin:\n"
    "    r[2] = dbus.UInt32(3)\n"
    "    newlock = 1\n"
    "else:\n"
    "    left = int(r.get(2, 3)) - 1\n"
    "    r[2] = dbus.UInt32(left)\n"
    "    newlock = 2 if left > 0 else 4\n"
    "    err = 'IncorrectPassword' if left > 0 else 'SimPuk'\n";
// Works only while the lock is 4. The right PUK stores the second argument as the new PIN,
// restores 3 and 10 tries and sets the lock to 1. A wrong one takes 10 tries down to 9 and stops
// at 0; the lock stays at 4, since newlock starts out as the present lock.
const char kSendPuk[] =
    "if lock != 4:\n"
    "    raise dbus.exceptions.DBusException('no PUK asked for', name=E + 'Unknown')\n"
    "if args[0] == self.puk:\n"
    "    self.pin = args[1]\n"
    "    r[2] = dbus.UInt32(3)\n"
    "    r[4] = dbus.UInt32(10)\n"
    "    newlock = 1\n"
    "else:\n"
    "    r[4] = dbus.UInt32(max(int(r.get(4, 10)) - 1, 0))\n"
    "    err = 'IncorrectPassword'\n";

// The object manager lists the modems only, as the real one does.
const char kManagedObjects[] = "ret = {dbus.ObjectPath(k): objects[k].props for k in objects "
                               "if k.startswith('/org/freedesktop/ModemManager1/Modem/')}";

// A method of a mock object, as the mock's AddObject takes them: name, in
// and out signatures, code.
struct MockMethod {
    QString name, in, out, code;
};

// Gives the D-Bus structure (ssss). AddObject reads the members by position, so their order here
// is part of the call.
QDBusArgument& operator<<(QDBusArgument& argument, const MockMethod& method)
{
    argument.beginStructure();
    argument << method.name << method.in << method.out << method.code;
    argument.endStructure();
    return argument;
}

// Qt needs the reading operator as well to register the type; it has to take the members in the
// order they are written.
const QDBusArgument& operator>>(const QDBusArgument& argument, MockMethod& method)
{
    argument.beginStructure();
    argument >> method.name >> method.in >> method.out >> method.code;
    argument.endStructure();
    return argument;
}

using Interfaces = QMap<QString, QVariantMap>;
using Retries = QMap<uint, uint>;

// SignalQuality's (ub).
struct SignalQuality {
    uint percent = 0;
    bool recent = false;
};

// The order gives the signature (ub); swapping the two would change the type of the property on
// the bus.
QDBusArgument& operator<<(QDBusArgument& argument, const SignalQuality& quality)
{
    argument.beginStructure();
    argument << quality.percent << quality.recent;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SignalQuality& quality)
{
    argument.beginStructure();
    argument >> quality.percent >> quality.recent;
    argument.endStructure();
    return argument;
}

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// A text as a Python string literal.
QString python(const QString& text)
{
    // Every character is escaped, so quotes, backslashes and line breaks need no special case: A
    // becomes \U00000041. A percent sign becomes \U00000025, so text passed through here cannot be
    // mistaken for a placeholder by a later arg() on the same snippet.
    QString out = QStringLiteral("'");
    // UCS-4 gives one value per character; in UTF-16 a character beyond U+FFFF would come out as
    // two surrogate escapes.
    for (const uint c : text.toUcs4())
        out += QStringLiteral("\\U%1").arg(c, 8, 16, QLatin1Char('0'));
    return out + QLatin1Char('\'');
}
}

// The macro has to stand outside the unnamed namespace, and before the first QVariant::fromValue
// of these types. Interfaces goes in by its alias because the comma in QMap<QString, QVariantMap>
// would split the macro's argument.
Q_DECLARE_METATYPE(MockMethod)
Q_DECLARE_METATYPE(Interfaces)
Q_DECLARE_METATYPE(SignalQuality)

const char FakeModemManager::kManufacturer[] = "Canopy Test";
const char FakeModemManager::kRevision[] = "11.617.01.00.00";
const char FakeModemManager::kImei[] = "356938035643809";
const char FakeModemManager::kOwnNumber[] = "+491701234567";
const char FakeModemManager::kOperatorName[] = "Canopy Net";

// The address of the object in the connection name gives each living fake its own connection, even
// with several in one process. m_control is built from m_strConnection, so that member has to be
// declared before it.
FakeModemManager::FakeModemManager(const QString& busAddress)
    : m_strConnection(QStringLiteral("canopy-test-fake-mm-%1").arg(quintptr(this)))
    , m_control(QDBusConnection::connectToBus(busAddress, m_strConnection))
{
    // Qt can only marshal its custom types once they are registered, so this comes before the
    // first call that carries one. The list of methods and the element type are registered
    // separately.
    qDBusRegisterMetaType<MockMethod>();
    qDBusRegisterMetaType<QList<MockMethod>>();
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<SignalQuality>();
    qDBusRegisterMetaType<Retries>();
    if (!MockProcess::start(m_process, m_control, busAddress, text(kService),
                            {QStringLiteral("--is-object-manager"), text(kService), text(kRoot), text(kService)})) {
        // m_bRunning is set only further down, when the service is up and has also accepted its
        // own GetManagedObjects.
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
    // Stopping still uses m_control, so the connection is dropped afterwards.
    stop();
    QDBusConnection::disconnectFromBus(m_strConnection);
}

// Calls a method of the mock's control interface on the object at path; each list element becomes
// one D-Bus argument. An error reply, a timeout included, gives a warning and false. Most callers
// here go on regardless, so a failed set-up shows up in the log first.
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
    // The counter has moved on by the time the identifier is built: the SIM at .../SIM/0 gets
    // 89491.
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
    // The number counts up and is not taken back by removeModem, so a path stands for one modem as
    // long as the fake lives.
    const QString path = QStringLiteral("%1/Modem/%2").arg(text(kRoot)).arg(m_nModems++);
    Interfaces interfaces;
    // The C++ types decide the D-Bus types: the uint casts give u, while state stays a signed i. A
    // modem without a SIM gets the path /, since an object path may not be empty.
    interfaces[text(kModem)] = {{QStringLiteral("Model"), model},
                                {QStringLiteral("Manufacturer"), text(kManufacturer)},
                                {QStringLiteral("Revision"), text(kRevision)},
                                {QStringLiteral("EquipmentIdentifier"), text(kImei)},
                                {QStringLiteral("OwnNumbers"), QStringList{text(kOwnNumber)}},
                                {QStringLiteral("SignalQuality"), QVariant::fromValue(SignalQuality{uint(kSignal), true})},
                                {QStringLiteral("AccessTechnologies"), uint(TechLte)},
                                {QStringLiteral("UnlockRequired"), uint(LockNone)},
                                {QStringLiteral("UnlockRetries"), QVariant::fromValue(Retries{{uint(LockSimPin), 3u},
                                                                                              {uint(LockSimPuk), 10u}})},
                                {QStringLiteral("State"), state},
                                {QStringLiteral("Sim"), QVariant::fromValue(QDBusObjectPath(
                                                            simPath.isEmpty() ? QStringLiteral("/") : simPath))}};
    interfaces[text(kModem3gpp)] = {{QStringLiteral("OperatorCode"), operatorCode},
                                    {QStringLiteral("Imei"), text(kImei)},
                                    {QStringLiteral("RegistrationState"), uint(RegHome)},
                                    {QStringLiteral("OperatorName"), text(kOperatorName)}};
    // AddObject takes a single interface, so the 3GPP properties follow in a second call. The
    // modem is announced only after both, when it is complete.
    mock(text(kRoot), QStringLiteral("AddObject"),
         {path, text(kModem), interfaces[text(kModem)], QVariant::fromValue(QList<MockMethod>())});
    mock(path, QStringLiteral("AddProperties"), {text(kModem3gpp), interfaces[text(kModem3gpp)]});
    // Kept for announce() and removeModem(), which need the interfaces of the modem for their
    // signals.
    m_modems.insert(path, interfaces);
    // The parameter hides the method of the same name, hence the this->.
    if (announce)
        this->announce(path);
    return path;
}

// Sends InterfacesAdded for a modem that addModem created, possibly quietly. The properties in the
// signal are those given at creation; values set later through setProperty are found on the object
// itself.
void FakeModemManager::announce(const QString& path)
{
    mock(text(kRoot), QStringLiteral("EmitSignal"),
         {text(kObjectManager), QStringLiteral("InterfacesAdded"), QStringLiteral("oa{sa{sv}}"),
          QVariantList{QVariant::fromValue(QDBusObjectPath(path)), QVariant::fromValue(m_modems.value(path))}});
}

void FakeModemManager::removeModem(const QString& path)
{
    // The interface names come from m_modems, so the entry may go only after the signal is built.
    // The signal is sent while the object still exists.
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
    // Set takes its value as a variant; without the QDBusVariant it would travel as its bare type
    // and not match the signature ssv. The type inside still has to be that of the property, such
    // as uint for u.
    call << interface << name << QVariant::fromValue(QDBusVariant(value));
    const QDBusMessage reply = m_control.call(call, QDBus::Block, kWaitMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning("FakeModemManager: setting %s on %s failed: %s", qPrintable(name), qPrintable(path),
                 qPrintable(reply.errorMessage()));
}

void FakeModemManager::setSignal(const QString& path, uint percent)
{
    setProperty(path, text(kModem), QStringLiteral("SignalQuality"), QVariant::fromValue(SignalQuality{percent, true}));
}

void FakeModemManager::lockSim(const QString& modemPath, const QString& simPath, const QString& pin,
                               const QString& puk, int lock, int pinTries, int pukTries)
{
    // The methods and codes come first and the lock last, so a client that reacts to
    // UnlockRequired can unlock at once and already reads the right number of tries.
    addSimMethods(modemPath, simPath, pin, puk);
    const Retries retries{{uint(LockSimPin), uint(pinTries)}, {uint(LockSimPuk), uint(pukTries)}};
    setProperty(modemPath, text(kModem), QStringLiteral("UnlockRetries"), QVariant::fromValue(retries));
    setProperty(modemPath, text(kModem), QStringLiteral("UnlockRequired"), uint(lock));
}

// The codes are set as attributes of the SIM's mock object by a method of
// its own, run once.
void FakeModemManager::addSimMethods(const QString& modemPath, const QString& simPath, const QString& pin,
                                     const QString& puk)
{
    // The codes live on the SIM, but the tries and the lock are properties of its modem, so the
    // path of the modem is built into both methods.
    const QString prelude = QString::fromLatin1(kUnlockPrelude).arg(modemPath);
    mock(simPath, QStringLiteral("AddMethod"),
         {text(kSim), QStringLiteral("SendPin"), QStringLiteral("s"), QString(), prelude + text(kSendPin) + text(kUnlockPostlude)});
    mock(simPath, QStringLiteral("AddMethod"),
         {text(kSim), QStringLiteral("SendPuk"), QStringLiteral("ss"), QString(), prelude + text(kSendPuk) + text(kUnlockPostlude)});
    mock(simPath, QStringLiteral("AddMethod"),
         {text(kLoad), QStringLiteral("SetCodes"), QString(), QString(),
          QStringLiteral("self.pin = '%1'\nself.puk = '%2'\n").arg(pin, puk)});
    // AddMethod only stores the code; this call runs it, with the SIM's object as self, where
    // SendPin and SendPuk look for pin and puk.
    QDBusMessage call = QDBusMessage::createMethodCall(text(kService), simPath, text(kLoad), QStringLiteral("SetCodes"));
    const QDBusMessage reply = m_control.call(call, QDBus::Block, kWaitMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning("FakeModemManager: the SIM's codes were not set: %s", qPrintable(reply.errorMessage()));
}

// Freezes the service so that it keeps its name on the bus but answers nothing. kill() only sends
// the signal, so the method polls every 5 ms until the process is really stopped. Gives false if
// the process is not running, the signal cannot be sent or the time runs out.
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
    // QProcess still reports a stopped process as Running, so this check lets a suspended one
    // through. SIGCONT changes nothing for a process that is not stopped.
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
    // The command name may itself contain brackets, so the last one counts. From "12 (a) b) T 1"
    // the rest is "T 1", which begins with the state.
    const int end = line.lastIndexOf(')');
    return end >= 0 && line.mid(end + 1).trimmed().startsWith('T');
}

void FakeModemManager::flapState(const QString& path, int times)
{
    // The method is added once per modem and remembered only on success, so after a failure the
    // next call tries again.
    if (!m_flapping.contains(path)) {
        if (!mock(path, QStringLiteral("AddMethod"),
                  {text(kLoad), QStringLiteral("FlapState"), QStringLiteral("i"), QString(), text(kFlapState)}))
            return;
        m_flapping.insert(path);
    }
    QDBusMessage call = QDBusMessage::createMethodCall(text(kService), path, text(kLoad), QStringLiteral("FlapState"));
    call << times;
    // The reply comes after the last round, so all the changes have been made by the time this
    // returns. With times at 0 there are none.
    const QDBusMessage reply = m_control.call(call, QDBus::Block, kWaitMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning("FakeModemManager: flapping the state of %s failed: %s", qPrintable(path),
                 qPrintable(reply.errorMessage()));
}

// A suspended service is let go on first, so that it can end.
void FakeModemManager::stop()
{
    // Makes a second stop harmless, such as the one from the destructor after a test has stopped
    // the service itself.
    if (m_process.state() == QProcess::NotRunning)
        return;
    resume();
    MockProcess::stop(m_process, m_control, text(kService));
    m_bRunning = false;
}

// Runs Python with the object at path as self and gives back what the code leaves in ret. The code
// replaces the method Run of that object each time. An invalid QVariant means that adding or
// running it failed, for instance because the code raised an exception.
QVariant FakeModemManager::run(const QString& path, const QString& code)
{
    // Run is declared to return a variant, so code that sets no ret answers with an empty string.
    if (!mock(path, QStringLiteral("AddMethod"), {text(kLoad), QStringLiteral("Run"), QString(), QStringLiteral("v"),
                                                   code + QStringLiteral("\nret = locals().get('ret', '')\n")}))
        return QVariant();
    const QDBusMessage call = QDBusMessage::createMethodCall(text(kService), path, text(kLoad), QStringLiteral("Run"));
    const QDBusMessage reply = m_control.call(call, QDBus::Block, kWaitMs);
    if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty()) {
        qWarning("FakeModemManager: running code on %s failed: %s", qPrintable(path), qPrintable(reply.errorMessage()));
        return QVariant();
    }
    // The value arrives wrapped in a QDBusVariant. An array of strings that is still marshalled is
    // turned into a QStringList; other types are passed on as they are, so snippets that return
    // lists build them with signature s.
    QVariant value = reply.arguments().at(0);
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.userType() == qMetaTypeId<QDBusArgument>()
        && value.value<QDBusArgument>().currentSignature() == QLatin1String("as"))
        return qdbus_cast<QStringList>(value.value<QDBusArgument>());
    return value;
}

void FakeModemManager::enableMessaging(const QString& modemPath)
{
    const QString messaging = QStringLiteral("org.freedesktop.ModemManager1.Modem.Messaging");
    // The code for Send is itself a string inside Python code, with quotes and line breaks of its
    // own, so python() turns it into a literal. It is kept as sendcode on the modem, where Create
    // and addSms pick it up for each new message.
    run(modemPath, text(kMessagingSetup) + QStringLiteral("self.sendcode = %1\n")
                       .arg(python(QString::fromLatin1(kSmsSend).arg(modemPath))));
    mock(modemPath, QStringLiteral("AddMethod"), {messaging, QStringLiteral("List"), QString(), QStringLiteral("ao"),
                                                  text(kMessagingList)});
    mock(modemPath, QStringLiteral("AddMethod"), {messaging, QStringLiteral("Create"), QStringLiteral("a{sv}"),
                                                  QStringLiteral("o"), text(kMessagingCreate)});
    mock(modemPath, QStringLiteral("AddMethod"), {messaging, QStringLiteral("Delete"), QStringLiteral("o"), QString(),
                                                  text(kMessagingDelete)});
}

// Puts a message on the modem as if it had come from the network. It needs enableMessaging first,
// for the Messages property and sendcode. Without announce the message is in the list but no Added
// signal is sent, like one stored before the client started.
QString FakeModemManager::addSms(const QString& modemPath, const QString& number, const QString& body,
                                 const QString& timestamp, int state, bool announce)
{
    const QString path = QStringLiteral("%1/SMS/%2").arg(text(kRoot)).arg(m_nSms++);
    // The snippet runs on the modem's object. The texts enter as literals from python(), so a body
    // such as "50 %5" keeps its %5 when the state is filled in afterwards.
    const QString code = QStringLiteral(
        "mi = 'org.freedesktop.ModemManager1.Modem.Messaging'\n"
        "p = dbus.ObjectPath(%1)\n"
        "props = {'Number': dbus.String(%2), 'Text': dbus.String(%3), 'Timestamp': dbus.String(%4),\n"
        "         'State': dbus.UInt32(%5), 'PduType': dbus.UInt32(1), 'Storage': dbus.UInt32(2)}\n"
        "self.AddObject(p, 'org.freedesktop.ModemManager1.Sms', props, [('Send', '', '', self.sendcode)])\n"
        "self.Set(mi, 'Messages', dbus.Array(list(self.Get(mi, 'Messages')) + [p], signature='o'))\n"
        "if %6:\n"
        "    self.EmitSignal(mi, 'Added', 'ob', [p, True])\n")
        .arg(python(path), python(number), python(body), python(timestamp))
        .arg(state)
        .arg(announce ? QStringLiteral("True") : QStringLiteral("False"));
    run(modemPath, code);
    return path;
}

QList<QStringList> FakeModemManager::sentMessages(const QString& modemPath)
{
    QList<QStringList> sent;
    // run() unpacks a flat list of strings, so number and text travel as one string: "123\nhi"
    // becomes the entry 123, hi. The signature is spelled out because dbus-python cannot guess one
    // for an empty list.
    const QVariant value = run(modemPath, QStringLiteral("ret = dbus.Array(['\\n'.join(x) for x in self.sent], signature='s')"));
    for (const QString& entry : value.toStringList())
        sent.append(entry.split(QLatin1Char('\n')));
    return sent;
}

QStringList FakeModemManager::messagePaths(const QString& modemPath)
{
    // The object paths are turned into plain strings, because run() unpacks an array of strings
    // and not one of paths. A failed run gives an empty list, the same as a modem without
    // messages.
    return run(modemPath, QStringLiteral("ret = dbus.Array([str(x) for x in self.Get("
                                         "'org.freedesktop.ModemManager1.Modem.Messaging', 'Messages')], signature='s')"))
        .toStringList();
}

void FakeModemManager::enableUssd(const QString& modemPath)
{
    const QString ussd = QStringLiteral("org.freedesktop.ModemManager1.Modem.Modem3gpp.Ussd");
    run(modemPath, text(kUssdSetup));
    // Both methods share one body and one table of replies, so a request gets the same answer
    // through either. The method name goes into the log, as in "Initiate:*100#".
    for (const char* method : {"Initiate", "Respond"})
        mock(modemPath, QStringLiteral("AddMethod"), {ussd, QLatin1String(method), QStringLiteral("s"), QStringLiteral("s"),
                                                      QString::fromLatin1(kUssdRequest).arg(QLatin1String(method))});
    mock(modemPath, QStringLiteral("AddMethod"), {ussd, QStringLiteral("Cancel"), QString(), QString(), text(kUssdCancel)});
}

void FakeModemManager::addUssdReply(const QString& modemPath, const QString& request, const QString& reply, bool asks)
{
    // A later entry for the same request replaces the earlier one. With asks the state becomes 3
    // after the reply, otherwise 1. Requests without an entry are refused with NetworkTimeout.
    run(modemPath, QStringLiteral("self.ussd[%1] = (%2, %3, '')")
                       .arg(python(request), python(reply), asks ? QStringLiteral("True") : QStringLiteral("False")));
}

void FakeModemManager::addUssdError(const QString& modemPath, const QString& request, const QString& errorName)
{
    // A non-empty error name makes the request fail with that D-Bus error and sets the state back
    // to 1; the reply text is not used.
    run(modemPath, QStringLiteral("self.ussd[%1] = ('', False, %2)").arg(python(request), python(errorName)));
}

void FakeModemManager::ussdNetworkRequest(const QString& modemPath, const QString& request)
{
    // The text is set before the state, so a client that reacts to state 3 already finds the
    // request.
    run(modemPath, QStringLiteral("ui = 'org.freedesktop.ModemManager1.Modem.Modem3gpp.Ussd'\n"
                                  "self.Set(ui, 'NetworkRequest', dbus.String(%1))\n"
                                  "self.Set(ui, 'State', dbus.UInt32(3))\n")
                       .arg(python(request)));
}

QStringList FakeModemManager::ussdRequests(const QString& modemPath)
{
    // Refused requests are listed too, since a call is logged before its reply is looked up.
    return run(modemPath, QStringLiteral("ret = dbus.Array(self.ussdlog, signature='s')")).toStringList();
}
