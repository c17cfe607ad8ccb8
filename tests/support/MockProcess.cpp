/*
 * Starts a dbusmock process, calls it with blocking D-Bus messages and ends it, on a connection
 * that the caller owns. Starting and stopping share waitForName, which polls the bus, so that
 * start() returns once the service can be called and stop() once its name is free again.
 */
#include "MockProcess.h"

#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

namespace {
const int kWaitMs = 15000;
}

bool MockProcess::start(QProcess& process, const QDBusConnection& bus, const QString& busAddress,
                        const QString& service, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The --system option makes dbusmock use the system bus, and this variable leads it to the
    // private one. It is set for the child alone.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    // Debian's python3-dbusmock belongs to Debian's own python3.
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system")} + arguments);
    // The process may be running even when this is false, so the caller still has to call stop().
    return bus.isConnected() && process.waitForStarted(kWaitMs) && waitForName(bus, process, service, true);
}

bool MockProcess::waitForName(const QDBusConnection& bus, const QProcess& process, const QString& service,
                              bool present)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kWaitMs) {
        if (bus.interface()->isServiceRegistered(service).value() == present)
            return true;
        // A process that ended cannot take the name any more. When the name should go, an ended
        // process is expected, and the loop waits on for the bus to drop it.
        if (process.state() == QProcess::NotRunning && present)
            return false;
        QThread::msleep(20);
    }
    return false;
}

bool MockProcess::call(const QDBusConnection& bus, const QString& service, const QString& path,
                       const QString& interface, const QString& method, const QVariantList& arguments,
                       QDBusMessage* reply, const char* fake)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage answer = bus.call(message, QDBus::Block, kWaitMs);
    if (reply)
        *reply = answer;
    // A call that times out also comes back as an error message, and so counts as failed.
    if (answer.type() != QDBusMessage::ErrorMessage)
        return true;
    qWarning("%s: %s on %s failed: %s", fake, qPrintable(method), qPrintable(path), qPrintable(answer.errorMessage()));
    return false;
}

void MockProcess::stop(QProcess& process, const QDBusConnection& bus, const QString& service)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished(kWaitMs);
    }
    waitForName(bus, process, service, false);
}
