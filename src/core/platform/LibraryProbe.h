// Whether a plug-in library can be loaded, found out without loading it into
// the caller: a tool that checks an installation must not run a plug-in's
// code, nor keep its library. The library is loaded with every symbol
// resolved, as the container loads it, in a child process that ends
// straight after; the caller gets the loader's error text.
#ifndef CANOPY_LIBRARYPROBE_H
#define CANOPY_LIBRARYPROBE_H

#include "CoreExport.h"

#include <QString>

class CORE_EXPORT LibraryProbe {
public:
    // The loader's error text for the library (a missing symbol, a file that
    // is no library), or why the try ended otherwise; empty when it loads.
    static QString LoadError(const QString& path);
};

#endif
