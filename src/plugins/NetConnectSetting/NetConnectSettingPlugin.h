// The reference connection-settings plug-in: keeps the active connection
// profile in the settings store ("NetConnect": "ActiveProfile").
#ifndef CANOPY_NETCONNECTSETTINGPLUGIN_H
#define CANOPY_NETCONNECTSETTINGPLUGIN_H

#include "INetConnectSetting.h"
#include "ServicePlugin.h"

class NetConnectSettingService : public QObject, public INetConnectSetting {
    Q_OBJECT
    Q_INTERFACES(INetConnectSetting)

public:
    void SetActiveProfile(const QString& profileName) override;
};

class NetConnectSettingPlugin : public ServicePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IBasePlugin")
    Q_INTERFACES(IBasePlugin)

public:
    NetConnectSettingPlugin();
};

#endif
