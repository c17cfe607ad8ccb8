#include "PrivateBus.h"

#include <QtGlobal>

namespace {
const int kStartMs = 10000;
// The daemon runs with the session configuration (anyone may own any name);
// "read" returns when the pipe closes, and the shell then ends the daemon.
const char kScript[] = "dbus-daemon --session --nofork --print-address=1 </dev/null & "
                       "daemon=$!; read -r _; kill $daemon; wait $daemon";
}

PrivateBus::PrivateBus()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QLatin1String(kScript)});
    if (!m_process.waitForStarted(kStartMs))
        return;
    while (!m_process.canReadLine() && m_process.waitForReadyRead(kStartMs)) {
    }
    m_strAddress = QString::fromUtf8(m_process.readLine()).trimmed();
    if (m_strAddress.isEmpty())
        qWarning("PrivateBus: dbus-daemon gave no address");
}

PrivateBus::~PrivateBus()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kStartMs)) {
        m_process.kill();
        m_process.waitForFinished(kStartMs);
    }
}

void PrivateBus::useAsSystemBus() const
{
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_strAddress.toUtf8());
}
