// Builds a QMenu with its QActions for one top-level menu of a menu
// definition file. It neither translates nor connects: for every action it
// made it hands back the action with the entry's string id and popup parent,
// and the caller sets the text (Change::tr) and connects the action.
//
//   MENU::QBuildMenu builder("CanopyPlugin", "MainMenu.xml");
//   QList<MENU::QActionInfo> actions;
//   QMenu* file = builder.CreateMenuBar("File", window, &actions);
#ifndef CANOPY_QBUILDMENU_H
#define CANOPY_QBUILDMENU_H

#include "CoreExport.h"
#include "MenuParse.h"
#include "QActionInfo.h"
#include "STMENUINFO.h"

#include <QList>
#include <QString>

class QMenu;
class QWidget;

namespace MENU {

class CORE_EXPORT QBuildMenu {
public:
    // Reads plugins/<folder>/<file>; two empty strings give a builder
    // without a parser, which builds nothing.
    QBuildMenu(QString folder, QString file);
    // Builds from a tree read (and edited) before; takes the parser.
    explicit QBuildMenu(MENU::MenuParse* parser);
    ~QBuildMenu();
    QBuildMenu(const QBuildMenu&) = delete;
    QBuildMenu& operator=(const QBuildMenu&) = delete;

    // A new menu, owned by `parent`, for the first top-level menu called
    // `name`; null for an empty or unknown name or a null parent. The
    // actions made are appended to `actions` (when it is not null).
    QMenu* CreateMenuBar(QString name, QWidget* parent, QList<MENU::QActionInfo>* actions);
    // Fills `menu` with the entries of `info`; false when an entry could not
    // be built (a popup without a list), which ends the building.
    bool AddMenuItem(MENU::STMENUINFO* info, QMenu* menu, QWidget* parent, QList<MENU::QActionInfo>* actions);

private:
    MENU::MenuParse* m_pMenuParse;
    QList<MENU::STMENUINFO*>* m_pMenuInfoList;
};

}

#endif
