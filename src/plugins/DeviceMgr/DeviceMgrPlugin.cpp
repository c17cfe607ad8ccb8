#include "DeviceMgrPlugin.h"

#include "DeviceMgrService.h"
#include "PluginIds.h"

DeviceMgrPlugin::DeviceMgrPlugin()
    : m_pService(new DeviceMgrService(this))
{
}

void DeviceMgrPlugin::Release() {}
int DeviceMgrPlugin::GetLastError() { return 0; }

void DeviceMgrPlugin::OnDestroy()
{
    m_pService->Unregister();
}

void DeviceMgrPlugin::UnSDKRegisterEvent()
{
    m_pService->Unregister();
}

bool DeviceMgrPlugin::Init()
{
    return m_pService->Register();
}

int DeviceMgrPlugin::GetPluginType() { return 1; }
QString DeviceMgrPlugin::GetCLSID() { return QLatin1String(Clsid::DeviceManager); }
int DeviceMgrPlugin::GetVersion() { return 1; }
QString DeviceMgrPlugin::GetPluginName() { return QStringLiteral("DeviceMgr"); }
bool DeviceMgrPlugin::IsAllowRelease() { return true; }

bool DeviceMgrPlugin::QueryInterface(int nInterface, QObject** ppOut)
{
    if (nInterface != InterfaceNo::Service)
        return false;
    *ppOut = m_pService;
    return true;
}
