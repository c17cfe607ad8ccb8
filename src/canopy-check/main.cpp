// canopy-check: checks the configuration files of a Canopy installation
// and prints what it finds, one line each, or as JSON. It never changes a
// file. Exit code: 0 without errors, 1 with errors, 2 when it cannot run.
#include "Checker.h"
#include "Findings.h"
#include "ReportWriter.h"
#include "UserFolderCheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <cstdio>

namespace {
// Also the result when only warnings or notes were found, and after printing the help.
const int kClean = 0;
const int kErrors = 1;
const int kCannotRun = 2;

// The readers' own diagnostics are not the findings: they are kept quiet.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// Writes to stderr so that stdout carries nothing but the report or help, and returns the exit
// code for main to pass on.
int cannotRun(const QString& why)
{
    std::fprintf(stderr, "canopy-check: %s\n", why.toLocal8Bit().constData());
    return kCannotRun;
}

void write(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("canopy-check"));
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.*=false"));
    qInstallMessageHandler(dropMessage);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Checks the configuration files of a Canopy installation (by default the one it is "
                       "installed in) and reports what the application would read other than meant.\n"
                       "Exit code: 0 no error, 1 errors found, 2 the check could not run."));
    // Not addHelpOption(): its --help-all would have to be handled apart, and
    // Qt has no options of its own here to show.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    parser.addOption(help);
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the findings as JSON."));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Print errors only."));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QStringLiteral("Also check the user's plug-in folders ($XDG_DATA_HOME/canopy/plugins, "
                                                 "$XDG_CONFIG_HOME/canopy/plugins.d): each folder, drop-in and "
                                                 "library must be the user's and writable by nobody else."));
    parser.addOption(json);
    parser.addOption(quiet);
    parser.addOption(user);
    parser.addPositionalArgument(QStringLiteral("APP_FOLDER"),
                                 QStringLiteral("The application folder to check (default: this program's)."),
                                 QStringLiteral("[APP_FOLDER]"));
    if (!parser.parse(QCoreApplication::arguments()))
        return cannotRun(parser.errorText());
    if (parser.isSet(help)) {
        write(stdout, parser.helpText().toLocal8Bit());
        return kClean;
    }
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1)
        return cannotRun(QStringLiteral("one application folder at most"));
    const QString shown = folders.isEmpty() ? QCoreApplication::applicationDirPath() : folders.first();
    const QFileInfo folder(shown);
    if (!folder.isDir() || !folder.isReadable())
        return cannotRun(QStringLiteral("%1 is not a folder that can be read").arg(shown));

    Findings findings(shown);
    Checker(folder.absoluteFilePath()).run(findings);
    if (parser.isSet(user))
        UserFolderCheck(findings).run();
    QList<Finding> list = findings.sorted();
    if (parser.isSet(quiet))
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const Finding& f) { return f.severity != Severity::Error; }),
                   list.end());
    write(stdout, parser.isSet(json) ? ReportWriter::json(list) : ReportWriter::text(list));
    if (!parser.isSet(json) && !parser.isSet(quiet))
        std::fprintf(stderr, "canopy-check: %d errors, %d warnings, %d notes\n", findings.count(Severity::Error),
                     findings.count(Severity::Warning), findings.count(Severity::Note));
    return findings.hasErrors() ? kErrors : kClean;
}
