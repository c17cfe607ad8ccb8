/*
 * Takes a file's identity with a single stat call and compares two such identities field by field.
 */
#include "FileStamp.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace sdk {

FileStamp FileStamp::of(const QString& path)
{
    FileStamp s;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // A missing file counts as known, so two stamps of an absent path are equal; after another
        // error, such as EACCES, a stamp is unequal even to itself.
        s.m_bKnown = errno == ENOENT;
        return s;
    }
    s.m_bKnown = s.m_bExists = true;
    s.m_nDevice = qint64(st.st_dev);
    s.m_nInode = qint64(st.st_ino);
    s.m_nSize = qint64(st.st_size);
    s.m_nMtimeSec = qint64(st.st_mtim.tv_sec);
    s.m_nMtimeNsec = qint64(st.st_mtim.tv_nsec);
    return s;
}

bool FileStamp::operator==(const FileStamp& o) const
{
    return m_bKnown && o.m_bKnown && m_bExists == o.m_bExists && m_nDevice == o.m_nDevice && m_nInode == o.m_nInode
        && m_nSize == o.m_nSize && m_nMtimeSec == o.m_nMtimeSec && m_nMtimeNsec == o.m_nMtimeNsec;
}

}
