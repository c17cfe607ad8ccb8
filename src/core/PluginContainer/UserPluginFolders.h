// The user's own plug-in folders, read after the installation's:
// - $XDG_DATA_HOME/canopy/plugins (default ~/.local/share/canopy/plugins):
//   the libraries, and each plug-in's files in <name>/ beside them;
// - $XDG_CONFIG_HOME/canopy/plugins.d (default ~/.config/canopy/plugins.d):
//   registry drop-ins, as config/plugins.d of the installation.
// A folder, and each drop-in or library taken from it, is taken only when
// it is the user's and writable by nobody else (FolderTrust); else it is
// left out with a warning.
#ifndef CANOPY_USERPLUGINFOLDERS_H
#define CANOPY_USERPLUGINFOLDERS_H

#include "CoreExport.h"

#include <QString>
#include <QStringList>

class CORE_EXPORT UserPluginFolders {
public:
    // The folder of the user's plug-in libraries; no trailing separator.
    static QString LibraryFolder();
    // The folder that holds LibraryFolder() as plugins/, so that a user's
    // plug-in's files are in <base>/plugins/<name>/ (see PluginFolder).
    static QString Base();
    // The folder of the user's registry drop-ins; no trailing separator.
    static QString DropInFolder();
    // Whether the path is one of the user's drop-ins.
    static bool IsUserDropIn(const QString& path);

    // Why the folder or a file taken from it is left out, as a log line's
    // end; empty when it may be taken.
    static QString Refusal(const QString& path);
    // The drop-ins of a trusted drop-in folder in file-name order, each
    // trusted one; every one left out, and an untrusted folder, with a
    // warning. None when the folder does not exist.
    static QStringList DropInFiles();
    // Whether the library folder exists and may be taken; an untrusted one
    // with a warning (once for each call).
    static bool LibraryFolderTrusted();
};

#endif
