// One operator of the operator list: names and region by MCC and MNC.
// Passed by value between the core library and plug-ins: keep the fields in order.
#ifndef CANOPY_STMCCMNCITEM_H
#define CANOPY_STMCCMNCITEM_H

#include <QString>

struct _ST_MCCMNC_ITEM {
    QString strShortDescr;  // the name shown; translated when strLangId has a text
    QString strFullDescr;
    QString strRegion;      // the country of the entry; empty for an MCC-only answer
    QString strLangId;      // id of the name in the status bar plug-in's language file
};

#endif
