/*
 * Builds the three per-user folder paths by passing each folder's XDG variable and home default to
 * one shared lookup, which reads the environment afresh on every call, so nothing is cached in
 * between.
 */
#include "UserFolders.h"

#include <QDir>
#include <QtGlobal>

namespace sdk {

namespace {

QString withSeparator(QString folder)
{
    // A folder that already ends in a slash gets no second one: "/tmp/u" and "/tmp/u/" both give
    // "/tmp/u/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// $CANOPY_USER_DATA, else <XDG variable or its default>/canopy. A relative
// XDG value is ignored, as the base-directory rules say.
QString canopyFolder(const char* variable, const char* defaultUnderHome)
{
    const QString single = qEnvironmentVariable("CANOPY_USER_DATA");
    if (!single.isEmpty())
        return withSeparator(single);
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QLatin1Char('/') + QLatin1String(defaultUnderHome);
    return withSeparator(base + QStringLiteral("/canopy"));
}

}

QString UserFolders::dataFolder()
{
    return canopyFolder("XDG_DATA_HOME", ".local/share");
}

QString UserFolders::configFolder()
{
    return canopyFolder("XDG_CONFIG_HOME", ".config");
}

QString UserFolders::stateFolder()
{
    return canopyFolder("XDG_STATE_HOME", ".local/state");
}

}
