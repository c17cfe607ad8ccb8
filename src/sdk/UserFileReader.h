// Reads a small file from the user's folders (the settings, the devices
// file, the crash guard's record) without trusting what stands at its name:
// only a regular file is opened, so a FIFO, a device or a socket never
// blocks or floods the reader; a symbolic link is followed only to a file of
// the user running Canopy or of the owner of the folder that holds the link;
// a file larger than the reader's cap is not read at all. A folder at the
// name, or a dangling link, is no file: it reads as absent, and whoever
// writes there replaces the name (see PrivateFiles), never the missing target.
#ifndef CANOPY_SDK_USERFILEREADER_H
#define CANOPY_SDK_USERFILEREADER_H

#include "sdk.h"

#include <QByteArray>
#include <QString>

namespace sdk {

class SDK_EXPORT UserFileReader {
public:
    enum Status {
        Read,     // *content holds the whole file
        Absent,   // no file at the name; *content is empty
        Refused,  // not read; *content is empty and *why says why, for a log line
    };

    static Status read(const QString& path, qint64 cap, QByteArray* content, QString* why);

    // The cap as a log line gives it: "64 KiB", "16 MiB", or in bytes.
    static QString capText(qint64 cap);
};

}

#endif
