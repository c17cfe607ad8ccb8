/*
 * Turns the SDK's plain numbers into text ids and looks each one up through Change::tr under this
 * plug-in's name. Nothing is stored, so text fetched before a language switch stays in the old
 * language until it is asked for again.
 */
#include "ModemStatusText.h"

#include "Change.h"
#include "sdk.h"

namespace {
QString text(const char* id)
{
    return Change::tr(QLatin1String(id), QStringLiteral("CanopyPlugin"));
}
}

QString ModemStatusText::signal(int percent)
{
    // Zero counts as a known quality: 0 fills the number in, while -1 gives the sentence without
    // one.
    return percent < 0 ? text("IDS_CANOPY_SIGNAL_UNKNOWN") : text("IDS_CANOPY_SIGNAL").arg(percent);
}

QString ModemStatusText::technology(int technology)
{
    switch (technology) {
    case DVKT_TECH_2G:
        return text("IDS_CANOPY_TECH_2G");
    case DVKT_TECH_3G:
        return text("IDS_CANOPY_TECH_3G");
    case DVKT_TECH_4G:
        return text("IDS_CANOPY_TECH_4G");
    case DVKT_TECH_5G:
        return text("IDS_CANOPY_TECH_5G");
    default:
        return QString();
    }
}

QString ModemStatusText::registration(int registration)
{
    switch (registration) {
    case DVKT_REG_HOME:
        return text("IDS_CANOPY_REG_HOME");
    case DVKT_REG_ROAMING:
        return text("IDS_CANOPY_REG_ROAMING");
    case DVKT_REG_SEARCHING:
        return text("IDS_CANOPY_REG_SEARCHING");
    case DVKT_REG_DENIED:
        return text("IDS_CANOPY_REG_DENIED");
    case DVKT_REG_IDLE:
        return text("IDS_CANOPY_REG_IDLE");
    default:
        return QString();
    }
}
