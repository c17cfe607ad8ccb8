/*
 * Ties a DeviceMgrService to the plug-in's life, registering its SDK callbacks on start and
 * removing them on stop or unregistering.
 */
#include "DeviceMgrPlugin.h"

#include "DeviceMgrService.h"
#include "PluginIds.h"

DeviceMgrPlugin::DeviceMgrPlugin()
    : ServicePlugin(Clsid::DeviceManager, "DeviceMgr", 1, InterfaceNo::Service)
    , m_pService(new DeviceMgrService(this))
{
    setService(m_pService);
}

bool DeviceMgrPlugin::initService()
{
    return m_pService->Register();
}

void DeviceMgrPlugin::stopService()
{
    m_pService->Unregister();
}

void DeviceMgrPlugin::unregisterService()
{
    // After stopService() this does nothing, as the service is no longer registered.
    m_pService->Unregister();
}
