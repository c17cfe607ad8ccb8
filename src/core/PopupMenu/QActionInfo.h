// One action the menu builder created: the action, the string id of its
// entry (for the caller's translation) and the entry's popup parent.
#ifndef CANOPY_QACTIONINFO_H
#define CANOPY_QACTIONINFO_H

#include "CoreExport.h"

#include <QString>

class QAction;

namespace MENU {

struct CORE_EXPORT QActionInfo {
    QActionInfo() = default;
    QActionInfo(QAction* action, const QString& textId, const QString& popupParent)
        : m_pAction(action)
        , m_strMenuTextID(textId)
        , m_strPopupParent(popupParent)
    {
    }

    QAction* m_pAction = nullptr;
    QString m_strMenuTextID;
    QString m_strPopupParent;
};

}

#endif
