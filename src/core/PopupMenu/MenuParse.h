// Reads a menu definition file of a plug-in into a tree of top-level menus
// and their entries, and applies the customization section of the file for
// the operator the device reports.
//
// <dvktdoc>
//   <menu name="Main" parent="null">
//     <item type="POPUP" id="IDS_FILE">File</item>
//     <item type="SEPERATOR"/>
//     <menu name="File" parent="File"><item type="ITEM" id="IDS_QUIT">Quit</item></menu>
//   </menu>
//   <customize name="Operator">
//     <menu name="Main" parent="File"><item type="ITEM" action="rem" id="IDS_QUIT"/></menu>
//   </customize>
// </dvktdoc>
//
// The scan state of a reading is process-wide: files are read one at a time,
// on the thread that builds the user interface.
#ifndef CANOPY_MENUPARSE_H
#define CANOPY_MENUPARSE_H

#include "CoreExport.h"
#include "MenuXmlInfo.h"
#include "STMENUINFO.h"

#include <QList>
#include <QString>

class QXmlStreamReader;

namespace MENU {

class CORE_EXPORT MenuParse {
public:
    MenuParse();
    // Takes the operator name from the device, then reads
    // plugins/<folder>/<file> of the application folder.
    MenuParse(QString folder, QString file);
    ~MenuParse();
    MenuParse(const MenuParse&) = delete;
    MenuParse& operator=(const MenuParse&) = delete;

    // True when the file was read to the end without an XML error.
    bool LoadFile(QString folder, QString file);
    // Applies the customization section of plugins/<folder>/<file> for the
    // operator the device reports now to the tree read so far, as reading
    // the file would; the file's definitions are not read again. True when
    // the file was read to the end without an XML error.
    bool LoadCustomization(QString folder, QString file);
    bool ReadFile(QXmlStreamReader& reader);
    bool ReadInfo(QXmlStreamReader& reader);
    // Definitions from the current token to the end of the document; false
    // only when the parser has no list.
    bool ReadMenuItem(QXmlStreamReader& reader);
    // Moves on to the next token whose "name" is the operator's; false at
    // the end of the document.
    bool CustomizeOperator(QXmlStreamReader& reader);
    // Applies one section, up to its "customize" end tag.
    bool CustomizeItemParse(QXmlStreamReader& reader);

    // A new, empty top-level menu, placed before the first top-level menu
    // named `before` or last when there is none; null without a list.
    MENU::STMENUINFO* AddMenu(QString menu, QString before);
    MENU::MenuXmlInfo* AddMenuPopup(QString menu);
    MENU::MenuXmlInfo* AddMenuItem(QString menu, QString parent);
    MENU::MenuXmlInfo* AddMenuSeparator(QString menu, QString parent);
    // Appends to the first top-level menu named `menu` ("null" parent) or to
    // the first popup named `parent` in the top-level menus of that name.
    MENU::MenuXmlInfo* AddMenuType(QString menu, QString parent, int type);
    // As AddMenuType, but right after the first entry of that list whose id
    // is `after`; at the end when there is none.
    MENU::MenuXmlInfo* InsertMenuType(QString menu, QString parent, int type, QString after);
    void DeleteMenuPopup(QString menu, QString id);
    void DeleteMenuItem(QString menu, QString parent, QString id);

    // The device's customization name, empty when it reports none.
    QString GetOperator();
    QList<MENU::STMENUINFO*>* GetMenuInfoList() const;
    void release();

private:
    bool readPath(const QString& folder, const QString& file, bool (MenuParse::*read)(QXmlStreamReader&));
    bool readCustomization(QXmlStreamReader& reader);

    QList<MENU::STMENUINFO*>* m_pMenuInfoList;
    QString m_strFileName;
    QString m_strOperator;
};

}

#endif
