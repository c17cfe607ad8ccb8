#include "DeviceMgrService.h"

#include "CommonUtils.h"
#include "Log.h"
#include "sdk_control.h"

#include <cstring>

namespace {
const char kSource[] = "src/plugins/DeviceMgr/DeviceMgrService";
const char kSection[] = "DeviceMgr";
const char kKey[] = "LastUsedDevice";
}

DeviceMgrService::DeviceMgrService(QObject* parent)
    : QObject(parent)
{
}

void DeviceMgrService::StartDeviceDetection()
{
    CLOG_DEBUG("%s: %s: asking the SDK to look for devices", kSource, "StartDeviceDetection");
    DVKT_Control_StartDetection();
}

QString DeviceMgrService::GetLastUsedDevice()
{
    return CommonUtils::GetSettings(QLatin1String(kSection), QLatin1String(kKey));
}

bool DeviceMgrService::Register()
{
    if (!m_bRegistered)
        m_bRegistered = DVKT_DevSrv_RegisterDevInitEventCallback(&DeviceMgrService::onDeviceEvent) == 0;
    return m_bRegistered;
}

void DeviceMgrService::Unregister()
{
    if (!m_bRegistered)
        return;
    DVKT_DevSrv_UnRegisterDevInitEventCallback(&DeviceMgrService::onDeviceEvent);
    m_bRegistered = false;
}

// A detection with exactly one device present makes it the last used one.
bool DeviceMgrService::onDeviceEvent(int enNotifyType, void*)
{
    if (enNotifyType != DVKT_EVENT_DEV_DETECTED)
        return true;
    DVKT_DEVICE_LIST list;
    std::memset(&list, 0, sizeof list);
    if (DVKT_DevSrv_GetAvailableDeviceList(&list) == 0 && list.count == 1)
        CommonUtils::SetSettings(QLatin1String(kSection), QLatin1String(kKey), QString::fromLocal8Bit(list.devices[0].name));
    return true;
}
