/*
 * Builds one menu tree from the main frame's file and the plug-ins' menu files, and describes what
 * such a tree depends on so that a caller can skip an unneeded rebuild. Ids are claimed first
 * come, first served: the frame's before any plug-in's, then the plug-ins' in list order. Plug-in
 * trees come from the file cache and are only read; their entries are recreated in the new tree.
 * The operator's section is loaded last, over the merged result. The owners noted on the way later
 * answer whose texts and which CLSID belong to an id.
 */
#include "MenuMerge.h"

#include "CommonUtils.h"
#include "MenuParse.h"
#include "MenuXmlInfo.h"
#include "STMENUINFO.h"

namespace {
const char kFrame[] = "CanopyPlugin";
const char kFrameFile[] = "MainMenu.xml";
const char kHelp[] = "IDS_MENU_HELP";
const char kNull[] = "null";

bool hasMenu(const MENU::MenuParse& tree, const QString& name)
{
    for (const MENU::STMENUINFO* info : *tree.GetMenuInfoList()) {
        if (info->m_strMenuName == name)
            return true;
    }
    return false;
}

QString frameFile()
{
    return IdClaims::fileOf(QLatin1String(kFrame), QLatin1String(kFrameFile));
}

// The file's path and stamp.
QPair<QString, sdk::FileStamp> stamped(const QString& folder, const QString& file)
{
    const QString path = MenuFileCache::pathOf(folder, file);
    return {path, sdk::FileStamp::of(path)};
}
}

const char MenuMerge::kFile[] = "Menu.xml";

bool MenuMerge::Sources::operator==(const Sources& o) const
{
    return files == o.files && customization == o.customization && separator == o.separator;
}

MenuMerge::Sources MenuMerge::sources(const QList<Contributor>& contributors)
{
    Sources out;
    out.files << stamped(QLatin1String(kFrame), QLatin1String(kFrameFile));
    // A plug-in without a menu file merges nothing.
    for (const Contributor& from : contributors) {
        const QPair<QString, sdk::FileStamp> file = stamped(from.name, QLatin1String(kFile));
        // A file whose state could not be determined is listed as well, so it is not mistaken for
        // a missing one.
        if (file.second.exists() || !file.second.known())
            out.files << file;
    }
    out.customization = MENU::MenuParse().GetOperator();
    out.separator = CommonUtils::GetSMSSeperatorConfigValue();
    return out;
}

// Allocates a new tree on each call and hands it to the caller. The claims and owners start empty
// each time, so textPlugin() and commands() describe the latest build only.
MENU::MenuParse* MenuMerge::build(const QList<Contributor>& contributors)
{
    m_claims.clear();
    m_owners.clear();
    m_commands.clear();
    // Read without an operator: its section follows the merge.
    auto* tree = new MENU::MenuParse;
    tree->LoadFile(QLatin1String(kFrame), QLatin1String(kFrameFile));
    for (const MENU::STMENUINFO* info : *tree->GetMenuInfoList()) {
        m_claims.claim(info->m_strMenuName, frameFile());
        collectFrameIds(*info->m_pMenuXmlInfoList);
    }
    for (const Contributor& from : contributors) {
        if (const MENU::MenuParse* file = m_files.file(from.name, QLatin1String(kFile)))
            mergeFile(*tree, *file, from);
    }
    tree->LoadCustomization(QLatin1String(kFrame), QLatin1String(kFrameFile));
    return tree;
}

QHash<QString, QString> MenuMerge::commands() const
{
    QHash<QString, QString> out;
    // Each id here also has an owner, because claim() records the owner first.
    for (const QString& id : m_commands)
        out.insert(id, m_owners.value(id).clsid);
    return out;
}

void MenuMerge::collectFrameIds(const QList<MENU::MenuXmlInfo*>& entries)
{
    for (MENU::MenuXmlInfo* entry : entries) {
        m_claims.claim(entry->GetMenuTextID(), frameFile());
        if (entry->GetMenuType() == MENU::POPUP && entry->GetPopupMenuList())
            collectFrameIds(*entry->GetPopupMenuList());
    }
}

void MenuMerge::mergeFile(MENU::MenuParse& tree, const MENU::MenuParse& file, const Contributor& from)
{
    for (const MENU::STMENUINFO* info : *file.GetMenuInfoList()) {
        const QString menu = info->m_strMenuName;
        // A menu already in the tree, be it the frame's or an earlier plug-in's, is open to
        // everyone and needs no claim. Only a new menu claims its name, and when that is refused
        // its entries are dropped with it.
        if (!hasMenu(tree, menu)) {
            if (!claim(menu, from, false))
                continue;
            tree.AddMenu(menu, QLatin1String(kHelp));
        }
        mergeEntries(tree, menu, QLatin1String(kNull), *info->m_pMenuXmlInfoList, from);
    }
}

// Popups are taken at the top level of a menu only, as the builder builds them.
void MenuMerge::mergeEntries(MENU::MenuParse& tree, const QString& menu, const QString& parent,
                             const QList<MENU::MenuXmlInfo*>& entries, const Contributor& from)
{
    // Entries after the same named entry keep their order: each follows the
    // one placed before it.
    QString lastAfter;
    QString lastPlaced;
    for (MENU::MenuXmlInfo* entry : entries) {
        const int type = entry->GetMenuType();
        const bool popup = type == MENU::POPUP;
        // A popup inside a popup is skipped together with its entries.
        if ((popup && parent != QLatin1String(kNull)) || type == MENU::NONE)
            continue;
        const QString id = entry->GetMenuTextID();
        // Separators may repeat, so they claim nothing. A popup claims its id for its texts but is
        // not counted as a command.
        if (type != MENU::SEPERATOR && !claim(id, from, type == MENU::ITEM))
            continue;
        const QString wanted = entry->GetInsertAfter();
        // With A and B both wanting to follow X, A goes after X and B then goes after A, giving X,
        // A, B; using X for both would give X, B, A. When the entry placed last has no id to refer
        // to, the wanted name is used again.
        const QString after = !wanted.isEmpty() && wanted == lastAfter && !lastPlaced.isEmpty() ? lastPlaced : wanted;
        MENU::MenuXmlInfo* added =
            popup ? tree.AddMenuPopup(menu) : tree.InsertMenuType(menu, parent, type, after);
        if (!added)
            continue;
        // Updated only once an entry is placed, so a refused one never serves as an anchor for the
        // next.
        lastAfter = wanted;
        lastPlaced = id;
        QString name;
        entry->GetMenuName(name);
        added->SetMenuTextID(id);
        added->SetMenuName(name);
        // The children refer to their popup by its name, not by its text id.
        if (popup && entry->GetPopupMenuList())
            mergeEntries(tree, menu, name, *entry->GetPopupMenuList(), from);
    }
}

// Returns whether the entry may be merged. An empty id passes but is recorded nowhere, so it has
// no owner and is no command; an id refused by the claims gives false.
bool MenuMerge::claim(const QString& id, const Contributor& from, bool command)
{
    if (id.isEmpty() || !m_claims.claim(id, IdClaims::fileOf(from.name, QLatin1String(kFile))))
        return id.isEmpty();
    m_owners.insert(id, from);
    if (command)
        m_commands.insert(id);
    return true;
}
