/*
 * Drives a python3-dbusmock process over D-Bus so that it answers as the desktop's secret store.
 * The constructor starts the process through MockProcess and then uploads Python method bodies
 * with AddMethod; from then on the mock answers clients by itself, and secrets() only asks it what
 * it holds. The shared state is the Python dictionary "items" on the root object: CreateItem on
 * the collection fills it, and the search, fetch and listing bodies read it. The collection has to
 * exist before CreateItem can be attached to it.
 */
#include "FakeSecretService.h"

#include "MockProcess.h"

#include <QDBusMessage>

namespace {
const char kService[] = "org.freedesktop.secrets";
const char kRoot[] = "/org/freedesktop/secrets";
const char kServiceInterface[] = "org.freedesktop.Secret.Service";
// libsecret stores into the default collection by its alias path.
const char kCollection[] = "/org/freedesktop/secrets/aliases/default";
const char kMock[] = "org.freedesktop.DBus.Mock";
// An interface of the test's own on the root object, which keeps the helper methods Secrets and
// AddCollection apart from the interface that clients call.
const char kFake[] = "test.canopy.FakeSecretService";

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// The mock's Python. Items live in the service object's "items":
// path -> (attributes, label, secret bytes).
const char kOpenSession[] =
    "if args[0] != 'plain':\n"
    "    raise dbus.exceptions.DBusException('plain only', name='org.freedesktop.DBus.Error.NotSupported')\n"
    "if '/org/freedesktop/secrets/session/1' not in objects:\n"
    "    self.AddObject('/org/freedesktop/secrets/session/1', 'org.freedesktop.Secret.Session', {},\n"
    "                   [('Close', '', '', '')])\n"
    "ret = (dbus.String('', variant_level=1), dbus.ObjectPath('/org/freedesktop/secrets/session/1'))\n";
// An item matches when the asked attributes are a subset of its own: asking for {a: 1} finds an
// item with {a: 1, b: 2}, and asking for nothing finds them all. The getattr default covers the
// time before the first store, when "items" does not exist yet. The second array, for locked
// items, stays empty.
const char kSearch[] =
    "found = dbus.Array([], signature='o')\n"
    "for p, it in getattr(self, 'items', {}).items():\n"
    "    if set(dict(args[0]).items()) <= set(it[0].items()):\n"
    "        found.append(dbus.ObjectPath(p))\n"
    "ret = (found, dbus.Array([], signature='o'))\n";
// Paths that are not in the store are left out of the answer instead of raising an error. The
// session path is the one the caller passed in args[1], and the parameters are empty because a
// plain session has none.
const char kGetSecrets[] =
    "items = getattr(self, 'items', {})\n"
    "ret = dbus.Dictionary({}, signature='o(oayays)')\n"
    "for p in args[0]:\n"
    "    if p in items:\n"
    "        ret[dbus.ObjectPath(p)] = (dbus.ObjectPath(args[1]), dbus.ByteArray(b''),\n"
    "                                   dbus.ByteArray(items[p][2]), 'text/plain')\n";
// Runs on the collection object, so it reaches the root object through "objects" to share "items".
// With the replace flag args[2] set and an item of equal attributes present, that item's path is
// kept and its secret overwritten; otherwise the counter grows and the first new path ends in
// "login/1". Delete does not lower the counter, so a path is not given out twice. The '/' in an
// answer means that no prompt is needed.
const char kCreateItem[] =
    "svc = objects['/org/freedesktop/secrets']\n"
    "items = getattr(svc, 'items', {})\n"
    "attrs = dict(args[0].get('org.freedesktop.Secret.Item.Attributes', {}))\n"
    "label = str(args[0].get('org.freedesktop.Secret.Item.Label', ''))\n"
    "path = None\n"
    "for p, it in items.items():\n"
    "    if args[2] and it[0] == attrs:\n"
    "        path = p\n"
    "if path is None:\n"
    "    svc.count = getattr(svc, 'count', 0) + 1\n"
    "    path = '/org/freedesktop/secrets/collection/login/%d' % svc.count\n"
    "    self.AddObject(path, 'org.freedesktop.Secret.Item',\n"
    "                   {'Locked': False, 'Label': label, 'Attributes': dbus.Dictionary(attrs, signature='ss'),\n"
    "                    'Created': dbus.UInt64(0), 'Modified': dbus.UInt64(0)},\n"
    "                   [('Delete', '', 'o', \"objects['/org/freedesktop/secrets'].items.pop(\"\n"
    "                     \"self.__dbus_object_path__, None)\\nret = dbus.ObjectPath('/')\")])\n"
    "items[path] = (attrs, label, bytes(args[1][2]))\n"
    "svc.items = items\n"
    "ret = (dbus.ObjectPath(path), dbus.ObjectPath('/'))\n";
// The collection starts without methods; CreateItem is attached to it afterwards through its
// object path.
const char kAddCollection[] =
    "self.AddObject('/org/freedesktop/secrets/aliases/default', 'org.freedesktop.Secret.Collection',\n"
    "               {'Label': 'Login', 'Locked': False}, [])\n";
// Secrets are kept as bytes but answered as strings, so each has to be valid UTF-8 or the whole
// call fails.
const char kSecrets[] =
    "ret = dbus.Array([], signature='s')\n"
    "for p, it in getattr(self, 'items', {}).items():\n"
    "    ret.append(it[2].decode('utf-8'))\n";
}

