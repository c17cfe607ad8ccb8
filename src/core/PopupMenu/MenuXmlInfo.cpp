/*
 * Holds one menu entry and the list of entries below it, which it owns, so deleting an entry
 * deletes its whole subtree through releaseXMlInfo. The list is created with the entry whatever
 * its type, and entries can be added at once; it is null only after SetPopupMenuList was given
 * null.
 */
#include "MenuXmlInfo.h"

namespace MENU {

MenuXmlInfo::MenuXmlInfo()
    : m_pPopupMenuList(new QList<MenuXmlInfo*>)
    , m_nMenuType(NONE)
{
}

MenuXmlInfo::~MenuXmlInfo()
{
    releaseXMlInfo();
    delete m_pPopupMenuList;
}

int MenuXmlInfo::GetMenuType() { return m_nMenuType; }
void MenuXmlInfo::SetMenuType(int type) { m_nMenuType = type; }

QList<MenuXmlInfo*>* MenuXmlInfo::GetPopupMenuList() { return m_pPopupMenuList; }

void MenuXmlInfo::SetPopupMenuList(QList<MenuXmlInfo*>* list)
{
    // Setting the list already held must not free it and then keep the pointer.
    if (list == m_pPopupMenuList)
        return;
    delete m_pPopupMenuList;
    m_pPopupMenuList = list;
}

void MenuXmlInfo::GetMenuName(QString& name) { name = m_strMenuName; }
void MenuXmlInfo::SetMenuName(QString name) { m_strMenuName = name; }
void MenuXmlInfo::GetMenuFullIntoPlugin(QString& text) { text = m_strMenuFullIntoPlugin; }
void MenuXmlInfo::SetMenuFullIntoPlugin(QString text) { m_strMenuFullIntoPlugin = text; }
void MenuXmlInfo::GetPopupParent(QString& parent) { parent = m_strPopupParent; }
void MenuXmlInfo::SetPopupParent(QString parent) { m_strPopupParent = parent; }
QString MenuXmlInfo::GetMenuTextID() { return m_strMenuTextID; }
void MenuXmlInfo::SetMenuTextID(QString id) { m_strMenuTextID = id; }
QString MenuXmlInfo::GetInsertAfter() { return m_strInsertAfter; }
void MenuXmlInfo::SetInsertAfter(QString id) { m_strInsertAfter = id; }

void MenuXmlInfo::releaseXMlInfo()
{
    if (!m_pPopupMenuList)
        return;
    qDeleteAll(*m_pPopupMenuList);
    // Drops the freed pointers, so a later call or the destructor does not delete them again.
    m_pPopupMenuList->clear();
}

}
