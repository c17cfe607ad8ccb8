#include "FolderTrust.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why what stat found is not the user's alone; empty when it is.
QString ownershipRefusal(const struct stat& target)
{
    if (target.st_uid != ::geteuid())
        return QStringLiteral("is owned by another user (uid %1)").arg(target.st_uid);
    if (target.st_mode & S_IWGRP)
        return QStringLiteral("is writable by its group");
    if (target.st_mode & S_IWOTH)
        return QStringLiteral("is writable by every user");
    return QString();
}

}

QString FolderTrust::Refusal(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry;
    if (::lstat(name.constData(), &entry) != 0)
        return QStringLiteral("it cannot be examined: ") + QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISLNK(entry.st_mode)) {
        const QString why = ownershipRefusal(entry);
        return why.isEmpty() ? why : QStringLiteral("it ") + why;
    }
    struct stat target;
    if (::stat(name.constData(), &target) != 0)
        return QStringLiteral("it is a symbolic link that cannot be followed: ")
            + QString::fromLocal8Bit(std::strerror(errno));
    const QString why = ownershipRefusal(target);
    return why.isEmpty() ? why : QStringLiteral("it is a symbolic link to a file or folder that ") + why;
}
