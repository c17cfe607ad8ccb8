// The source name the menu parser's and the menu builder's log lines carry.
#ifndef CANOPY_MENUSOURCE_H
#define CANOPY_MENUSOURCE_H

namespace MenuSource {
constexpr char kName[] = "src/core/PopupMenu/MenuParse";
}

#endif
