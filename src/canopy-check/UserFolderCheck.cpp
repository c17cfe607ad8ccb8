#include "UserFolderCheck.h"

#include "Findings.h"
#include "UserPluginFolders.h"

#include <QFileInfo>
#include <QLibrary>

UserFolderCheck::UserFolderCheck(Findings& findings)
    : m_findings(findings)
{
}

void UserFolderCheck::run()
{
    if (checkFolder(UserPluginFolders::DropInFolder(), "drop-in"))
        checkFiles(UserPluginFolders::DropInFolder(), {QStringLiteral("*.xml")}, "drop-in");
    if (checkFolder(UserPluginFolders::LibraryFolder(), "plug-in"))
        checkFiles(UserPluginFolders::LibraryFolder(), {}, "library");
}

bool UserFolderCheck::checkFolder(const QString& folder, const char* what)
{
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink())
        return false;
    return taken("user-folder-unsafe", folder,
                 QStringLiteral("the user's %1 folder is left out with everything in it").arg(QLatin1String(what)));
}

// The files the application would take from the folder: the drop-ins by
// their name, the libraries as the loader tells one.
void UserFolderCheck::checkFiles(const QString& folder, const QStringList& filters, const char* what)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(filters, QDir::Files | QDir::CaseSensitive, QDir::Name)) {
        if (filters.isEmpty() && !QLibrary::isLibrary(name))
            continue;
        taken("user-file-unsafe", dir.filePath(name),
              QStringLiteral("the user's %1 is left out").arg(QLatin1String(what)));
    }
}

bool UserFolderCheck::taken(const char* code, const QString& path, const QString& consequence)
{
    const QString why = UserPluginFolders::Refusal(path);
    if (why.isEmpty())
        return true;
    m_findings.error(code, path, Position(), QStringLiteral("%1: %2").arg(consequence, why));
    return false;
}
