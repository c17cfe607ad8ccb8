/*
 * Composes the line that describes the running program and its system, for the start of the log.
 */
#include "StartHeader.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>

namespace StartHeader {

QString installationFolder()
{
    // On Linux this link names the running executable, whatever the working directory or argv[0].
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QDir::toNativeSeparators(QFileInfo(program).absolutePath());
}

QString text(qint64 pid)
{
    // One arg() call fills all places in a single pass, so a "%1" inside a folder name stays as it
    // is.
    return QStringLiteral("canopy %1: started, process %2, on %3; Qt %4; %5, %6; locale %7; installed in %8")
        .arg(QStringLiteral(CANOPY_VERSION), QString::number(pid),
             QLocale::c().toString(QDate::currentDate(), QStringLiteral("yyyy-MM-dd")), QString::fromLatin1(qVersion()),
             QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(), QLocale::system().name(),
             installationFolder());
}

}
