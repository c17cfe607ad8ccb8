/*
 * Compares the major number of the SDK version recorded in a plug-in's metadata with that of this
 * core, and words the refusal when they differ.
 */
#include "PluginSdkVersion.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
// Written by moc's -M option, which makes every value a list.
const char kKey[] = "CanopySdkVersion";

// For "0.1" section 0 is "0", so the result is 0; ok turns false when that part is no number.
int majorOf(const QString& version, bool* ok)
{
    return version.section(QLatin1Char('.'), 0, 0).toInt(ok);
}
}

QString PluginSdkVersion::Current()
{
    return QStringLiteral(CANOPY_SDK_VERSION);
}

QString PluginSdkVersion::Recorded(const QJsonObject& metaData)
{
    const QJsonValue value = metaData.value(QLatin1String(kKey));
    if (value.isArray())
        return value.toArray().first().toString();
    return value.toString();
}

QString PluginSdkVersion::Refusal(const QString& recorded)
{
    if (recorded.isEmpty())
        return QString();
    bool ok = false;
    const int major = majorOf(recorded, &ok);
    bool currentOk = false;
    const int current = majorOf(Current(), &currentOk);
    // A recorded version whose major part cannot be parsed is refused just as a different major
    // is.
    if (ok && currentOk && major == current)
        return QString();
    return QStringLiteral("it was built for the Canopy SDK %1, and this installation's core is of SDK %2, "
                          "which loads plug-ins built for SDK %3.x only: rebuild it against this SDK")
        .arg(recorded, Current())
        .arg(current);
}
