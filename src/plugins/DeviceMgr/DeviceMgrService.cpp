#include "DeviceMgrService.h"

#include "CommonUtils.h"
#include "DeviceText.h"
#include "IPluginContainer.h"
#include "Log.h"
#include "Startup.h"
#include "sdk_control.h"

#include <QTimer>
#include <cstring>

CLOG_CATEGORY(deviceMgrLog, "canopy.plugin.devicemgr")

namespace {
const char kSource[] = "src/plugins/DeviceMgr/DeviceMgrService";
const char kSection[] = "DeviceMgr";
const char kKey[] = "LastUsedDevice";
// How often to look again while the start-up device step has not ended.
const int kRetryMs = 200;
// Device events within this time of a follow are followed together after it.
const int kMergeMs = 100;

void rememberDevice(const QString& model)
{
    CommonUtils::SetSettings(QLatin1String(kSection), QLatin1String(kKey), model);
}

// The stored model is a device's text, perhaps written by a version that
// took it in uncleaned: it is cleaned as the SDK cleans a device's text.
QString lastUsedDevice()
{
    return sdk::DeviceText::clean(CommonUtils::GetSettings(QLatin1String(kSection), QLatin1String(kKey)));
}

// Of the present devices' models (at least one), the one in use: the last
// used one while it is among them, else the first.
QString deviceInUse(const QStringList& models)
{
    const QString last = lastUsedDevice();
    return models.contains(last) ? last : models.first();
}

// The present devices' models; false when the SDK gives no list.
bool presentDevices(QStringList* models)
{
    DVKT_DEVICE_LIST list;
    std::memset(&list, 0, sizeof list);
    if (DVKT_DevSrv_GetAvailableDeviceList(&list) != 0)
        return false;
    for (uint32_t i = 0; i < list.count && i < DVKT_MAX_DEVICES; ++i)
        *models << QString::fromLocal8Bit(list.devices[i].name);
    return true;
}
}

DeviceMgrService* DeviceMgrService::s_pService = nullptr;

DeviceMgrService::DeviceMgrService(QObject* parent)
    : QObject(parent)
    , m_pRetry(new QTimer(this))
    , m_pMerge(new QTimer(this))
{
    m_pRetry->setSingleShot(true);
    m_pRetry->setInterval(kRetryMs);
    connect(m_pRetry, &QTimer::timeout, this, &DeviceMgrService::followDevice);
    m_pMerge->setSingleShot(true);
    m_pMerge->setInterval(kMergeMs);
    connect(m_pMerge, &QTimer::timeout, this, &DeviceMgrService::followEvents);
}

void DeviceMgrService::StartDeviceDetection()
{
    CLOG_DEBUG(deviceMgrLog, "%s: %s: asking the SDK to look for devices", kSource, "StartDeviceDetection");
    DVKT_Control_StartDetection();
}

QString DeviceMgrService::GetLastUsedDevice()
{
    return lastUsedDevice();
}

bool DeviceMgrService::Register()
{
    if (m_bRegistered)
        return true;
    s_pService = this;
    if (DVKT_DevSrv_RegisterDevInitEventCallback(&DeviceMgrService::onDetection) != 0)
        return false;
    if (DVKT_DevSrv_RegisterDevMgrCallback(&DeviceMgrService::onDeviceEvent) != 0) {
        DVKT_DevSrv_UnRegisterDevInitEventCallback(&DeviceMgrService::onDetection);
        return false;
    }
    m_bRegistered = true;
    return true;
}

// Once unregistered no event call is running, so none can still use the
// service.
void DeviceMgrService::Unregister()
{
    if (!m_bRegistered)
        return;
    DVKT_DevSrv_UnRegisterDevInitEventCallback(&DeviceMgrService::onDetection);
    DVKT_DevSrv_UnRegisterDevMgrCallback(&DeviceMgrService::onDeviceEvent);
    m_bRegistered = false;
    s_pService = nullptr;
    m_pMerge->stop();
    m_pRetry->stop();
    m_bEventsPending = false;
    m_bStatusPending = false;
}

// A detection makes the device in use the last used one, so the start-up
// device step, which takes the last used device when there are several,
// applies its rules.
bool DeviceMgrService::onDetection(int enNotifyType, void*)
{
    if (enNotifyType != DVKT_EVENT_DEV_DETECTED)
        return true;
    QStringList models;
    if (presentDevices(&models) && !models.isEmpty())
        rememberDevice(deviceInUse(models));
    return true;
}

