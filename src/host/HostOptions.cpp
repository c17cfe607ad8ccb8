#include "HostOptions.h"

#include "HostLog.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

HostOptions::HostOptions()
    : m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and where the log is."))
    , m_version(QStringLiteral("version"), QStringLiteral("Show the version."))
    , m_quiet(QStringLiteral("quiet"), QStringLiteral("Start without the splash screen."))
    , m_verbose(QStringLiteral("verbose"), QStringLiteral("Write every log line to standard error, not only warnings."))
    , m_screenshot(QStringLiteral("screenshot"),
                   QStringLiteral("Save the main window's picture to <file> once shown, then quit."),
                   QStringLiteral("file"))
{
    m_parser.setApplicationDescription(QStringLiteral("Connection manager for USB mobile-broadband modems"));
    m_parser.addOptions({m_help, m_version, m_quiet, m_verbose, m_screenshot});
}

bool HostOptions::parse(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    if (!m_parser.parse(arguments))
        error = m_parser.errorText();
    else if (!m_parser.positionalArguments().isEmpty())
        error = QStringLiteral("Unexpected argument '%1'.").arg(m_parser.positionalArguments().constFirst());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "canopy: %s\n%s", qPrintable(error), qPrintable(usage(argc, argv)));
        m_nExitCode = kUsageError;
        return false;
    }
    return finish(argc, argv);
}

bool HostOptions::finish(int argc, char** argv)
{
    if (m_parser.isSet(m_help)) {
        std::printf("%s\nLog file: %s\n", qPrintable(usage(argc, argv)),
                    qPrintable(QDir::toNativeSeparators(HostLog::defaultPath())));
        return false;
    }
    if (m_parser.isSet(m_version)) {
        std::printf("canopy %s\n", CANOPY_VERSION);
        return false;
    }
    return true;
}

// The parser names the program from the application object's arguments; a
// core application needs no display.
QString HostOptions::usage(int argc, char** argv) const
{
    QCoreApplication app(argc, argv);
    return m_parser.helpText();
}
