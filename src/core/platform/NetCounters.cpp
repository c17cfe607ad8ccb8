#include "NetCounters.h"

#include <QFile>

namespace {
QString defaultRoot()
{
    const QString fromEnvironment = qEnvironmentVariable("CANOPY_SYSFS_ROOT");
    return fromEnvironment.isEmpty() ? QStringLiteral("/sys") : fromEnvironment;
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}
}

NetCounters::NetCounters()
    : m_strRoot(defaultRoot())
{
}

NetCounters::NetCounters(const QString& root)
    : m_strRoot(root)
{
}

NetCounters::Sample NetCounters::Read(const QString& interfaceName) const
{
    Sample sample;
    if (!isPlainName(interfaceName))
        return sample;
    const QString folder = m_strRoot + QStringLiteral("/class/net/") + interfaceName + QStringLiteral("/statistics/");
    sample.valid = readCounter(folder + QStringLiteral("rx_bytes"), sample.rxBytes)
        && readCounter(folder + QStringLiteral("tx_bytes"), sample.txBytes);
    if (!sample.valid)
        sample.rxBytes = sample.txBytes = 0;
    return sample;
}

// A counter file holds one decimal number and a line break.
bool NetCounters::readCounter(const QString& path, quint64& value)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.read(32).trimmed();
    bool ok = false;
    value = text.toULongLong(&ok, 10);
    return ok;
}