// Devices that arrive, leave or change later are followed on the GUI
// thread, where plug-ins are loaded. However many events come, at most one
// call waits there: a burst never fills the GUI thread's queue.
bool DeviceMgrService::onDeviceEvent(int enNotifyType, void*)
{
    // Messages and USSD switch no plug-ins either: told on as they come.
    if (enNotifyType == DVKT_EVENT_SMS_CHANGED || enNotifyType == DVKT_EVENT_SMS_DONE) {
        QMetaObject::invokeMethod(s_pService, "messagesChanged", Qt::QueuedConnection);
        return true;
    }
    if (enNotifyType == DVKT_EVENT_USSD_CHANGED) {
        QMetaObject::invokeMethod(s_pService, "ussdChanged", Qt::QueuedConnection);
        return true;
    }
    // A status change switches no plug-ins: it is only told on.
    if (enNotifyType == DVKT_EVENT_DEV_STATUS_CHANGED) {
        if (!s_pService->m_bStatusPending.exchange(true))
            QMetaObject::invokeMethod(s_pService, "followStatus", Qt::QueuedConnection);
        return true;
    }
    if (enNotifyType != DVKT_EVENT_DEV_DETECTED && enNotifyType != DVKT_EVENT_DEV_REMOVED
        && enNotifyType != DVKT_EVENT_DEV_CHANGED)
        return true;
    if (!s_pService->m_bEventsPending.exchange(true))
        QMetaObject::invokeMethod(s_pService, "followEvents", Qt::QueuedConnection);
    return true;
}

// The first events after a quiet time are followed at once; those that
// come within kMergeMs of a follow are followed together when that time
// is over, so a steady stream costs one follow per kMergeMs.
void DeviceMgrService::followEvents()
{
    if (m_pMerge->isActive() || !m_bEventsPending.exchange(false))
        return;
    m_pMerge->start();
    followDevice();
}

void DeviceMgrService::followStatus()
{
    if (m_bStatusPending.exchange(false))
        emit statusChanged();
}

// The device in use (see deviceInUse) is remembered; its model's rules
// apply and, when it is the only device, then its SIM's IMSI rules, when
// there are any for that IMSI; with none the rules stay as they are.
// Nothing is switched before the start-up device step has ended.
void DeviceMgrService::followDevice()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    if (!container)
        return;
    if (!container->IsPluginsConfigInitialized()) {
        m_pRetry->start();
        return;
    }
    QStringList models;
    if (!presentDevices(&models))
        return;
    const QString model = models.isEmpty() ? QString() : deviceInUse(models);
    if (!model.isEmpty() && model != m_strTold)
        emit deviceArriving(model);
    if (!model.isEmpty())
        rememberDevice(model);
    bool changed = false;
    if (!model.isEmpty() && model != m_strModel) {
        m_strModel = model;
        m_strImsiKey.clear();
        m_bImsiApplied = false;
        changed = switchTo(container, model);
    }
    if (models.size() == 1)
        changed = followSim(container, model) || changed;
    if (changed) {
        container->UpdateAllStaticOrActivePlugins();
        emit pluginsChanged();
    }
    m_strTold = model;
    emit deviceChanged(model);
}

// A new IMSI takes the device's own rules back first, when an earlier
// IMSI's rules replaced them, and then its own rules if it has any: an IMSI
// without rules leaves the device's rules alone.
bool DeviceMgrService::followSim(IPluginContainer* container, const QString& model)
{
    char imsi[DVKT_IMSI_SIZE];
    const QString key = DVKT_DevSrv_GetSimImsi(imsi) == 0 ? QLatin1String("IMSI") + QLatin1String(imsi) : QString();
    if (key == m_strImsiKey)
        return false;
    m_strImsiKey = key;
    bool changed = false;
    if (m_bImsiApplied)
        changed = switchTo(container, model);
    m_bImsiApplied = !key.isEmpty() && container->IsCustomizationForDevice(key);
    if (m_bImsiApplied)
        changed = switchTo(container, key) || changed;
    return changed;
}

bool DeviceMgrService::switchTo(IPluginContainer* container, const QString& key)
{
    QList<QString> enabledNow;
    QList<QString> disabledNow;
    container->HandleDeviceSwitched(key, enabledNow, disabledNow);
    // The key may carry an IMSI, which is not logged.
    CLOG_DEBUG(deviceMgrLog, "%s: %s: %s rules: %d enabled, %d disabled", kSource, "switchTo",
               key.startsWith(QLatin1String("IMSI")) ? "IMSI" : "device", int(enabledNow.size()),
               int(disabledNow.size()));
    return !enabledNow.isEmpty() || !disabledNow.isEmpty();
}
