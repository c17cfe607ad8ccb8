// The splash program belongs to the host that started it: when the host
// ends without closing it (killed, crashed), the splash ends too.
#ifndef CANOPY_PARENTDEATH_H
#define CANOPY_PARENTDEATH_H

namespace ParentDeath {
// Asks the kernel to end this process when its parent ends. Returns false
// when the parent has already gone.
bool EndWithParent();
}

#endif
