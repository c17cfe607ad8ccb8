/*
 * Builds the SDK's file paths from the folders UserFolders gives and from an installation folder
 * held here under a mutex. Installation paths are put together anew at each call, so they follow a
 * later setInstallDirectory. Only the user-data path creates its folder on the way.
 */
#include "SdkPaths.h"

#include "PrivateFiles.h"
#include "UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <dlfcn.h>

namespace sdk {

namespace {
QMutex s_mutex;
QString s_installDir;
const char kSettingsName[] = "settings.ini";

QString libraryFolder()
{
    Dl_info info;
    // dladdr names the loaded object that contains this function, which for a shared library is
    // the library's file and not the executable.
    if (dladdr(reinterpret_cast<void*>(&SdkPaths::installDirectory), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir::currentPath();
}
}

QString SdkPaths::userDataDirectory()
{
    const QString dir = UserFolders::dataFolder();
    PrivateFiles::makeFolder(dir);
    return dir;
}

QString SdkPaths::installDirectory()
{
    QMutexLocker lock(&s_mutex);
    // Looked up once and then kept; setting an empty path brings the lookup back.
    if (s_installDir.isEmpty())
        s_installDir = libraryFolder();
    return s_installDir;
}

void SdkPaths::setInstallDirectory(const QString& path)
{
    QMutexLocker lock(&s_mutex);
    s_installDir = path;
}

QString SdkPaths::settingsFile()
{
    return UserFolders::configFolder() + QLatin1String(kSettingsName);
}

QString SdkPaths::oldSettingsFile()
{
    return UserFolders::dataFolder() + QLatin1String(kSettingsName);
}

QString SdkPaths::devicesFile()
{
    return userDataDirectory() + QStringLiteral("devices.conf");
}

QString SdkPaths::defaultsFile()
{
    return installDirectory() + QStringLiteral("/config/settings_defaults.ini");
}

QString SdkPaths::iniFile()
{
    return installDirectory() + QStringLiteral("/config/canopy.ini");
}

}
