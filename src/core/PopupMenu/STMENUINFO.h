// One top-level menu of a menu definition file: its name and its entries.
// A plain record; MenuParse allocates the entry list and frees both.
#ifndef CANOPY_STMENUINFO_H
#define CANOPY_STMENUINFO_H

#include "CoreExport.h"

#include <QList>
#include <QString>

namespace MENU {

class MenuXmlInfo;

struct CORE_EXPORT STMENUINFO {
    // The "name" attribute of the defining "menu" element.
    QString m_strMenuName;
    // Owned by the parser that built the record.
    QList<MENU::MenuXmlInfo*>* m_pMenuXmlInfoList = nullptr;
};

}

#endif
