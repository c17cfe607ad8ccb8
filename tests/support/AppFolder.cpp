/*
 * Writes files below a fixed test folder and notes their relative paths, which the destructor
 * walks to delete them again. Folders made on the way are left in place.
 */
#include "AppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

AppFolder::~AppFolder()
{
    for (const QString& file : m_files)
        QFile::remove(path() + QLatin1Char('/') + file);
}

QString AppFolder::path()
{
    return QStringLiteral(CANOPY_TEST_DIR);
}

void AppFolder::write(const QString& relative, const QByteArray& content)
{
    const QString full = path() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    // A path written twice is listed once. remove() leaves the entry here; the destructor's second
    // delete then finds nothing and just returns false.
    if (!m_files.contains(relative))
        m_files << relative;
}

void AppFolder::remove(const QString& relative)
{
    QFile::remove(path() + QLatin1Char('/') + relative);
}

void AppFolder::writeRegistry(const QString& mainPlugin, const QString& plugins, const QString& rules)
{
    write(QStringLiteral("config/pluginslib.xml"),
          ("<plugins><mainplugin>" + mainPlugin + "</mainplugin>\n" + plugins + "</plugins>\n").toUtf8());
    write(QStringLiteral("config/PluginsConfig.xml"), ("<config>\n" + rules + "</config>\n").toUtf8());
}
