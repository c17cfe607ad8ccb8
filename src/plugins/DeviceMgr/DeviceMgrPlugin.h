// The reference device-manager plug-in.
#ifndef CANOPY_DEVICEMGRPLUGIN_H
#define CANOPY_DEVICEMGRPLUGIN_H

#include "ServicePlugin.h"

class DeviceMgrService;

class DeviceMgrPlugin : public ServicePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IBasePlugin")
    Q_INTERFACES(IBasePlugin)

public:
    DeviceMgrPlugin();

protected:
    // False when the SDK refuses one of the service's two callbacks.
    bool initService() override;
    void stopService() override;
    void unregisterService() override;

private:
    // A QObject child of the plug-in, created in the constructor and deleted with it.
    DeviceMgrService* m_pService;
};

#endif
