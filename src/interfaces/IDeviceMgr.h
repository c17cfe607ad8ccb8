// Service of the device-manager plug-in (interface number 4097).
#ifndef CANOPY_IDEVICEMGR_H
#define CANOPY_IDEVICEMGR_H

#include <QObject>
#include <QString>

// The reference device manager's service object also has the Qt signal
// deviceChanged(QString model), emitted on the GUI thread once the plug-ins
// follow a device that arrived, left or changed (the model is empty while
// no device is present), and before it pluginsChanged() when that enabled
// or disabled plug-ins; deviceArriving(QString model) before all that when
// another model comes into use, so that it can be shown before the slower
// following; statusChanged() when the device in use tells
// another status or other facts (the SDK's DVKT_EVENT_DEV_STATUS_CHANGED):
// its signal, network state, SIM lock, names and numbers;
// messagesChanged() and ussdChanged() when the device's text messages or
// its USSD session changed. The main frame and other plug-ins connect to
// them by name.
class IDeviceMgr {
public:
    virtual ~IDeviceMgr() {}
    // The SDK then reports the device with one of its device events.
    virtual void StartDeviceDetection() = 0;
    // Model name of the device used last; may be empty.
    virtual QString GetLastUsedDevice() = 0;
};

Q_DECLARE_INTERFACE(IDeviceMgr, "com.tarvex.kestrowinfold.plugin.IDeviceMgr")

#endif
