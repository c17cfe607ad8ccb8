/*
 * Builds the paths of the user's library and drop-in folders and decides what may be taken from
 * them. Refusal asks FolderTrust for the reason against a path, and an empty reason means it is
 * taken. The drop-in folder is checked before its files are listed, then each file on its own, so
 * one refused file does not cost the others.
 */
#include "UserPluginFolders.h"

#include "FolderTrust.h"
#include "Log.h"
#include "PluginContainer.h"
#include "UserFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {
const char kSource[] = "src/core/PluginContainer/UserPluginFolders";

QString withoutSeparator(QString folder)
{
    // The size check keeps the root folder "/" from becoming an empty string.
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    return folder;
}

// Whether the folder may be read: false, with a warning, when it exists and
// is not the user's alone.
bool folderTaken(const QString& folder, const char* what)
{
    // exists() follows links, so a dangling link counts as absent there; the second test sends it
    // on to the trust check instead of passing over it silently.
    if (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink())
        return false;
    const QString why = UserPluginFolders::Refusal(folder);
    if (why.isEmpty())
        return true;
    CLOG_WARNING(Log::storage, "%s: %s: the user's %s folder %s is left out: %s", kSource, "folderTaken", what,
                 CLOG_L8(folder), CLOG_L8(why));
    return false;
}
}

QString UserPluginFolders::LibraryFolder()
{
    return Base() + QLatin1String("/plugins");
}

QString UserPluginFolders::Base()
{
    return withoutSeparator(sdk::UserFolders::dataFolder());
}

QString UserPluginFolders::DropInFolder()
{
    return sdk::UserFolders::configFolder() + QLatin1String("plugins.d");
}

bool UserPluginFolders::IsUserDropIn(const QString& path)
{
    // Compares paths as text: only a file directly in the folder matches, whether or not it
    // exists, and links are not resolved.
    return QFileInfo(path).absolutePath() == QFileInfo(DropInFolder()).absoluteFilePath();
}

QString UserPluginFolders::Refusal(const QString& path)
{
    return FolderTrust::Refusal(path);
}

// Listed as the installation's drop-ins are: the user's configuration
// folder stands where config/ stands for the installation.
QStringList UserPluginFolders::DropInFiles()
{
    if (!folderTaken(DropInFolder(), "drop-in"))
        return {};
    QStringList taken;
    for (const QString& path : PluginContainer::GetDropInFiles(sdk::UserFolders::configFolder() + QLatin1String("pluginslib.xml"))) {
        const QString why = Refusal(path);
        if (why.isEmpty()) {
            taken << path;
            continue;
        }
        CLOG_WARNING(Log::storage, "%s: %s: the user's drop-in %s is left out: %s", kSource, "DropInFiles",
                     CLOG_L8(path), CLOG_L8(why));
    }
    return taken;
}

bool UserPluginFolders::LibraryFolderTrusted()
{
    return folderTaken(LibraryFolder(), "plug-in");
}
