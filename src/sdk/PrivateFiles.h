// The files and folders Canopy writes for the user are the user's alone: a
// file is created 0600 and a folder 0700, whatever looser bits the umask
// would allow, for the SDK, the core library and the host alike.
//
// A file is replaced whole: the new content goes to a fresh file beside it
// ("<name>.XXXXXX"), which is then renamed over the name. So a replaced file
// is private even when the old one was not, and nothing is ever written
// through a symbolic link, into a FIFO or a device, or to the missing target
// of a dangling link that stands at the name: the new file takes its place.
#ifndef CANOPY_SDK_PRIVATEFILES_H
#define CANOPY_SDK_PRIVATEFILES_H

#include "sdk.h"

#include <QByteArray>
#include <QString>

namespace sdk {

class SDK_EXPORT PrivateFiles {
public:
    // Creates the folder, and every missing folder above it, 0700. Folders
    // that exist are left as they are. True when it is a folder now.
    static bool makeFolder(const QString& path);

    // Opens the file for appending, created 0600 when missing. Never waits
    // for a FIFO's reader. A file descriptor (close-on-exec), or -1 with
    // errno set.
    static int openForAppend(const QString& path);

    // Replaces the file's content as described above. With sync the new
    // file and then its folder are synced, so the content survives a power
    // cut. On failure the file is unchanged and *error says why.
    static bool replace(const QString& path, const QByteArray& content, bool sync, QString* error);

    // Writes the content into the regular file at the name, in place, for a
    // file whose folder forbids replacing it: nothing is created, a link is
    // not followed, and the file is made 0600. Not atomic: a reader may find
    // it cut short. On failure *error says why.
    static bool overwrite(const QString& path, const QByteArray& content, QString* error);

    // Removes what stands at the name (a link, never its target). Where the
    // folder forbids that, a regular file there is emptied instead. True
    // when nothing, or only an empty file, is left; else *error says why
    // it could not be removed.
    static bool remove(const QString& path, QString* error);

    // Makes a regular file of ours 0600, for files that another library
    // creates with the umask's mode (Qt's lock files). A symbolic link is
    // not followed. False when the file could not be changed.
    static bool makePrivate(const QString& path);
};

}

#endif
