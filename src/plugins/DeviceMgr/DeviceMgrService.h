// The device manager's service: starts the SDK's device detection and
// remembers the model of the device seen last.
#ifndef CANOPY_DEVICEMGRSERVICE_H
#define CANOPY_DEVICEMGRSERVICE_H

#include "IDeviceMgr.h"

#include <QObject>

class DeviceMgrService : public QObject, public IDeviceMgr {
    Q_OBJECT
    Q_INTERFACES(IDeviceMgr)

public:
    explicit DeviceMgrService(QObject* parent);

    void StartDeviceDetection() override;
    QString GetLastUsedDevice() override;

    // Follows the SDK's device events while registered.
    bool Register();
    void Unregister();

private:
    static bool onDeviceEvent(int enNotifyType, void* data);
    bool m_bRegistered = false;
};

#endif
