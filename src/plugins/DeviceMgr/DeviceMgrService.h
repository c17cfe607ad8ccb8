// The device manager's service: starts the SDK's device detection, remembers
// the model of the device in use, and makes the plug-ins follow the device
// and its SIM when they change while the program runs. With several devices
// present the one in use is the last used one while it is among them, else
// the first. Device events that come in quick succession are followed as one.
#ifndef CANOPY_DEVICEMGRSERVICE_H
#define CANOPY_DEVICEMGRSERVICE_H

#include "IDeviceMgr.h"

#include <QObject>
#include <atomic>

class IPluginContainer;
class QTimer;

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

signals:
    // On the GUI thread when a device comes into use (after none, or of
    // another model than deviceChanged told last), before
    // anything follows it (the settings, the rules, the plug-ins), so that
    // the device can be shown at once; deviceChanged comes when they follow.
    void deviceArriving(const QString& model);
    // On the GUI thread, once the plug-ins follow devices that arrived,
    // left or changed (events in quick succession followed as one): the
    // model in use, empty while none is present.
    void deviceChanged(const QString& model);
    // On the GUI thread, before deviceChanged, when following the devices
    // enabled or disabled plug-ins.
    void pluginsChanged();
    // On the GUI thread when the device in use tells another status or
    // other facts (DVKT_DevSrv_GetDeviceStatus, DVKT_DevSrv_GetDeviceInfo);
    // at most one call waits, and changes meanwhile are told with it.
    void statusChanged();
    // On the GUI thread when the device's text messages changed or a send
    // or delete ended (DVKT_Sms_GetList, DVKT_Sms_GetResult).
    void messagesChanged();
    // On the GUI thread when its USSD session changed (DVKT_Ussd_GetStatus).
    void ussdChanged();

private slots:
    void followEvents();
    void followDevice();
    void followStatus();

private:
    static bool onDetection(int enNotifyType, void* data);
    static bool onDeviceEvent(int enNotifyType, void* data);
    bool switchTo(IPluginContainer* container, const QString& key);
    bool followSim(IPluginContainer* container, const QString& model);

    bool m_bRegistered = false;
    QTimer* m_pRetry;
    // Runs from one follow of events to the earliest next one.
    QTimer* m_pMerge;
    // Set by device events on the SDK's thread, cleared when followed.
    std::atomic<bool> m_bEventsPending{false};
    std::atomic<bool> m_bStatusPending{false};
    QString m_strModel;    // the model whose rules were applied last
    QString m_strTold;     // the model deviceChanged told last, empty for none
    QString m_strImsiKey;  // "IMSI" and the SIM's IMSI, as last seen
    bool m_bImsiApplied = false;
    static DeviceMgrService* s_pService;
};

#endif
