#include "SdkPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <dlfcn.h>

namespace sdk {

namespace {
QMutex s_mutex;
QString s_installDir;

QString libraryFolder()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&SdkPaths::installDirectory), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir::currentPath();
}
}

QString SdkPaths::userDataDirectory()
{
    QString dir = qEnvironmentVariable("CANOPY_USER_DATA");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/canopy");
    QDir().mkpath(dir);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString SdkPaths::installDirectory()
{
    QMutexLocker lock(&s_mutex);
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
    return userDataDirectory() + QStringLiteral("settings.ini");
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
