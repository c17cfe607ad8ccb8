// The splash program belongs to the host that started it: when the host
// ends without closing it (killed, crashed), the splash ends too.
#ifndef CANOPY_PARENTDEATH_H
#define CANOPY_PARENTDEATH_H

namespace ParentDeath {
// Asks the kernel to end this process when its parent ends. Returns false
// when the host that started it has already gone (or is not its parent):
// the host named in the environment (SplashParent.h), else the parent.
bool EndWithParent();
}

#endif
