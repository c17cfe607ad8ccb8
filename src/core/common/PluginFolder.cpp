/*
 * Picks a plug-in's folder by looking its name up in a process-wide list, which SetUserPlugins
 * replaces as a whole; other names resolve to the application folder.
 */
#include "PluginFolder.h"

#include "CommonUtils.h"

namespace {
QStringList s_userPlugins;
QString s_strUserBase;
}

QString PluginFolder::BaseOf(const QString& plugin)
{
    if (!plugin.isEmpty() && s_userPlugins.contains(plugin))
        return s_strUserBase;
    return CommonUtils::GetPluginLibraryPath();
}

QString PluginFolder::Of(const QString& plugin)
{
    return BaseOf(plugin) + QLatin1String("/plugins/") + plugin;
}

void PluginFolder::SetUserPlugins(const QStringList& names, const QString& base)
{
    s_userPlugins = names;
    s_strUserBase = names.isEmpty() ? QString() : base;
}
