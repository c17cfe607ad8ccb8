/*
 * Answers the plug-in interface from values fixed at construction, and forwards Init, OnDestroy
 * and UnSDKRegisterEvent to virtual hooks that a derived plug-in can override. The derived
 * constructor calls setService; until then QueryInterface fails for every number.
 */
#include "ServicePlugin.h"

// Only the pointers are kept, so both strings must outlive the plug-in.
ServicePlugin::ServicePlugin(const char* clsid, const char* name, int type, int serviceNumber)
    : m_szClsid(clsid)
    , m_szName(name)
    , m_nType(type)
    , m_nServiceNumber(serviceNumber)
{
}

void ServicePlugin::setService(QObject* service)
{
    service->setParent(this);
    m_pService = service;
}

void ServicePlugin::Release() {}
int ServicePlugin::GetLastError() { return 0; }
void ServicePlugin::OnDestroy() { stopService(); }
void ServicePlugin::UnSDKRegisterEvent() { unregisterService(); }
bool ServicePlugin::Init() { return initService(); }
int ServicePlugin::GetPluginType() { return m_nType; }
QString ServicePlugin::GetCLSID() { return QLatin1String(m_szClsid); }
int ServicePlugin::GetVersion() { return 1; }
QString ServicePlugin::GetPluginName() { return QLatin1String(m_szName); }
bool ServicePlugin::IsAllowRelease() { return true; }

bool ServicePlugin::QueryInterface(int nInterface, QObject** ppOut)
{
    // On failure *ppOut keeps its old value.
    if (!ppOut || nInterface != m_nServiceNumber || !m_pService)
        return false;
    *ppOut = m_pService;
    return true;
}
