// Look-ups of well-known plug-ins through the plug-in container.
#include "CommonUtils.h"

#include "IDeviceMgr.h"
#include "ILayout.h"
#include "IMainFrameUIService.h"
#include "IPluginContainer.h"
#include "Log.h"
#include "PluginIds.h"
#include "Startup.h"

namespace {
const char kSource[] = "src/core/common/CommonUtils";

// Plug-ins of type 0 that embed no page of their own in the main frame.
const char* const kNotEmbedded[] = {
    "D754AE84-535F-4c18-85F8-F154CFE34DDF", "881EA87E-882C-4f22-961C-466E0686F707",
    "90DC623D-19BD-4dee-8940-470AD75BB60E", "385BDF98-9AA3-4121-9FBB-CACB1CD9608B",
    "FCDC307E-06DC-4dfa-AC83-834D0E306D48", "D2AB6727-AF80-4ef7-B37E-F217803B85A4",
    "A6CD67EE-16A0-4dbd-9ACB-34801E876418", "140B81C0-F62B-4ee0-9897-BDC3F8F03B18",
    "D754AE84-535F-4c18-85F8-F154CFE34FFF", "FAB7A06E-5770-4ffd-B511-479BAE2B74AC",
    "AB3E0A87-107B-406c-9DB8-812B27AC92EF",
};
// Left out as well while the frame style has this bit set.
const char kStyleBoundPage[] = "92804312-432E-401F-96BB-1C20D852815D";
const int kStyleBit = 4;
}

bool CommonUtils::IsPluginAvailable(QString strPluginClsid)
{
    CLOG_DEBUG(Log::container, "Start of %s: %s: %d: ", kSource, "IsPluginAvailable", __LINE__);
    IPluginContainer* container = Startup::GetPluginContainer();
    const bool available = container && container->IsPluginAvailable(strPluginClsid);
    CLOG_DEBUG(Log::container, "End of %s: %s: %d: ", kSource, "IsPluginAvailable", __LINE__);
    return available;
}

// The lookup takes two hops: the container names the main frame plug-in, and the main frame in
// turn names the layout plug-in. A failure at either hop gives null, so callers must check the
// result.
ILayout* CommonUtils::GetLayoutPlugin()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    if (!container)
        return nullptr;
    auto* mainFrame = qobject_cast<IMainFrameUIService*>(
        container->GetPlugin(container->GetMainFramePluginName(), InterfaceNo::MainFrameService));
    if (!mainFrame)
        return nullptr;
    return qobject_cast<ILayout*>(container->GetPlugin(mainFrame->GetLayoutPluginName(), InterfaceNo::Service));
}

IDeviceMgr* CommonUtils::GetDeviceMgrPlugin()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    if (!container) {
        CLOG_DEBUG(Log::container, "%s: %s: %s:Get plugin container error", CLOG_TIME, kSource, "GetDeviceMgrPlugin");
        return nullptr;
    }
    CLOG_DEBUG(Log::container, "%s: %s: %s:Get plugin container success", CLOG_TIME, kSource, "GetDeviceMgrPlugin");
    QObject* plugin = container->GetPlugin(QLatin1String(Clsid::DeviceManager), InterfaceNo::Service);
    if (!plugin) {
        CLOG_DEBUG(Log::container, "%s: %s: %s:fail to get plugin", CLOG_TIME, kSource, "GetDeviceMgrPlugin");
        return nullptr;
    }
    return qobject_cast<IDeviceMgr*>(plugin);
}

QList<QString> CommonUtils::GetUIEmbedPlugibList()
{
    QList<QString> list;
    if (IPluginContainer* container = Startup::GetPluginContainer()) {
        CLOG_DEBUG(Log::container, "%s: %s: entered", kSource, "GetUIEmbedPlugibList");
        list = container->GetPluginClsidsByType(0);
    }
    for (const char* clsid : kNotEmbedded)
        list.removeAll(QLatin1String(clsid));
    if (GetFrameStyle() & kStyleBit)
        list.removeAll(QLatin1String(kStyleBoundPage));
    return list;
}
