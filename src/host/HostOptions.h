// The host's command line, read before any application object exists, so
// that --help, --version and a wrong option need no display. --help and
// --version print to standard output (the help also names the log file) and
// end with 0; an unknown option, a missing value or a stray argument prints
// the reason and the usage to standard error and ends with 2. Qt's own
// options (-platform, -style, -reverse and the others the GUI application
// takes) are left to it.
//
// An option is a member, a line in the constructor and an accessor.
#ifndef CANOPY_HOSTOPTIONS_H
#define CANOPY_HOSTOPTIONS_H

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class HostOptions {
public:
    // Exit code of a command line that cannot be used.
    static const int kUsageError = 2;

    HostOptions();

    // False when the host is to end at once, with exitCode().
    bool parse(int argc, char** argv);
    int exitCode() const { return m_nExitCode; }

    bool quiet() const { return m_parser.isSet(m_quiet); }
    bool verbose() const { return m_parser.isSet(m_verbose); }
    QString screenshotFile() const { return m_parser.value(m_screenshot); }
    bool profile() const { return m_parser.isSet(m_profile); }
    bool safeMode() const { return m_parser.isSet(m_safeMode); }
    // True when the command line names Qt's platform (-platform).
    bool platformNamed() const { return m_bPlatformNamed; }

private:
    HostOptions(const HostOptions&) = delete;
    HostOptions& operator=(const HostOptions&) = delete;

    bool finish(int argc, char** argv);
    QStringList withoutQtOptions(const QStringList& arguments);
    QString usage(int argc, char** argv) const;

    QCommandLineParser m_parser;
    const QCommandLineOption m_help;
    const QCommandLineOption m_version;
    const QCommandLineOption m_quiet;
    const QCommandLineOption m_verbose;
    const QCommandLineOption m_screenshot;
    const QCommandLineOption m_profile;
    const QCommandLineOption m_safeMode;
    int m_nExitCode = 0;
    bool m_bPlatformNamed = false;
};

#endif
