// Menu definition files of a test plug-in folder in the application folder,
// and a compact text form of a parsed tree and of a built menu so a test can
// compare a whole structure in one line.
//
// Tree: top-level menus "Name[...]" joined by " | "; entries joined by ", ":
//   I:caption#id@parent   item
//   S@parent              separator
//   P:caption#id@parent{...}  popup with its entries
// Menu: captions joined by ", ", "-" for a separator, "{...}" for a submenu.
#ifndef CANOPY_TEST_MENUFILES_H
#define CANOPY_TEST_MENUFILES_H

#include "AppFolder.h"

#include <QByteArray>
#include <QString>

class QMenu;

namespace MENU {
class MenuParse;
class MenuXmlInfo;
}

class MenuFiles {
public:
    static const QString kFolder;
    static const QString kFile;

    // plugins/<kFolder>/<file> under the application folder.
    static QString path(const QString& file = kFile);
    // A document: the XML declaration and <dvktdoc> around `body`.
    static QByteArray document(const QString& body);
    // Writes the bytes as they are.
    void write(const QByteArray& content, const QString& file = kFile);

    static QString tree(const MENU::MenuParse& parser);
    static QString entry(MENU::MenuXmlInfo* entry);
    static QString menu(const QMenu* menu);

private:
    AppFolder m_app;
};

#endif
