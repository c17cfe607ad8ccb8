#include "HelloCaller.h"

#include "IHelloService.h"
#include "IPluginContainer.h"
#include "Log.h"
#include "PluginIds.h"
#include "Startup.h"

CLOG_CATEGORY(helloCallerLog, "canopy.plugin.hellocaller")

namespace {
const char kClsid[] = "02EA0133-D6BA-4EBA-81A3-16BB0E892CCC";
}

void HelloCaller::Release() {}
int HelloCaller::GetLastError() { return 0; }
void HelloCaller::OnDestroy() {}
void HelloCaller::UnSDKRegisterEvent() {}

// GetPlugin loads and initialises HelloPlugin on the first request (by name
// here; its CLSID works as well); a plug-in that is missing, not enabled or
// without the service gives null.
bool HelloCaller::Init()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    auto* hello = container ? qobject_cast<IHelloService*>(
                                  container->GetPlugin(QStringLiteral("HelloPlugin"), InterfaceNo::Service))
                            : nullptr;
    if (!hello) {
        CLOG_WARNING(helloCallerLog, "%s: %s: no greeting service", "HelloCaller", "Init");
        return false;
    }
    CLOG_DEBUG(helloCallerLog, "%s: %s: HelloPlugin answers: %s", "HelloCaller", "Init",
               CLOG_L8(hello->Greet(QStringLiteral("Canopy"))));
    return true;
}

int HelloCaller::GetPluginType() { return 2; }
QString HelloCaller::GetCLSID() { return QLatin1String(kClsid); }
int HelloCaller::GetVersion() { return 1; }
QString HelloCaller::GetPluginName() { return QStringLiteral("HelloCaller"); }
bool HelloCaller::IsAllowRelease() { return true; }

// It offers no service of its own.
bool HelloCaller::QueryInterface(int, QObject**)
{
    return false;
}
