// How the platform names a plug-in library: the one file name that is the
// library named exactly after a plug-in's url, where the name alone can tell.
#ifndef CANOPY_LIBRARYNAME_H
#define CANOPY_LIBRARYNAME_H

#include <QString>

class LibraryName {
public:
    // "<url>.so" on Linux. Empty when other file names could be such a
    // library as well (a url with a dot, as "Name.so" with "Name.so.1") or
    // when the url is no plain file name (a separator, a hidden name): then
    // only a listing of the folder can tell.
    static QString Exact(const QString& url);
};

#endif
