/*
 * Turns the merged menu tree into the window's menu bar and a tray menu, and reports each
 * triggered entry through command() with its text id. build() compares the sources, discards the
 * old menus, merges, creates menus, sets their texts and then applies the recorded enabled and
 * withdrawn states again. Those two records are kept by text id rather than in the actions, so
 * they outlive each rebuild. The bar's and the tray's actions sit in two lists, since one id may
 * have an action in both and only the bar's take shortcuts.
 */
#include "MenuBinder.h"

#include "Change.h"
#include "MenuParse.h"
#include "STMENUINFO.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
const char kPlugin[] = "CanopyPlugin";
const char kTrayMenu[] = "TrayMenu";
const char kHelp[] = "IDS_MENU_HELP";

// The menu bar's menus in the tree's order; their names are the text ids of
// their titles.
QStringList barMenus(const MENU::MenuParse& tree)
{
    QStringList names;
    for (const MENU::STMENUINFO* info : *tree.GetMenuInfoList()) {
        // The tray menu comes from the same tree but must not appear in the bar; build() creates
        // it separately.
        if (info->m_strMenuName != QLatin1String(kTrayMenu))
            names << info->m_strMenuName;
    }
    return names;
}
}

MenuBinder::MenuBinder(QMainWindow* window)
    : QObject(window)
    , m_pWindow(window)
{
}

void MenuBinder::clear()
{
    // The window's own menu is only forgotten here, never deleted, as it is merely lent. After a
    // rebuild it has to be handed to addWindowMenu() again; the null pointer then lets the same
    // menu pass that method's early return.
    m_pWindow->menuBar()->clear();
    m_pWindowMenu = nullptr;
    qDeleteAll(m_menus);
    m_menus.clear();
    delete m_pTrayMenu;
    m_pTrayMenu = nullptr;
    // The actions belong to the window; submenus to their menus.
    for (const QList<MENU::QActionInfo>* list : {&m_barActions, &m_trayActions}) {
        for (const MENU::QActionInfo& info : *list)
            delete info.m_pAction;
    }
    m_barActions.clear();
    m_trayActions.clear();
}

void MenuBinder::build(const QList<Contributor>& contributors)
{
    const MenuMerge::Sources sources = MenuMerge::sources(contributors);
    // Leaving here keeps every QAction pointer and the window's own menu valid. It also skips the
    // texts, so a language change needs its own call to retranslate().
    if (m_bBuilt && sources == m_sources)
        return;
    m_sources = sources;
    m_bBuilt = true;
    clear();
    MENU::MenuParse* tree = m_merge.build(contributors);
    const QStringList names = barMenus(*tree);
    MENU::QBuildMenu builder(tree);
    for (const QString& name : names) {
        if (QMenu* menu = buildMenu(builder, name, true)) {
            m_menus << menu;
            m_pWindow->menuBar()->addMenu(menu);
        }
    }
    m_pTrayMenu = buildMenu(builder, QLatin1String(kTrayMenu), false);
    retranslate();
    // The new actions start without the earlier states. Each call writes an existing key back with
    // its own value, so the hash gains no entry while it is walked.
    for (auto it = m_enabled.constBegin(); it != m_enabled.constEnd(); ++it)
        setCommandEnabled(it.key(), it.value());
    for (const QString& id : qAsConst(m_withdrawn))
        setCommandOffered(id, false);
}

QMenu* MenuBinder::buildMenu(MENU::QBuildMenu& builder, const QString& name, bool withShortcuts)
{
    QList<MENU::QActionInfo> actions;
    QMenu* menu = builder.CreateMenuBar(name, m_pWindow, &actions);
    // A menu the builder does not deliver is left out of the bar; for the tray it means that
    // trayMenu() returns null.
    if (!menu)
        return nullptr;
    menu->setObjectName(name);
    connect(menu, &QMenu::aboutToShow, this, &MenuBinder::aboutToShow);
    for (const MENU::QActionInfo& info : qAsConst(actions)) {
        QAction* action = info.m_pAction;
        action->setObjectName(info.m_strMenuTextID);
        // The builder leaves a popup's submenu without a parent.
        if (QMenu* sub = action->menu()) {
            // The parent makes the submenu go when clear() deletes its menu. The flags are passed
            // along because setParent() without them would turn the popup window into a plain
            // child widget.
            if (!sub->parent())
                sub->setParent(menu, sub->windowFlags());
            connect(sub, &QMenu::aboutToShow, this, &MenuBinder::aboutToShow);
            continue;
        }
        const QString id = info.m_strMenuTextID;
        // The id is captured by value, since the list it comes from is local to this call. Entries
        // with a submenu never get here, so opening one sends no command.
        connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
    }
    (withShortcuts ? m_barActions : m_trayActions) << actions;
    return menu;
}

