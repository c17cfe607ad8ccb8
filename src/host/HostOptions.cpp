/*
 * Turns argv into answers the host can query before it has an application object. parse() decodes
 * the arguments, drops those meant for Qt, lets QCommandLineParser judge the rest and then either
 * reports an error or hands over to finish() for the options that print and leave. The error and
 * help paths build a short-lived core application in usage(), so parse() has to run before the
 * caller creates its own.
 */
#include "HostOptions.h"

#include "HostLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <cstdio>

HostOptions::HostOptions()
    : m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and where the log is."))
    , m_version(QStringLiteral("version"), QStringLiteral("Show the version."))
    , m_quiet(QStringLiteral("quiet"), QStringLiteral("Start without the splash screen."))
    , m_verbose(QStringLiteral("verbose"), QStringLiteral("Write every log line to standard error, not only warnings."))
    , m_screenshot(QStringLiteral("screenshot"),
                   QStringLiteral("Save the main window's picture to <file> once shown, then quit."),
                   QStringLiteral("file"))
    , m_profile(QStringLiteral("profile"), QStringLiteral("Print the start-up times once the main window is painted."))
    , m_safeMode(QStringLiteral("safe-mode"), QStringLiteral("Start with only the main window and the device manager."))
{
    m_parser.setApplicationDescription(QStringLiteral("Connection manager for USB mobile-broadband modems"));
    // An option must be registered here as well: for one the parser does not know, isSet() prints
    // a warning and returns false.
    m_parser.addOptions({m_help, m_version, m_quiet, m_verbose, m_screenshot, m_profile, m_safeMode});
}

bool HostOptions::parse(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    // The parser's parse() only reports failure; its process() would print and exit by itself,
    // bypassing m_nExitCode.
    if (!m_parser.parse(withoutQtOptions(arguments)))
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

// The options QGuiApplication and QApplication read themselves, with the
// number of values each takes ("-style=x" forms carry theirs).
QStringList HostOptions::withoutQtOptions(const QStringList& arguments)
{
    static const QHash<QString, int> qtOptions = {
        {QStringLiteral("-platform"), 1},   {QStringLiteral("-platformpluginpath"), 1},
        {QStringLiteral("-platformtheme"), 1}, {QStringLiteral("-plugin"), 1},
        {QStringLiteral("-qwindowgeometry"), 1}, {QStringLiteral("-qwindowicon"), 1},
        {QStringLiteral("-qwindowtitle"), 1}, {QStringLiteral("-style"), 1},
        {QStringLiteral("-stylesheet"), 1}, {QStringLiteral("-session"), 1},
        {QStringLiteral("-display"), 1},    {QStringLiteral("-geometry"), 1},
        {QStringLiteral("-name"), 1},       {QStringLiteral("-title"), 1},
        {QStringLiteral("-visual"), 1},     {QStringLiteral("-reverse"), 0},
        {QStringLiteral("-widgetcount"), 0}, {QStringLiteral("-nograb"), 0},
        {QStringLiteral("-dograb"), 0},     {QStringLiteral("-sync"), 0},
    };
    QStringList out;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // From a bare "--" on, everything is passed through, the dashes included, so the parser
        // takes what follows as positional and parse() rejects it. Index 0 is the program's name
        // and is kept whatever it looks like.
        if (i > 0 && arg == QLatin1String("--"))
            return out + arguments.mid(i);
        // Qt reads "--style" as "-style".
        QString name = arg.section(QLatin1Char('='), 0, 0);
        if (name.startsWith(QLatin1String("--")))
            name.remove(0, 1);
        const auto found = qtOptions.constFind(name);
        if (i == 0 || found == qtOptions.constEnd()) {
            out << arg;
            continue;
        }
        // An exact match, so -platformtheme and -platformpluginpath do not count. main() reads
        // this flag to let a run go on with no display set.
        if (name == QLatin1String("-platform"))
            m_bPlatformNamed = true;
        // Skips a separate value: in "-style fusion --quiet", i moves onto "fusion" and the loop's
        // own step goes on to "--quiet". With "-style=fusion" nothing more is skipped.
        if (!arg.contains(QLatin1Char('=')))
            i += found.value();
    }
    return out;
}

bool HostOptions::finish(int argc, char** argv)
{
    // m_nExitCode is still 0 here, so returning false ends the host with success. Help is tested
    // first and wins when --version is given too.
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
