#include "HelloPlugin.h"

#include "HelloService.h"
#include "Log.h"
#include "PluginIds.h"

CLOG_CATEGORY(helloLog, "canopy.plugin.helloplugin")

namespace {
// The CLSID of HelloPlugin's registry entry (HelloPlugin.xml).
const char kClsid[] = "5115E80F-5A5C-4D4B-988F-2AAE20AADCF3";
}

// The service belongs to the root object and goes with it when the
// container unloads the library.
HelloPlugin::HelloPlugin()
    : m_pService(new HelloService)
{
    m_pService->setParent(this);
}

void HelloPlugin::Release() {}
int HelloPlugin::GetLastError() { return 0; }

// Nothing runs in the background and nothing is registered with the SDK.
void HelloPlugin::OnDestroy() {}
void HelloPlugin::UnSDKRegisterEvent() {}

bool HelloPlugin::Init()
{
    CLOG_DEBUG(helloLog, "%s: %s: ready", "HelloPlugin", "Init");
    return true;
}

int HelloPlugin::GetPluginType() { return 2; }
QString HelloPlugin::GetCLSID() { return QLatin1String(kClsid); }
int HelloPlugin::GetVersion() { return 1; }
QString HelloPlugin::GetPluginName() { return QStringLiteral("HelloPlugin"); }
bool HelloPlugin::IsAllowRelease() { return true; }

// One service, under the number plug-ins use for their own service; false
// and *ppOut untouched for any other number.
bool HelloPlugin::QueryInterface(int nInterface, QObject** ppOut)
{
    if (!ppOut || nInterface != InterfaceNo::Service)
        return false;
    *ppOut = m_pService;
    return true;
}