// Texts through the four-argument translation, which splits off the
// shortcut; only the menu bar's actions take the shortcut, so that it is
// never claimed twice.
void MenuBinder::applyText(QAction* action, const QString& id, bool withShortcut) const
{
    QString text;
    QKeySequence key;
    const QString plugin = m_merge.textPlugin(id);
    Change::tr(id, plugin.isEmpty() ? QLatin1String(kPlugin) : plugin, text, key);
    action->setText(text);
    if (withShortcut)
        action->setShortcut(key);
}

void MenuBinder::retranslate()
{
    // A menu's title is found by its object name, which buildMenu() set to the text id.
    for (QMenu* menu : qAsConst(m_menus))
        applyText(menu->menuAction(), menu->objectName(), false);
    for (const MENU::QActionInfo& info : qAsConst(m_barActions))
        applyText(info.m_pAction, info.m_strMenuTextID, !info.m_pAction->menu());
    for (const MENU::QActionInfo& info : qAsConst(m_trayActions))
        applyText(info.m_pAction, info.m_strMenuTextID, false);
}

template <typename Apply>
void MenuBinder::forEachAction(const QString& id, Apply apply) const
{
    for (const QList<MENU::QActionInfo>* list : {&m_barActions, &m_trayActions}) {
        for (const MENU::QActionInfo& info : *list) {
            if (info.m_strMenuTextID == id)
                apply(info.m_pAction);
        }
    }
}

// Records the wish even while the command is withdrawn. Enabling a withdrawn id stores true but
// leaves its actions disabled; offering it later finds the true and enables them.
void MenuBinder::setCommandEnabled(const QString& id, bool enabled)
{
    m_enabled.insert(id, enabled);
    const bool on = enabled && !m_withdrawn.contains(id);
    forEachAction(id, [on](QAction* action) { action->setEnabled(on); });
}

void MenuBinder::setCommandOffered(const QString& id, bool offered)
{
    if (offered)
        m_withdrawn.remove(id);
    else
        m_withdrawn.insert(id);
    // A command that was never switched on or off counts as enabled.
    const bool on = offered && m_enabled.value(id, true);
    forEachAction(id, [offered, on](QAction* action) {
        action->setVisible(offered);
        action->setEnabled(on);
    });
}

// Applied as given and not recorded: neither m_enabled nor m_withdrawn is consulted or changed, so
// a rebuild loses this state and the caller has to set it again.
void MenuBinder::setCommandState(const QString& id, const UICommandState& state)
{
    forEachAction(id, [&state](QAction* action) {
        action->setEnabled(state.enabled);
        // An action once checkable stays so, which keeps an unchecked toggle recognisable as one.
        // This precedes setChecked() because Qt shows a check only on a checkable action.
        action->setCheckable(state.checked || action->isCheckable());
        action->setChecked(state.checked);
        action->setVisible(state.visible);
    });
}

void MenuBinder::addWindowMenu(QMenu* menu)
{
    if (menu == m_pWindowMenu)
        return;
    if (m_pWindowMenu)
        m_pWindow->menuBar()->removeAction(m_pWindowMenu->menuAction());
    m_pWindowMenu = menu;
    if (!menu)
        return;
    // Without a Help menu this stays null, and insertMenu() then appends at the end of the bar.
    QAction* before = nullptr;
    for (QMenu* own : qAsConst(m_menus)) {
        if (own->objectName() == QLatin1String(kHelp))
            before = own->menuAction();
    }
    m_pWindow->menuBar()->insertMenu(before, menu);
}

QList<QAction*> MenuBinder::commandActions() const
{
    QList<QAction*> out;
    for (const MENU::QActionInfo& info : m_barActions) {
        if (!info.m_pAction->menu())
            out << info.m_pAction;
    }
    return out;
}
