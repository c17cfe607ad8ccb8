/*
 * Moves a settings file from its old place to a new one and returns the path the caller must use
 * from then on. A rename that refuses to replace does the work, so a file already at the new place
 * is never lost. When both exist, the new one wins and the old one is set aside; when the move
 * fails for another reason, the old path is returned and its values stay in use.
 */
#include "SettingsMove.h"

#include "LogCategories.h"
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace sdk {

namespace {

const char kSource[] = "src/sdk/SettingsMove";
const char kFunction[] = "moveToConfig";

QByteArray native(const QString& path)
{
    return QDir::toNativeSeparators(path).toLocal8Bit();
}

}

QString SettingsMove::moveToConfig(const QString& oldFile, const QString& file)
{
    // With nothing to move, the new path is returned even if no file is there yet.
    if (QFileInfo(oldFile).absoluteFilePath() == QFileInfo(file).absoluteFilePath() || !QFileInfo(oldFile).isFile())
        return file;
    if (!PrivateFiles::makeFolder(QFileInfo(file).absolutePath())) {
        qCWarning(Log::storage, "%s: %s: the settings file %s cannot be moved: the folder %s cannot be created; it is used where "
                 "it is",
                 kSource, kFunction, native(oldFile).constData(), native(QFileInfo(file).absolutePath()).constData());
        return oldFile;
    }
    if (renameNoReplace(oldFile, file)) {
        // A rename keeps the file's mode, so looser bits from the old place are taken off here.
        PrivateFiles::makePrivate(file);
        qCInfo(Log::settings, "%s: %s: the settings file %s was moved to %s", kSource, kFunction, native(oldFile).constData(),
              native(file).constData());
        return file;
    }
    // The refusal to replace is the test for an existing file: a separate check beforehand would
    // leave a gap in which another process could create it.
    if (errno == EEXIST)
        return keepBoth(oldFile, file);
    qCWarning(Log::storage, "%s: %s: the settings file %s cannot be moved to %s: %s; it is used where it is", kSource, kFunction,
             native(oldFile).constData(), native(file).constData(), std::strerror(errno));
    return oldFile;
}

QString SettingsMove::keepBoth(const QString& oldFile, const QString& file)
{
    const QString aside = oldFile + QStringLiteral(".old");
    // An earlier ".old" file is not replaced either; the old file then stays where it is.
    if (renameNoReplace(oldFile, aside)) {
        qCWarning(Log::storage, "%s: %s: both %s and %s exist: the second is used, the first is kept as %s", kSource, kFunction,
                 native(oldFile).constData(), native(file).constData(), native(aside).constData());
    } else {
        qCWarning(Log::storage, "%s: %s: both %s and %s exist: the second is used, the first is left in place (%s: %s)", kSource,
                 kFunction, native(oldFile).constData(), native(file).constData(), native(aside).constData(),
                 std::strerror(errno));
    }
    return file;
}

// A file system whose rename cannot refuse to replace (EINVAL) gets the same
// from a hard link, which never replaces, and the removal of the old name.
bool SettingsMove::renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // link also fails with EEXIST when the target exists, so the caller's test holds on both ways.
    if (errno != EINVAL || ::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

}
