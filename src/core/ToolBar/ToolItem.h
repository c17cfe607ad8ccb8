// One button of a toolbar as its definition file describes it.
#ifndef CANOPY_TOOLITEM_H
#define CANOPY_TOOLITEM_H

#include "CoreExport.h"

#include <QString>

class QToolButton;

struct CORE_EXPORT ToolItem {
    ToolItem() = default;
    // The search flag follows the resource: set when it contains "SEARCH".
    ToolItem(int id, const QString& resource, const QString& enabledIcon, const QString& disabledIcon);

    int m_nId = 0;                     // the button's id in the button group
    QString m_strResource;
    QString m_strEnabledIcon;          // image file names in the plug-in's folder
    QString m_strDisabledIcon;
    bool m_bSearch = false;            // the button that opens the search box
    // The resource id of the button it follows when it is added to another
    // toolbar (the "after" attribute); empty for the end.
    QString m_strAfter;
    QToolButton* m_pButton = nullptr;  // set by CreateToolBar, owned by the toolbar widget
};

#endif
