// Speed and data-volume formatting.
#include "CommonUtils.h"

#include "Change.h"
#include "Log.h"

namespace {
// A value is scaled by one row of the caller's unit table and followed by that row's unit text.
// Both functions get the unit from the same helper, which prefers a translated text to the literal
// name.
const char kSource[] = "src/core/common/CommonUtils";

QString unitText(const TagUnits& row, const QString& pluginName)
{
    return row.strLangId.isEmpty() ? row.strUnitName : Change::tr(row.strLangId, pluginName);
}
}

QString CommonUtils::SpeedFluxToString(QVector<TagUnits> units, unsigned long long value, QString pluginName)
{
    CLOG_DEBUG(Log::ui, "%s: %s: %s: Entered", CLOG_TIME, kSource, "SpeedFluxToString");
    if (units.isEmpty())
        return QString();
    int chosen = 0;
    for (int i = 0; i < units.size(); ++i) {
        if (units[i].ullLowerBound < value)
            chosen = i;
    }
    const double quotient = static_cast<double>(value) / units[chosen].nDivisor;
    // "%.2f" always writes a point, whatever the user's locale.
    const QString text = QString::asprintf("%.2f", quotient) + QLatin1Char(' ') + unitText(units[chosen], pluginName);
    CLOG_DEBUG(Log::ui, "%s: %s: %s: Exit", CLOG_TIME, kSource, "SpeedFluxToString");
    return text;
}

QString CommonUtils::SpeedUnitToString(QVector<TagUnits> units, QString pluginName)
{
    return units.isEmpty() ? QString() : unitText(units.first(), pluginName);
}
