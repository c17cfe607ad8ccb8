/*
 * Resets the SDK and points CANOPY_USER_DATA at a new folder; the destructor resets and unsets
 * again before m_dir deletes it.
 */
#include "TestEnv.h"

#include "sdk_control.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestEnv::TestEnv()
    : m_dir(new QTemporaryDir)
{
    DVKT_Control_Reset();
    qputenv("CANOPY_USER_DATA", m_dir->path().toLocal8Bit());
}

TestEnv::~TestEnv()
{
    DVKT_Control_Reset();
    qunsetenv("CANOPY_USER_DATA");
}

QString TestEnv::userData() const
{
    return m_dir->path() + QLatin1Char('/');
}

void TestEnv::writeFile(const QString& relative, const QByteArray& content) const
{
    const QString path = userData() + relative;
    // QFile creates no folders, so those in the relative path are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}
