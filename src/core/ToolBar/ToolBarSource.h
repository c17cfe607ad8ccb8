// The source name the toolbar's log lines carry.
#ifndef CANOPY_TOOLBARSOURCE_H
#define CANOPY_TOOLBARSOURCE_H

namespace ToolBarSource {
constexpr char kName[] = "src/core/ToolBar/ToolBarLogic";
}

#endif
