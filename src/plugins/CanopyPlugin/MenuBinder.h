// The main window's menu bar and the tray menu, built by the core's menu
// builder from MainMenu.xml with the contributing plug-ins' menu files
// merged in (MenuMerge) and the operator's customization: texts and
// shortcuts from the owner's language file, each entry's action tied to
// the command named by its text id.
#ifndef CANOPY_MENUBINDER_H
#define CANOPY_MENUBINDER_H

#include "IUICommandPlugin.h"
#include "MenuMerge.h"
#include "QBuildMenu.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class QAction;
class QMainWindow;
class QMenu;

class MenuBinder : public QObject {
    Q_OBJECT

public:
    explicit MenuBinder(QMainWindow* window);

    // Builds the menus afresh from the definition files of the main frame
    // and of the contributing plug-ins (their texts read); the customization
    // is the one the device reports now. Menus built from the same files
    // as they stand now, for the same customization, stay as they are.
    void build(const QList<Contributor>& contributors);
    void retranslate();
    void setCommandEnabled(const QString& id, bool enabled);
    void setCommandState(const QString& id, const UICommandState& state);
    // An entry not offered is hidden and disabled in this build and every
    // later one, so that neither the menus nor the command search show it.
    void setCommandOffered(const QString& id, bool offered);
    // The plug-ins' entries by text id, with the CLSID of their plug-in.
    QHash<QString, QString> contributedCommands() const { return m_merge.commands(); }
    // Puts a menu of the window's own (not built from the files) before
    // Help, in place of the one put there before; null takes that away.
    void addWindowMenu(QMenu* menu);
    QMenu* trayMenu() const { return m_pTrayMenu; }
    // The menu bar's actions that run a command, in menu order.
    QList<QAction*> commandActions() const;

signals:
    void command(const QString& id);
    // A menu or submenu is about to show.
    void aboutToShow();

private:
    QMenu* buildMenu(MENU::QBuildMenu& builder, const QString& name, bool withShortcuts);
    void applyText(QAction* action, const QString& id, bool withShortcut) const;
    void clear();
    template <typename Apply>
    void forEachAction(const QString& id, Apply apply) const;

    QMainWindow* m_pWindow;
    MenuMerge m_merge;
    MenuMerge::Sources m_sources;  // of the menus built
    bool m_bBuilt = false;
    QPointer<QMenu> m_pWindowMenu;  // lent by the window
    QList<QMenu*> m_menus;  // the menu bar's, in order
    QMenu* m_pTrayMenu = nullptr;
    QList<MENU::QActionInfo> m_barActions;
    QList<MENU::QActionInfo> m_trayActions;
    QHash<QString, bool> m_enabled;  // commands switched on or off so far
    QSet<QString> m_withdrawn;       // commands not offered
};

#endif
