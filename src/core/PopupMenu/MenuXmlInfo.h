// One entry of a menu definition file: an item, a popup (which holds its own
// entries) or a separator, with the caption written in the file and the
// string id under which the plug-in's language file holds its text.
#ifndef CANOPY_MENUXMLINFO_H
#define CANOPY_MENUXMLINFO_H

#include "CoreExport.h"

#include <QList>
#include <QString>

namespace MENU {

// Entry types as the files write them ("ITEM", "POPUP", "SEPERATOR").
enum enMenuType { NONE = 0, ITEM = 1, POPUP = 2, SEPERATOR = 3 };

class CORE_EXPORT MenuXmlInfo {
public:
    MenuXmlInfo();
    ~MenuXmlInfo();
    MenuXmlInfo(const MenuXmlInfo&) = delete;
    MenuXmlInfo& operator=(const MenuXmlInfo&) = delete;

    int GetMenuType();
    void SetMenuType(int type);
    // The entries of a popup; empty for other types, null only when set so.
    QList<MENU::MenuXmlInfo*>* GetPopupMenuList();
    // Takes the list; deletes the previous list object but not its entries,
    // which stay with whoever moved them.
    void SetPopupMenuList(QList<MENU::MenuXmlInfo*>* list);
    void GetMenuName(QString& name);
    void SetMenuName(QString name);
    void GetMenuFullIntoPlugin(QString& text);
    void SetMenuFullIntoPlugin(QString text);
    // "null" in a top-level menu, the popup's name inside a popup, empty for
    // a popup entry.
    void GetPopupParent(QString& parent);
    void SetPopupParent(QString parent);
    QString GetMenuTextID();
    void SetMenuTextID(QString id);
    // The id of the entry it follows when it is merged into another tree
    // (the "after" attribute); empty for the end of its menu.
    QString GetInsertAfter();
    void SetInsertAfter(QString id);
    // Deletes the popup entries; the (then empty) list stays.
    void releaseXMlInfo();

private:
    QList<MENU::MenuXmlInfo*>* m_pPopupMenuList;
    int m_nMenuType;
    QString m_strMenuName;
    QString m_strMenuFullIntoPlugin;
    QString m_strPopupParent;
    QString m_strMenuTextID;
    QString m_strInsertAfter;
};

}

#endif
