// A python3-dbusmock service as the fakes of the system's services run it:
// its process on a private bus that stands in for the system bus, waited
// for until it owns its name, and ended with its name gone.
#ifndef CANOPY_TEST_MOCKPROCESS_H
#define CANOPY_TEST_MOCKPROCESS_H

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace MockProcess {
// Starts "python3 -m dbusmock --system" with the arguments, on the bus;
// true once the service owns its name there.
bool start(QProcess& process, const QDBusConnection& bus, const QString& busAddress, const QString& service,
           const QStringList& arguments);
// Whether the service's name is on the bus (present) or gone, within a
// bounded wait; a process that ended never comes.
bool waitForName(const QDBusConnection& bus, const QProcess& process, const QString& service, bool present);
// Calls the service's method and waits for the answer (into reply, when
// given); false, with a warning naming the fake, for an error answer.
bool call(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
          const QString& method, const QVariantList& arguments, QDBusMessage* reply, const char* fake);
// Ends the process and waits for its name to leave the bus.
void stop(QProcess& process, const QDBusConnection& bus, const QString& service);
}

#endif
