/*
 * Supplies the plug-in's texts and unit tables and leaves the number formatting to CommonUtils.
 * Speed and Volume differ only in their unit names, as both tables come from table(), which sets
 * four scales in steps of 1024. Each lookup passes kPlugin along with the ids.
 */
#include "TrafficText.h"

#include "Change.h"
#include "CommonUtils.h"

namespace {
QVector<TagUnits> table(const char* const ids[4])
{
    // In each row the third value is the second less one: 0 beside 1, 1023 beside 1024. The ids
    // must run from the smallest unit to the largest to match.
    return {
        {QString(), 1, 0, QLatin1String(ids[0])},
        {QString(), 1024, 1023, QLatin1String(ids[1])},
        {QString(), 1024 * 1024, 1024 * 1024 - 1, QLatin1String(ids[2])},
        {QString(), 1024 * 1024 * 1024, 1024ull * 1024 * 1024 - 1, QLatin1String(ids[3])},
    };
}
}

const char TrafficText::kPlugin[] = "Traffic";

QString TrafficText::Text(const char* id)
{
    return Change::tr(QLatin1String(id), QLatin1String(kPlugin));
}

QVector<TagUnits> TrafficText::SpeedUnits()
{
    static const char* const ids[4] = {"IDS_TRAFFIC_UNIT_BPS", "IDS_TRAFFIC_UNIT_KBPS", "IDS_TRAFFIC_UNIT_MBPS",
                                       "IDS_TRAFFIC_UNIT_GBPS"};
    return table(ids);
}

QVector<TagUnits> TrafficText::VolumeUnits()
{
    static const char* const ids[4] = {"IDS_TRAFFIC_UNIT_B", "IDS_TRAFFIC_UNIT_KB", "IDS_TRAFFIC_UNIT_MB",
                                       "IDS_TRAFFIC_UNIT_GB"};
    return table(ids);
}

QString TrafficText::Speed(quint64 bytesPerSecond)
{
    return CommonUtils::SpeedFluxToString(SpeedUnits(), bytesPerSecond, QLatin1String(kPlugin));
}

QString TrafficText::Volume(quint64 bytes)
{
    return CommonUtils::SpeedFluxToString(VolumeUnits(), bytes, QLatin1String(kPlugin));
}

QString TrafficText::LimitUnit()
{
    // A table of one row offers no other unit, so the name stays in step with the kLimitUnitBytes
    // that the page multiplies by.
    return CommonUtils::SpeedUnitToString({{QString(), int(kLimitUnitBytes), 0, QStringLiteral("IDS_TRAFFIC_UNIT_MB")}},
                                          QLatin1String(kPlugin));
}
