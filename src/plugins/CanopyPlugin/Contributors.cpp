#include "Contributors.h"

#include "Change.h"
#include "IPluginContainer.h"
#include "IdClaims.h"
#include "PluginFolder.h"
#include "PluginIds.h"
#include "Startup.h"

#include <QFile>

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

QStringList Contributors::clsids(const QList<Contributor>& of)
{
    QStringList out;
    for (const Contributor& contributor : of)
        out << contributor.clsid;
    return out;
}

void Contributors::loadTexts(const QList<Contributor>& from, const QStringList& files)
{
    for (const Contributor& plugin : from) {
        const QString folder = PluginFolder::BaseOf(plugin.name) + QLatin1Char('/');
        for (const QString& file : files) {
            if (QFile::exists(folder + IdClaims::fileOf(plugin.name, file))) {
                Change::LoadLangFileIfChanged(plugin.name);
                break;
            }
        }
    }
}
