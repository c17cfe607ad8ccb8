/*
 * Runs a container through plain queries, whose results are dropped because they only have to
 * return, and through device switches, whose reports must agree with IsPluginEnabled. Each word
 * serves as a key bare and behind IMSI, and the container's own groups follow behind GID. All
 * switches act on the same container, so each starts from the state the one before left, and the
 * order of the words is part of the case.
 */
#include "ContainerChecks.h"

#include "FuzzApp.h"
#include "PluginContainer.h"

namespace fuzz {

namespace {

// A device switch is a function of the key: the same key again changes nothing.
void checkSwitch(PluginContainer& container, const QString& key)
{
    QList<QString> enabled, disabled;
    container.IsCustomizationForDevice(key);
    container.HandleDeviceSwitched(key, enabled, disabled);
    for (const QString& clsid : qAsConst(enabled))
        FUZZ_CHECK(container.IsPluginEnabled(clsid) && !disabled.contains(clsid),
                   "%s was reported enabled by the switch to %s but is not", qPrintable(clsid), qPrintable(key));
    for (const QString& clsid : qAsConst(disabled))
        FUZZ_CHECK(!container.IsPluginEnabled(clsid), "%s was reported disabled by the switch to %s but is enabled",
                   qPrintable(clsid), qPrintable(key));
    // Emptied so that the check below counts only what the repeated switch reports, not the
    // changes of the first.
    enabled.clear();
    disabled.clear();
    container.HandleDeviceSwitched(key, enabled, disabled);
    FUZZ_CHECK(enabled.isEmpty() && disabled.isEmpty(), "a second switch to %s changed %d plug-ins",
               qPrintable(key), int(enabled.size() + disabled.size()));
}

}

void checkContainer(PluginContainer& container, const QStringList& words)
{
    container.GetMainFramePluginName();
    container.GetSettingsPlugins();
    container.GetPluginRecords();
    container.GetRules(true);
    container.GetRules(false);
    for (int type = 0; type < 4; ++type)
        container.GetPluginClsidsByType(type);
    for (const QString& word : words) {
        container.IsPluginAvailable(word);
        container.GetPluginType(word);
        container.GetPluginNameByClsid(word);
        container.GetClsidByName(word);
        checkSwitch(container, word);
        checkSwitch(container, QStringLiteral("IMSI") + word);
    }
    for (const QString& group : container.GetGIDGroups())
        checkSwitch(container, QStringLiteral("GID") + group);
}

}
