/*
 * Starts the program a second time from a scratch folder: the first process prepares it and waits,
 * and the child, which inherits the marker variable, finds inCopy() true.
 */
#include "AppCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
const char kInCopy[] = "CANOPY_BENCH_IN_APP_COPY";
}

bool AppCopy::inCopy()
{
    return qEnvironmentVariableIsSet(kInCopy);
}

int AppCopy::run(int argc, char** argv, const char* appDir, const QList<QPair<const char*, QByteArray>>& env)
{
    QCoreApplication app(argc, argv);
    // Deleted when run() returns, which is safe for the child only because execute() waits for it
    // to end.
    QTemporaryDir scratch;
    const QString copy = scratch.path() + QStringLiteral("/app");
    const QString program = copy + QLatin1Char('/') + QFileInfo(app.applicationFilePath()).fileName();
    const QString userData = scratch.path() + QStringLiteral("/userdata");
    // The order matters: cp creates the folder the program then goes into, and QFile::copy fails
    // rather than overwrite a file there.
    if (!scratch.isValid()
        || QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QLatin1String(appDir), copy}) != 0
        || !QFile::copy(app.applicationFilePath(), program) || !QDir().mkpath(userData)) {
        std::fprintf(stderr, "%s: could not copy %s\n", qPrintable(QFileInfo(program).fileName()), appDir);
        return 1;
    }
    qputenv(kInCopy, "1");
    qputenv("CANOPY_USER_DATA", QFile::encodeName(userData));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CANOPY_SOUND_OUTPUT", "standin");
    qputenv("LC_ALL", "C.UTF-8");
    // Set last so that the caller's values win, as when arrival_probe replaces offscreen.
    for (const auto& variable : env)
        qputenv(variable.first, variable.second);
    return QProcess::execute(program, app.arguments().mid(1));
}
