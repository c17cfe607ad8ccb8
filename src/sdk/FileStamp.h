// What identifies one version of a file, from the raw stat values: the device
// and inode (a file replaced under its name is a new inode), the size and the
// modification time to the nanosecond. No time-zone conversion, so a stamp is
// cheap enough to take on every check. Used by the settings file and by the
// core's language files.
#ifndef CANOPY_SDK_FILESTAMP_H
#define CANOPY_SDK_FILESTAMP_H

#include "sdk.h"

#include <QString>

namespace sdk {

class SDK_EXPORT FileStamp {
public:
    // The file at `path` as it stands now (following a link).
    static FileStamp of(const QString& path);

    // Known: the file was stat'ed, or is certainly absent (ENOENT); two
    // stamps compare equal only when both are known.
    bool known() const { return m_bKnown; }
    bool exists() const { return m_bExists; }
    bool operator==(const FileStamp& o) const;
    bool operator!=(const FileStamp& o) const { return !(*this == o); }

private:
    bool m_bKnown = false;
    bool m_bExists = false;
    qint64 m_nDevice = 0, m_nInode = 0, m_nSize = 0, m_nMtimeSec = 0, m_nMtimeNsec = 0;
};

}

#endif
