/*
 * Holds the process's umask at a known value and reads modes with lstat.
 */
#include "FileModes.h"

#include <QFile>
#include <sys/stat.h>

FileModes::FileModes()
    : m_previous(::umask(022))
{
}

FileModes::~FileModes()
{
    ::umask(m_previous);
}

QString FileModes::of(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    // The mask drops the file type: 0100600 becomes "600".
    return QString::number(st.st_mode & 07777, 8);
}
