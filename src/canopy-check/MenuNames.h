// The element and type names of a menu file, as the menu reader knows them.
#ifndef CANOPY_CHECK_MENUNAMES_H
#define CANOPY_CHECK_MENUNAMES_H

#include <QString>

namespace MenuNames {
const QString kMenu = QStringLiteral("menu");
const QString kItem = QStringLiteral("item");
const QString kCustomize = QStringLiteral("customize");
const QString kNull = QStringLiteral("null");
const QString kPopup = QStringLiteral("POPUP");
const QString kEntry = QStringLiteral("ITEM");
// Spelt as the files spell it.
const QString kSeparator = QStringLiteral("SEPERATOR");
}

#endif
