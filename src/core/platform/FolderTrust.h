// Whether a folder the user may fill with plug-ins, or a file taken from it,
// can be trusted with the running user's process: it must belong to that
// user and be writable by nobody else (neither its group nor others may
// write it). A symbolic link is judged by what it leads to, so a link to
// another user's file, or to a file anyone may change, is refused as that
// file would be.
#ifndef CANOPY_FOLDERTRUST_H
#define CANOPY_FOLDERTRUST_H

#include "CoreExport.h"

#include <QString>

class CORE_EXPORT FolderTrust {
public:
    // Why the folder or file at the path is not to be taken, as the end of a
    // log line ("it is writable by its group"); empty when it may be. A path
    // where nothing stands is refused too.
    static QString Refusal(const QString& path);
};

#endif
