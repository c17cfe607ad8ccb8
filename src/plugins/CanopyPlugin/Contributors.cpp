#include "Contributors.h"

#include "IPluginContainer.h"
#include "PluginIds.h"
#include "Startup.h"

QList<Contributor> Contributors::enabled()
{
    QList<Contributor> out;
    IPluginContainer* c = Startup::GetPluginContainer();
    if (!c)
        return out;
    for (const QString& clsid : c->GetLoadedPluginClsids()) {
        if (clsid == QLatin1String(Clsid::MainFrame) || !c->IsPluginAvailable(clsid))
            continue;
        out << Contributor{c->GetPluginNameByClsid(clsid), clsid};
    }
    return out;
}