// Qt keeps bus connections by name for the whole process, so the object's address in the name
// gives each living fake its own. m_control is built from m_strConnection and has to stay declared
// after it.
FakeSecretService::FakeSecretService(const QString& busAddress)
    : m_strConnection(QStringLiteral("canopy-test-fake-secrets-%1").arg(quintptr(this)))
    , m_control(QDBusConnection::connectToBus(busAddress, m_strConnection))
{
    if (!MockProcess::start(m_process, m_control, busAddress, text(kService),
                            {text(kService), text(kRoot), text(kServiceInterface)})) {
        qWarning("FakeSecretService: the fake service did not come up");
        return;
    }
    const QString root = text(kRoot), service = text(kServiceInterface);
    // The chain stops at the first step that fails, so m_bRunning is true only when every step
    // worked. AddCollection is defined, then called, and only then is CreateItem added at the path
    // it made. Unlock hands back the paths it was given, so a client sees them all as unlocked.
    m_bRunning = addMethod(root, service, QStringLiteral("OpenSession"), QStringLiteral("sv"), QStringLiteral("vo"),
                           text(kOpenSession))
        && addMethod(root, service, QStringLiteral("SearchItems"), QStringLiteral("a{ss}"), QStringLiteral("aoao"),
                     text(kSearch))
        && addMethod(root, service, QStringLiteral("GetSecrets"), QStringLiteral("aoo"),
                     QStringLiteral("a{o(oayays)}"), text(kGetSecrets))
        && addMethod(root, service, QStringLiteral("Unlock"), QStringLiteral("ao"), QStringLiteral("aoo"),
                     QStringLiteral("ret = (args[0], dbus.ObjectPath('/'))"))
        && addMethod(root, text(kFake), QStringLiteral("Secrets"), QString(), QStringLiteral("as"), text(kSecrets))
        && addMethod(root, text(kFake), QStringLiteral("AddCollection"), QString(), QString(), text(kAddCollection))
        && call(root, text(kFake), QStringLiteral("AddCollection"), {})
        && addMethod(text(kCollection), QStringLiteral("org.freedesktop.Secret.Collection"),
                     QStringLiteral("CreateItem"), QStringLiteral("a{sv}(oayays)b"), QStringLiteral("oo"),
                     text(kCreateItem));
}

FakeSecretService::~FakeSecretService()
{
    // The process goes first, because stop() watches over m_control for the service's name to
    // disappear.
    MockProcess::stop(m_process, m_control, text(kService));
    QDBusConnection::disconnectFromBus(m_strConnection);
}

bool FakeSecretService::call(const QString& path, const QString& interface, const QString& method,
                             const QVariantList& arguments, QDBusMessage* reply) const
{
    return MockProcess::call(m_control, text(kService), path, interface, method, arguments, reply, "FakeSecretService");
}

bool FakeSecretService::addMethod(const QString& path, const QString& interface, const QString& name,
                                  const QString& in, const QString& out, const QString& code) const
{
    // The mock runs the code at each call of the method, with the call's arguments in args, and
    // answers with what the code leaves in ret.
    return call(path, text(kMock), QStringLiteral("AddMethod"), {interface, name, in, out, code});
}

QStringList FakeSecretService::secrets() const
{
    QDBusMessage reply;
    // A failed call has already been warned about; the empty list it gives looks the same as an
    // empty store.
    if (!call(text(kRoot), text(kFake), QStringLiteral("Secrets"), {}, &reply))
        return {};
    return reply.arguments().value(0).toStringList();
}
