// Where a plug-in's own files are: its language, menu and toolbar files and
// its images in plugins/<name>/. For an installed plug-in that is below the
// application folder; for a plug-in the container took from the user's
// plug-in folder it is below the user's data folder, beside its library.
#ifndef CANOPY_PLUGINFOLDER_H
#define CANOPY_PLUGINFOLDER_H

#include "CoreExport.h"

#include <QString>
#include <QStringList>

class CORE_EXPORT PluginFolder {
public:
    // The folder that holds plugins/<plugin>/ for the plug-in of that
    // registry name: the application folder (CommonUtils::GetPluginLibraryPath)
    // or, for a user's plug-in, the user's. No trailing separator.
    static QString BaseOf(const QString& plugin);
    // BaseOf(plugin) + "/plugins/" + plugin.
    static QString Of(const QString& plugin);

    // Set by the container that read the user's plug-ins: their names and
    // the folder that holds their plugins/ folder. An empty list: none (the
    // container is gone). Called and read on the GUI thread only.
    static void SetUserPlugins(const QStringList& names, const QString& base);
};

#endif
