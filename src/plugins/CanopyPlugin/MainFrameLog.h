// The main frame plug-in's logging category.
#ifndef CANOPY_MAINFRAMELOG_H
#define CANOPY_MAINFRAMELOG_H

#include "Log.h"

CLOG_CATEGORY(mainFrameLog, "canopy.plugin.canopyplugin")

#endif
