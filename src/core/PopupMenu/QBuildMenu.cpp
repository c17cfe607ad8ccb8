#include "QBuildMenu.h"

#include "CommonUtils.h"
#include "Log.h"
#include "MenuSource.h"
#include "MenuXmlInfo.h"

#include <QAction>
#include <QMenu>

namespace {
const char* const kSource = MenuSource::kName;

// The entry after which a separator follows the SMS separator setting.
const QLatin1String kSearchId("IDS_MENU_SEARCH");

// An action with the entry's caption, added to `menu` and reported.
QAction* addAction(MENU::MenuXmlInfo* entry, QMenu* menu, QObject* owner, QList<MENU::QActionInfo>* actions)
{
    QString text;
    entry->GetMenuName(text);
    QAction* action = new QAction(text, owner);
    menu->addAction(action);
    if (actions) {
        QString parent;
        entry->GetPopupParent(parent);
        actions->append(MENU::QActionInfo(action, entry->GetMenuTextID(), parent));
    }
    return action;
}

// The items and separators of a popup; popups inside popups are not built.
void fillPopup(QList<MENU::MenuXmlInfo*>& entries, QMenu* submenu, QObject* owner, QList<MENU::QActionInfo>* actions)
{
    for (MENU::MenuXmlInfo* entry : entries) {
        if (!entry)
            continue;
        if (entry->GetMenuType() == MENU::SEPERATOR)
            submenu->addSeparator();
        else if (entry->GetMenuType() == MENU::ITEM)
            addAction(entry, submenu, owner, actions);
    }
}
}

namespace MENU {

QBuildMenu::QBuildMenu(QString folder, QString file)
    : m_pMenuParse(folder.isEmpty() && file.isEmpty() ? nullptr : new MenuParse(folder, file))
    , m_pMenuInfoList(m_pMenuParse ? m_pMenuParse->GetMenuInfoList() : nullptr)
{
}

QBuildMenu::QBuildMenu(MenuParse* parser)
    : m_pMenuParse(parser)
    , m_pMenuInfoList(parser ? parser->GetMenuInfoList() : nullptr)
{
}

QBuildMenu::~QBuildMenu() { delete m_pMenuParse; }

QMenu* QBuildMenu::CreateMenuBar(QString name, QWidget* parent, QList<QActionInfo>* actions)
{
    CLOG_DEBUG(Log::ui, "%s: %s:CreateMenuBar ", kSource, "CreateMenuBar");
    if (name.isEmpty() || !m_pMenuParse || !parent || !m_pMenuInfoList)
        return nullptr;
    for (STMENUINFO* info : *m_pMenuInfoList) {
        if (!info || info->m_strMenuName != name)
            continue;
        QMenu* menu = new QMenu(parent);
        AddMenuItem(info, menu, parent, actions);
        return menu;
    }
    return nullptr;
}

bool QBuildMenu::AddMenuItem(STMENUINFO* info, QMenu* menu, QWidget* parent, QList<QActionInfo>* actions)
{
    CLOG_DEBUG(Log::ui, "%s: %s:AddMenuItem ", kSource, "AddMenuItem");
    if (!info || !info->m_pMenuXmlInfoList)
        return false;
    // Without a menu there is nothing to hold the actions: none is made.
    if (!menu)
        return true;
    // The actions belong to the widget given, else to the menu, so none is lost.
    QObject* owner = parent ? static_cast<QObject*>(parent) : menu;
    bool search = false;
    for (MenuXmlInfo* entry : *info->m_pMenuXmlInfoList) {
        if (!entry)
            continue;
        if (entry->GetMenuTextID() == kSearchId)
            search = true;
        if (entry->GetMenuType() == SEPERATOR) {
            if (!search || CommonUtils::GetSMSSeperatorConfigValue())
                menu->addSeparator();
            search = false;
            continue;
        }
        QAction* action = addAction(entry, menu, owner, actions);
        if (entry->GetMenuType() != POPUP)
            continue;
        QList<MenuXmlInfo*>* entries = entry->GetPopupMenuList();
        if (!entries)
            return false;
        // The submenu belongs to the menu it hangs in and goes with it.
        QMenu* submenu = new QMenu(menu);
        fillPopup(*entries, submenu, owner, actions);
        action->setMenu(submenu);
    }
    return true;
}

}
