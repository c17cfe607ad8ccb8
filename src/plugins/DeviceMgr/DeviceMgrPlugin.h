// The reference device-manager plug-in.
#ifndef CANOPY_DEVICEMGRPLUGIN_H
#define CANOPY_DEVICEMGRPLUGIN_H

#include "IBasePlugin.h"

#include <QObject>

class DeviceMgrService;

class DeviceMgrPlugin : public QObject, public IBasePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IBasePlugin")
    Q_INTERFACES(IBasePlugin)

public:
    DeviceMgrPlugin();

    void Release() override;
    int GetLastError() override;
    void OnDestroy() override;
    void UnSDKRegisterEvent() override;
    bool Init() override;
    int GetPluginType() override;
    QString GetCLSID() override;
    int GetVersion() override;
    QString GetPluginName() override;
    bool IsAllowRelease() override;
    bool QueryInterface(int nInterface, QObject** ppOut) override;

private:
    DeviceMgrService* m_pService;
};

#endif
