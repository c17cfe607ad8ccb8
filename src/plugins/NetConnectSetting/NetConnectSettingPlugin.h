// The reference connection-settings plug-in: keeps the active connection
// profile's name in the settings store ("NetConnect": "ActiveProfile") and
// the profiles themselves (ProfileStore); proposes one from the provider
// database for a SIM without one; offers the profile page from the
// Connection menu.
#ifndef CANOPY_NETCONNECTSETTINGPLUGIN_H
#define CANOPY_NETCONNECTSETTINGPLUGIN_H

#include "INetConnectSetting.h"
#include "IUICommandPlugin.h"
#include "ProfileStore.h"
#include "ServicePlugin.h"

class NetConnectSettingService : public QObject, public INetConnectSetting, public IUICommandPlugin {
    Q_OBJECT
    Q_INTERFACES(INetConnectSetting IUICommandPlugin)

public:
    static const char kProfileCommand[];

    void SetActiveProfile(const QString& profileName) override;
    bool GetActiveProfile(NetConnectProfile& profile) override;
    void RunCommand(const QString& id) override;
    UICommandState GetCommandState(const QString& id) override;

private:
    // The saved profile, else the proposed one with the provider it comes from.
    bool activeProfile(NetConnectProfile* profile, bool* keepInSettings, QString* provider);

    ProfileStore m_store;
};

class NetConnectSettingPlugin : public ServicePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IBasePlugin")
    Q_INTERFACES(IBasePlugin)

public:
    NetConnectSettingPlugin();
    // The service also under the command number, for its menu entry.
    bool QueryInterface(int nInterface, QObject** ppOut) override;

private:
    NetConnectSettingService* m_pSettings;
};

#endif
