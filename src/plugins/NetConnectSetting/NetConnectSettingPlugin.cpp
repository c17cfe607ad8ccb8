/*
 * Writes the active profile's name to the settings store, through a service object that the
 * plug-in's constructor hands to the ServicePlugin base.
 */
#include "NetConnectSettingPlugin.h"

#include "CommonUtils.h"
#include "PluginIds.h"

void NetConnectSettingService::SetActiveProfile(const QString& profileName)
{
    CommonUtils::SetSettings(QStringLiteral("NetConnect"), QStringLiteral("ActiveProfile"), profileName);
}

NetConnectSettingPlugin::NetConnectSettingPlugin()
    : ServicePlugin(Clsid::NetConnectSetting, "NetConnectSetting", 2, InterfaceNo::NetConnectSetting)
{
    setService(new NetConnectSettingService);
}
