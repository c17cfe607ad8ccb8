// The user's plug-ins: records from the drop-ins of the user's plug-in
// folders, read after the installation's. They may add plug-ins, never
// replace or take away one the installation registers: a record that
// repeats an installed CLSID or name is dropped (addDropInRecord), one that
// claims the main frame's identifier too, and a rule of theirs that names an
// installed plug-in is ignored. Their libraries are loaded from the user's
// library folder only, each one only when it is the user's alone. Safe mode
// reads none of them.
#include "PluginContainer.h"
#include "PluginContainer_p.h"

#include "Log.h"
#include "PluginFolder.h"
#include "UserPluginFolders.h"

#include <QDir>

namespace {
const char kSource[] = "src/core/PluginContainer/PluginContainer";
}

PluginContainerPrivate::DropIns PluginContainerPrivate::readUserDropInRecords()
{
    if (!m_bUserFolders)
        return {};
    return readDropInRecords(UserPluginFolders::DropInFiles());
}

bool PluginContainerPrivate::isUserPlugin(const PluginInfo* info) const
{
    return m_setUserPlugins.contains(info->m_strClsid);
}

// A user's record may not claim the main frame's identifier, even when the
// installation has no record of that name.
bool PluginContainerPrivate::claimsMainFrame(const PluginInfo* info, const QString& path) const
{
    if (q->m_strMainPlugin.isEmpty()
        || (info->m_strClsid != q->m_strMainPlugin && info->m_strName != q->m_strMainPlugin))
        return false;
    CLOG_WARNING(Log::storage, "%s: %s: %s: the plug-in %s (%s) of the user's drop-in claims the main plug-in %s; "
                 "it is left out", kSource, "readDropIn", CLOG_L8(path), CLOG_L8(info->m_strName),
                 CLOG_L8(info->m_strClsid), CLOG_L8(q->m_strMainPlugin));
    return true;
}

// A rule of a user's drop-in may name the user's own plug-ins only.
bool PluginContainerPrivate::refusesUserRule(const QString& clsid)
{
    if (m_strDropIn.isEmpty() || !UserPluginFolders::IsUserDropIn(m_strDropIn) || m_setUserPlugins.contains(clsid)
        || !q->isPluginInList(clsid))
        return false;
    CLOG_WARNING(Log::storage, "%s: %s: %s: the installed plug-in %s cannot be changed by a drop-in of the user's; "
                 "the rule is ignored", kSource, "readDropInRules", CLOG_L8(m_strDropIn), CLOG_L8(clsid));
    return true;
}

// The user's library folder, when it may be taken, in its order.
QFileInfoList PluginContainerPrivate::userLibraryFiles(const QString& url)
{
    if (!UserPluginFolders::LibraryFolderTrusted())
        return {};
    const QDir folder(UserPluginFolders::LibraryFolder());
    return matchingLibraries(folder.entryInfoList(QStringList(), QDir::Files, QDir::Unsorted), url);
}

// Why the library of a user's plug-in is not loaded: it, or what its link
// leads to, is not the user's alone. Empty for an installed plug-in.
QString PluginContainerPrivate::userRefusal(const PluginInfo* info, const QString& path) const
{
    if (!isUserPlugin(info))
        return QString();
    const QString why = UserPluginFolders::Refusal(path);
    if (!why.isEmpty())
        CLOG_WARNING(Log::storage, "%s: %s: %s: the library %s of the user's plug-in folder is left out: %s", kSource,
                     "loadPlugin", CLOG_L8(info->m_strName), CLOG_L8(path), CLOG_L8(why));
    return why;
}

// Lets the readers of plug-in files find the user's plug-ins' folders.
void PluginContainerPrivate::publishUserPlugins()
{
    if (!m_bUserFolders)
        return;
    QStringList names;
    for (const PluginInfo* info : qAsConst(*q->m_pListPlugins)) {
        if (isUserPlugin(info))
            names << info->m_strName;
    }
    PluginFolder::SetUserPlugins(names, UserPluginFolders::Base());
}
