// The Tierpick plug-in's logging category.
#ifndef CANOPY_TIERPICKLOG_H
#define CANOPY_TIERPICKLOG_H

#include "Log.h"

CLOG_CATEGORY(tierpickLog, "canopy.plugin.tierpick")

#endif
