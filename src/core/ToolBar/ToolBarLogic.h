// Toolbars from definition files: reads the buttons a plug-in's toolbar file
// lists (only those whose plug-in is present and, for the call buttons,
// switched on in the settings), builds them with a QButtonGroup into a
// fixed-size layout on the plug-in's widget, adds an optional search box and
// switches the icons between enabled, disabled and mirrored images.
//
// Toolbar file:
//   <ToolBar count="N"> then N <item pluginname=".." resource=".." enabled="a.png"
//   disabled="b.png" id="1" [after="<resource>"]/> at any depth, then optionally
//   <GroupInGroup enable="1"/>. "after" matters only where a toolbar takes
//   another file's buttons.
//
// The owning plug-in connects the button group (ids are the item ids) and the
// search edit's controlN()/controlF() itself, and calls DestroyToolButtonGroup
// before its widget goes away.
#ifndef CANOPY_TOOLBARLOGIC_H
#define CANOPY_TOOLBARLOGIC_H

#include "CoreExport.h"
#include "ToolItem.h"

#include <QList>
#include <QString>

class IPluginContainer;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;
class QXmlStreamReader;
class SearchLineEdit;

class CORE_EXPORT ToolBarLogic {
public:
    ToolBarLogic() = delete;

    // Reads the toolbar file into items (cleared first); bGroupInGroup is only
    // written when the file has a GroupInGroup element after its items.
    static void GetXmlData(QString strXmlPath, QList<ToolItem>& items, bool& bGroupInGroup, QString strUnused);
    static void getToolBarCoount(QXmlStreamReader& reader, int& nCount);
    // For tools that check a toolbar file: the next nCount item elements
    // after getToolBarCoount, every one taken whatever its plug-in; false
    // when the document ends first.
    static bool ReadAllItems(QXmlStreamReader& reader, int nCount, QList<ToolItem>& items);
    // Whether the container yields the plug-in (loading and initialising it).
    static bool getPlugin(QString strPluginName);
    // "ToolBar_" followed by the plug-in name.
    static QString GetObjectName(QString strPluginName);

    // Buttons for the items on pParent; the search box is built but not shown
    // when the three search arguments are non-null.
    static bool CreateToolBar(QString strPluginFolder, QWidget* pParent, QList<ToolItem>& items,
                              QButtonGroup** ppGroup, QHBoxLayout** ppSearchLayout, SearchLineEdit** ppSearchEdit,
                              QLabel** ppSearchLabel);
    static bool createSearchBox(QHBoxLayout** ppLayout, SearchLineEdit** ppEdit, QString strIconPath,
                                QLabel** ppLabel);
    static void ShowHideSearchBox(QWidget* pToolBar, QHBoxLayout* pSearchLayout, SearchLineEdit* pEdit, bool bShow);

    // 0 done, 3 no item has that id.
    static int EnableDisableItem(QString strPluginFolder, QList<ToolItem>& items, int nId, bool bEnable);
    static void ChangeToolBarIconDirection(QString strPluginFolder, QList<ToolItem>& items, bool bMirror,
                                           QLabel** ppSearchLabel);
    static void setIcon(QToolButton* pButton, bool bEnabled, QString strImagePath);
    static void setMirrorIcon(QToolButton* pButton, bool bEnabled, QString strImagePath, bool bMirror);

    // Deletes the buttons and the group and forgets the plug-in container.
    static void DestroyToolButtonGroup(QList<ToolItem>& items, QButtonGroup** ppGroup);

private:
    static QString iconPath(const QString& strPluginFolder, const QString& strIcon);
    static bool takeItem(const QString& strPluginName);
    static bool readItems(QXmlStreamReader& reader, int nCount, QList<ToolItem>& items, bool bAll);
    static void readGroupInGroup(QXmlStreamReader& reader, bool& bGroupInGroup);

    static IPluginContainer* m_pPluginContainer;
};

#endif
