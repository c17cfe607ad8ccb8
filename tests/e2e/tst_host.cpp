// The host program `canopy` run from a fresh copy of the application folder,
// offscreen: its options (without any display), its log file and standard
// error, a quit signal shuts the plug-ins down in order (also under a storm
// of device events), the splash stays for its minimum time, and nothing of
// ours is left running afterwards. One canopy runs per user-data folder: a
// second start hands over to it and ends, also twenty in quick succession,
// and the socket of a killed one is taken over. Broken installations are
// tst_installation's.
#include "FakeModemManager.h"
#include "FileModes.h"
#include "HostRun.h"
#include "PrivateBus.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <csignal>

namespace {
const int kEndMs = 10000;

// Logged once the main window is shown and the start-up plug-ins are loaded.
const char kShownLine[] = "LoadAllStaticOrActivePlugin: plugin count = ";
const char kSplashClosed[] = "CloseSplashScreen: closed CanopyLaunch on Win";
const char kMainFrameClsid[] = "D754AE84-535F-4c18-85F8-F154CFE34DDF";
// A debug line and a critical one of every start.
const char kDebugLine[] = "src/core/PluginContainer/PluginContainer: PluginContainer: entered";
const char kCriticalLine[] = "base IBasePlugin load success, CanopyPlugin init: Start";
// Logged by the canopy that runs for the user data, with its socket.
const char kAnswersLine[] = "canopy: starts for this user data hand over to this one at ";
// What a second start says, and what the running one logs.
const char kRaisedSaid[] = "canopy: already running for this user; its window was brought to the front\n";
const char kRaisedLogged[] = "canopy: another start was handed over: the main window was brought to the front";
// The device-event load: state changes of the fake's modem, in rounds of
// this many, several rounds before the quit signal and on until canopy has
// ended or the hang guard's bound has passed.
const int kChangesPerRound = 2000;
const int kRoundsBeforeQuit = 10;
const int kLoadGuardMs = 30000;

// Whether the log shows the plug-ins shut down in order after a quit signal:
// worker threads asked to stop, every plug-in notified and unloaded, the
// main frame last.
bool shutDownInOrder(const QByteArray& log)
{
    const QList<QByteArray> lines = log.split('\n');
    auto indexOf = [&](const QByteArray& text) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(text))
                return i;
        }
        return -1;
    };
    const int stop = indexOf("WaitThreadsStop: stop thread called");
    const int notified = indexOf("UnloadAllPlugins: bUnloaded 1");
    const int mainUnloaded = indexOf(QByteArray("unloadPlugin: plugin ") + kMainFrameClsid + " unloaded");
    return stop >= 0 && notified > stop && mainUnloaded > notified
        && indexOf("unloadPlugin: plugin C986A689-A5F6-4215-84BD-39BA626F1F57 unloaded") > notified;
}
}

class TestHost : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void optionsNeedNoDisplay_data();
    void optionsNeedNoDisplay();
    void standardErrorGetsWarningsUnlessAskedForAll_data();
    void standardErrorGetsWarningsUnlessAskedForAll();
    void firstStartWritesNothingOfOursToStandardError();
    void brokenInstallationSaysSoOnStandardError();
    void pluginWithoutItsLibrarySaysSoOnce_data();
    void pluginWithoutItsLibrarySaysSoOnce();
    void logFileThatCannotBeOpenedFallsBackToStandardError();

    void quitSignalShutsDownInOrder_data();
    void quitSignalShutsDownInOrder();
    void quitSignalShutsDownInOrderUnderDeviceEvents();
    void splashStaysForItsMinimumTime_data();
    void splashStaysForItsMinimumTime();
    void splashEndsWhenTheHostIsKilled();
    void fileSizeLimitDoesNotKillTheHost();

    void secondStartHandsOverToTheRunningOne_data();
    void secondStartHandsOverToTheRunningOne();
    void startsInQuickSuccessionLeaveOneRunning();
    void socketOfAKilledStartIsTakenOver();

private:
    // Another canopy of the same copy and user data, beside m_run's.
    std::unique_ptr<QProcess> startAnother(const QStringList& args, const QString& folder = QString());
    // The socket the running canopy answers at, as its log names it.
    QString instanceSocket() const;
    void start(const QStringList& args, const QString& program = QString(),
               const QProcessEnvironment& env = QProcessEnvironment());
    bool waitForEnd() { return m_run->waitForEnd(kEndMs); }
    bool waitForLine(const QString& text) { return m_run->waitForLine(text); }
    QString tail() const { return m_run->tail(); }
    QList<qint64> ourProcesses() const { return m_run->ourProcesses(); }

    std::unique_ptr<HostRun> m_run;
    QProcess* m_proc = nullptr;
};

void TestHost::init()
{
    m_run.reset(new HostRun);
    QVERIFY(m_run->prepare());
    m_proc = nullptr;
}

void TestHost::cleanup()
{
    m_proc = nullptr;
    m_run.reset();
}

void TestHost::start(const QStringList& args, const QString& program, const QProcessEnvironment& env)
{
    QVERIFY(m_run->start(args, program, env));
    m_proc = m_run->process();
}

void TestHost::optionsNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // Where the texts must be: "out" standard output, "err" standard error.
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QStringList>("texts");
    const QString usage = QStringLiteral("Usage: %1 [options]");
    const QString logLine = QStringLiteral("Log file: %2");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "out"
                            << QStringList{usage, "--screenshot <file>", "--verbose", "--profile", "--safe-mode", logLine};
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "out" << QStringList{usage, logLine};
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "out" << QStringList{"canopy " CANOPY_VERSION "\n"};
    QTest::newRow("Qt's own options are Qt's") << QStringList{"-style", "Fusion", "--platform=xcb", "-reverse", "--version"}
                                               << 0 << "out" << QStringList{"canopy " CANOPY_VERSION "\n"};
    QTest::newRow("--help after other options") << QStringList{"--quiet", "--verbose", "--help"} << 0 << "out"
                                                 << QStringList{usage};
    QTest::newRow("unknown option") << QStringList{"--quiet", "--bogus"} << 2 << "err"
                                    << QStringList{"canopy: Unknown option 'bogus'.\n", usage};
    QTest::newRow("missing value") << QStringList{"--screenshot"} << 2 << "err"
                                   << QStringList{"canopy: Missing value after '--screenshot'.\n", usage};
    QTest::newRow("stray argument") << QStringList{"file.txt"} << 2 << "err"
                                    << QStringList{"canopy: Unexpected argument 'file.txt'.\n", usage};
    QTest::newRow("unknown option wins over --help") << QStringList{"--help", "--bogus"} << 2 << "err"
                                                     << QStringList{"canopy: Unknown option 'bogus'.\n"};
}

// No platform is named and no display is there: each answer comes without
// the GUI, and a plain start ends with its reason (the last check).
void TestHost::optionsNeedNoDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stream);
    QFETCH(QStringList, texts);
    QProcessEnvironment env = m_run->environment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    start(args, QString(), env);
    QVERIFY2(waitForEnd(), "canopy kept running");
    const QByteArray out = m_run->output();
    const QByteArray err = m_run->errorOutput();
    QCOMPARE(m_proc->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_proc->exitCode(), exitCode);
    const QByteArray& where = stream == "out" ? out : err;
    for (const QString& text : texts) {
        const QString wanted = QString(text).replace("%1", m_run->appFile("canopy")).replace("%2", m_run->logFile());
        QVERIFY2(where.contains(wanted.toLocal8Bit()), qPrintable(out + err));
    }
    QCOMPARE((stream == "out" ? err : out), QByteArray());
    QVERIFY(!QFile::exists(m_run->logFile()));

    // A start without a display ends with its reason, not with Qt's abort.
    start({}, QString(), env);
    QVERIFY(waitForEnd());
    QCOMPARE(m_proc->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_proc->exitCode(), 2);
    QVERIFY2(m_run->errorOutput().startsWith("canopy: no display to show the window on (neither DISPLAY nor "
                                             "WAYLAND_DISPLAY is set)"),
             qPrintable(m_run->errorOutput()));
}

void TestHost::standardErrorGetsWarningsUnlessAskedForAll_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("debugLogged");
    QTest::addColumn<bool>("allOnStandardError");
    QTest::newRow("default") << QStringList() << QString() << false << false;
    QTest::newRow("--verbose") << QStringList{"--verbose"} << QString() << true << true;
    QTest::newRow("QT_LOGGING_RULES set") << QStringList() << "canopy.container.debug=true" << true << false;
}

// The picture is saved and canopy ends by itself. The log file has every
// line but the debug ones, which come with --verbose or a rule that asks
// for them, and then reach standard error too; standard error has every
// line with --verbose only.
void TestHost::standardErrorGetsWarningsUnlessAskedForAll()
{
    QFETCH(QStringList, args);
    QFETCH(QString, rules);
    QFETCH(bool, debugLogged);
    QFETCH(bool, allOnStandardError);
    QProcessEnvironment env = m_run->environment();
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!rules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    const QString picture = m_run->userData() + QStringLiteral("/shot.png");
    start(args + QStringList{"--quiet", "--screenshot", picture}, QString(), env);
    QVERIFY2(m_run->waitForEnd(HostRun::kStartMs), "canopy kept running");
    QCOMPARE(m_proc->exitCode(), 0);
    const QByteArray log = m_run->logged();
    const QByteArray err = m_run->errorOutput();
    const QByteArray header = log.left(log.indexOf('\n'));
    QVERIFY2(header.contains(" info canopy.host: canopy " CANOPY_VERSION ": started, process "), header.constData());
    QVERIFY2(log.contains(kCriticalLine), qPrintable(tail()));
    QCOMPARE(log.contains(kDebugLine), debugLogged);
    QCOMPARE(err.contains(kDebugLine), debugLogged);
    QCOMPARE(err.contains(kCriticalLine), allOnStandardError);
    QCOMPARE(err.contains(": started, process "), allOnStandardError);
    // The host's own messages stay on standard error.
    QVERIFY2(err.contains("canopy: saved the main window to " + picture.toLocal8Bit() + '\n'), qPrintable(tail()));
}

// The installation as shipped, started the first time as a user starts it
// (with the splash): nothing of ours on standard error but the answer to
// --screenshot. The log file begins with the start's header, reads no key
// the defaults lack and holds no debug line.
void TestHost::firstStartWritesNothingOfOursToStandardError()
{
    QProcessEnvironment env = m_run->environment();
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    const QString picture = m_run->userData() + QStringLiteral("/shot.png");
    start({"--screenshot", picture}, QString(), env);
    QVERIFY2(m_run->waitForEnd(HostRun::kStartMs), "canopy kept running");
    QCOMPARE(m_proc->exitCode(), 0);
    QByteArrayList ours;
    for (const QByteArray& line : m_run->errorOutput().split('\n')) {
        if (line.startsWith("canopy"))
            ours << line;
    }
    QCOMPARE(ours, QByteArrayList{"canopy: saved the main window to " + picture.toLocal8Bit()});
    const QByteArray log = m_run->logged();
    const QByteArray header = log.left(log.indexOf('\n'));
    const QString folder = QFileInfo(m_run->app()).canonicalFilePath();
    QVERIFY2(header.endsWith("; installed in " + folder.toLocal8Bit()), header.constData());
    QVERIFY2(!log.contains("DVKT_GetSettings returned"), qPrintable(tail()));
    QVERIFY2(!log.contains(" debug canopy."), qPrintable(tail()));
    QVERIFY2(log.count('\n') <= 100, qPrintable(QStringLiteral("%1 lines").arg(log.count('\n'))));
}

// Without any logging rule: a start with a broken language file of the
// installation says so on standard error, in the category that means it.
void TestHost::brokenInstallationSaysSoOnStandardError()
{
    const QString file = QStringLiteral("plugins/Tierpick/Tierpick_en-us.lang");
    QVERIFY(m_run->write(file, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    QProcessEnvironment env = m_run->environment();
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    const QString picture = m_run->userData() + QStringLiteral("/shot.png");
    start({"--quiet", "--screenshot", picture}, QString(), env);
    QVERIFY2(m_run->waitForEnd(HostRun::kStartMs), "canopy kept running");
    QCOMPARE(m_proc->exitCode(), 0);
    const QByteArray said = "LoadLangFile: cannot parse " + m_run->appFile(file).toLocal8Bit() + ' ';
    QByteArrayList lines;
    for (const QByteArray& line : m_run->errorOutput().split('\n')) {
        if (line.contains(said))
            lines << line;
    }
    QVERIFY2(!lines.isEmpty(), qPrintable(tail()));
    for (const QByteArray& line : lines)
        QVERIFY2(line.startsWith("canopy.install: "), line.constData());
}

// A registered plug-in whose library is gone is left out of the window, and
// standard error says so once, with what the loader found.
// One asked for by the main frame, one the container loads as an active
// plug-in after the window is shown.
void TestHost::pluginWithoutItsLibrarySaysSoOnce_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::newRow("asked for") << "Tierpick";
    QTest::newRow("loaded as active") << "Contacts";
}

void TestHost::pluginWithoutItsLibrarySaysSoOnce()
{
    QFETCH(QString, plugin);
    QVERIFY(QFile::remove(m_run->appFile(plugin + QStringLiteral(".so"))));
    QProcessEnvironment env = m_run->environment();
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    const QString picture = m_run->userData() + QStringLiteral("/shot.png");
    start({"--quiet", "--screenshot", picture}, QString(), env);
    QVERIFY2(m_run->waitForEnd(HostRun::kStartMs), "canopy kept running");
    QCOMPARE(m_proc->exitCode(), 0);
    QByteArrayList lines;
    for (const QByteArray& line : m_run->errorOutput().split('\n')) {
        if (line.contains("the plug-in " + plugin.toUtf8() + " is left out: "))
            lines << line;
    }
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith("canopy.install: "), lines.first().constData());
    QVERIFY2(lines.first().contains(m_run->app().toLocal8Bit()), lines.first().constData());
}

// A folder where the log file would be: every line goes to standard error,
// after one line that says so.
void TestHost::logFileThatCannotBeOpenedFallsBackToStandardError()
{
    QVERIFY(QDir().mkpath(m_run->logFile()));
    const QString picture = m_run->userData() + QStringLiteral("/shot.png");
    start({"--quiet", "--screenshot", picture});
    QVERIFY2(m_run->waitForEnd(HostRun::kStartMs), "canopy kept running");
    QCOMPARE(m_proc->exitCode(), 0);
    const QByteArray err = m_run->errorOutput();
    const QByteArray line = "canopy: the log file " + m_run->logFile().toLocal8Bit()
        + " cannot be opened: Is a directory; messages go to standard error\n";
    QVERIFY2(err.startsWith(line), qPrintable(tail()));
    QCOMPARE(err.count(line), 1);
    QVERIFY2(err.contains(kDebugLine), qPrintable(tail()));
}

void TestHost::quitSignalShutsDownInOrder_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestHost::quitSignalShutsDownInOrder()
{
    QFETCH(int, signalNumber);
    start({"--quiet"});
    QVERIFY2(waitForLine(kShownLine), qPrintable(tail()));
    QCOMPARE(::kill(static_cast<pid_t>(m_proc->processId()), signalNumber), 0);
    QVERIFY2(waitForEnd(), "canopy kept running");
    QCOMPARE(m_proc->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_proc->exitCode(), 0);
    // As on closing the window.
    QVERIFY2(shutDownInOrder(m_run->logged()), qPrintable(tail()));
    QCOMPARE(ourProcesses(), QList<qint64>());
}

// Canopy over a fake ModemManager whose modem changes its state as fast as
// the fake can signal it, before the quit signal and after it: the quit
// does not wait behind the changes, and the shut-down is the ordered one.
void TestHost::quitSignalShutsDownInOrderUnderDeviceEvents()
{
    PrivateBus bus;
    QVERIFY(!bus.address().isEmpty());
    FakeModemManager fake(bus.address());
    QVERIFY(fake.isRunning());
    const QString modem = fake.addModem(QStringLiteral("E3372"), QStringLiteral("26201"), QString(),
                                        FakeModemManager::Registered, false);
    QProcessEnvironment env = m_run->environment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
    env.insert(QStringLiteral("CANOPY_DEVICE_SOURCE"), QStringLiteral("modemmanager"));
    // Only the lines the order is read from, and no standard-error pipe:
    // it is read here only between the rounds of changes, and a canopy
    // blocked writing to a full one cannot quit. The lines are in the log.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("canopy.container.debug=true;canopy.threads.debug=true"));
    m_run->discardErrorOutput();
    start({"--quiet"}, QString(), env);
    QVERIFY2(waitForLine(kShownLine), qPrintable(tail()));
    for (int i = 0; i < kRoundsBeforeQuit; ++i)
        fake.flapState(modem, kChangesPerRound);
    QCOMPARE(::kill(static_cast<pid_t>(m_proc->processId()), SIGTERM), 0);
    QElapsedTimer guard;
    guard.start();
    bool ended = false;
    while (!ended && guard.elapsed() < kLoadGuardMs) {
        fake.flapState(modem, kChangesPerRound);
        // An end already seen while flapping leaves nothing to wait for.
        ended = m_proc->state() == QProcess::NotRunning || m_proc->waitForFinished(1);
    }
    // A sanitizer build works off the changes already queued many times
    // slower: the bound here is the harness's own, against a hang.
    QVERIFY2(ended || m_run->waitForEnd(HostRun::kEndMs), qPrintable("canopy kept running: " + tail()));
    QCOMPARE(m_proc->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_proc->exitCode(), 0);
    QVERIFY2(shutDownInOrder(m_run->logged()), qPrintable(tail()));
    QCOMPARE(ourProcesses(), QList<qint64>());
}

void TestHost::splashStaysForItsMinimumTime_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<bool>("closedWhenShown");
    QTest::newRow("0 ms: closed when the window is shown") << "0" << true;
    QTest::newRow("10 minutes: still shown until the end") << "600000" << false;
}

void TestHost::splashStaysForItsMinimumTime()
{
    QFETCH(QString, minimum);
    QFETCH(bool, closedWhenShown);
    QVERIFY(m_run->write("plugins/CanopyPlugin/Config.xml",
                         QStringLiteral("<config><function><splash minimum_ms=\"%1\">true</splash></function></config>")
                             .arg(minimum)
                             .toUtf8()));
    start({});
    QVERIFY2(waitForLine(kShownLine), qPrintable(tail()));
    if (closedWhenShown) {
        QVERIFY2(waitForLine(kSplashClosed), qPrintable(tail()));
        QCOMPARE(ourProcesses(), QList<qint64>({m_proc->processId()}));
    } else {
        QVERIFY2(!m_run->logged().contains(kSplashClosed), qPrintable(tail()));
        QCOMPARE(ourProcesses().size(), 2);
    }
    m_proc->terminate();
    QVERIFY2(waitForEnd(), "canopy kept running");
    QCOMPARE(m_proc->exitCode(), 0);
    QVERIFY(m_run->logged().contains(kSplashClosed));
    QCOMPARE(ourProcesses(), QList<qint64>());
}

// A host that is killed closes nothing; the splash must not outlive it.
void TestHost::splashEndsWhenTheHostIsKilled()
{
    QVERIFY(m_run->write("plugins/CanopyPlugin/Config.xml",
                         "<config><function><splash minimum_ms=\"600000\">true</splash></function></config>"));
    start({});
    QVERIFY2(waitForLine(kShownLine), qPrintable(tail()));
    QCOMPARE(ourProcesses().size(), 2);
    m_proc->kill();
    QVERIFY(waitForEnd());
    QTRY_COMPARE_WITH_TIMEOUT(ourProcesses(), QList<qint64>(), kEndMs);
}

// Every first start writes settings and the log; with no room for any file
// the writes fail, and the host still runs and shuts down in order. Its
// lines then reach standard error only, with --verbose.
void TestHost::fileSizeLimitDoesNotKillTheHost()
{
#ifdef __SANITIZE_THREAD__
    QSKIP("the thread sanitizer's own start-up is killed by a file-size limit, before main");
#endif
    start({"-c", "ulimit -f 0 && exec \"$0\" --quiet --verbose", m_run->appFile("canopy")}, QStringLiteral("/bin/sh"));
    QVERIFY2(waitForLine(kShownLine), qPrintable(tail()));
    m_proc->terminate();
    QVERIFY2(waitForEnd(), "canopy kept running");
    QCOMPARE(m_proc->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_proc->exitCode(), 0);
}

// Waits for another start to end while the event loop runs, so that the
// running canopy's output keeps being read: a blocking wait would leave its
// standard error pipe full, and a canopy blocked writing to it cannot answer.
static bool endsWhileTheFirstRuns(QProcess* process)
{
    return QTest::qWaitFor([process] { return process->state() == QProcess::NotRunning; }, kEndMs);
}

std::unique_ptr<QProcess> TestHost::startAnother(const QStringList& args, const QString& folder)
{
    std::unique_ptr<QProcess> proc(new QProcess);
    proc->setProcessEnvironment(m_run->environment());
    proc->setWorkingDirectory(folder);
    proc->start(m_run->appFile("canopy"), args);
    return proc;
}

QString TestHost::instanceSocket() const
{
    const QByteArray log = m_run->logged();
    const int at = log.indexOf(kAnswersLine);
    if (at < 0)
        return QString();
    const int from = at + int(qstrlen(kAnswersLine));
    return QString::fromLocal8Bit(log.mid(from, log.indexOf('\n', from) - from));
}

void TestHost::secondStartHandsOverToTheRunningOne_data()
{
    QTest::addColumn<QStringList>("args");
    // The second start's standard error and the running one's log line;
    // %1 is the picture's full path.
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("logged");
    QTest::newRow("no options") << QStringList() << kRaisedSaid << kRaisedLogged;
    QTest::newRow("--quiet --verbose --profile") << QStringList{"--quiet", "--verbose", "--profile"} << kRaisedSaid
                                                  << kRaisedLogged;
    QTest::newRow("--safe-mode") << QStringList{"--safe-mode"}
                                 << "canopy: already running for this user; its window was brought to the front "
                                    "(--safe-mode needs a start of its own: quit Canopy first)\n"
                                 << kRaisedLogged;
    QTest::newRow("--screenshot, a relative path") << QStringList{"--screenshot", "second.png"}
                                                   << "canopy: already running for this user; saved the main window "
                                                      "to %1\n"
                                                   << "canopy: another start was handed over: saved the main window "
                                                      "to %1";
}

// The second start ends at once with 0; the first raises its window, or
// saves its picture where the second start was asked to, and runs on.
void TestHost::secondStartHandsOverToTheRunningOne()
{
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    QFETCH(QString, logged);
    start({"--quiet"});
    QVERIFY2(waitForLine(kShownLine), qPrintable(tail()));
    const QString picture = m_run->userData() + QStringLiteral("/second.png");
    std::unique_ptr<QProcess> second = startAnother(args, m_run->userData());
    QVERIFY2(endsWhileTheFirstRuns(second.get()), "the second start kept running");
    const QByteArray err = second->readAllStandardError();
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QVERIFY2(second->exitCode() == 0, err.constData());
    QCOMPARE(QString::fromLocal8Bit(err), said.replace("%1", picture));
    QCOMPARE(second->readAllStandardOutput(), QByteArray());
    QVERIFY2(waitForLine(logged.replace("%1", picture)), qPrintable(tail()));
    QCOMPARE(QFile::exists(picture), args.contains("--screenshot"));
    if (args.contains("--screenshot"))
        QVERIFY(!QImage(picture).isNull());
    QCOMPARE(ourProcesses(), QList<qint64>({m_proc->processId()}));
    QCOMPARE(m_run->logged().count(": started, process "), 1);
    m_proc->terminate();
    QVERIFY2(waitForEnd(), "canopy kept running");
    QCOMPARE(m_proc->exitCode(), 0);
}

// Twenty starts 2 to 22 ms apart: one runs, the others hand over to it and
// end; no start takes another's plug-in in progress for a crash.
void TestHost::startsInQuickSuccessionLeaveOneRunning()
{
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 20; ++i) {
        starts.push_back(startAnother({"--quiet"}));
        QThread::msleep(2 + (i * 7) % 21);
    }
    const auto ended = [&] {
        return std::count_if(starts.begin(), starts.end(),
                             [](const std::unique_ptr<QProcess>& p) { return p->state() == QProcess::NotRunning; });
    };
    QTRY_COMPARE_WITH_TIMEOUT(ended(), std::ptrdiff_t(19), HostRun::kEndMs);
    QProcess* running = nullptr;
    for (const std::unique_ptr<QProcess>& p : starts) {
        if (p->state() != QProcess::NotRunning) {
            running = p.get();
            continue;
        }
        const QByteArray err = p->readAllStandardError();
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QVERIFY2(p->exitCode() == 0, err.constData());
        QVERIFY2(err.startsWith("canopy: already running for this user; ") && err.count('\n') == 1, err.constData());
    }
    QVERIFY(running);
    QTRY_VERIFY_WITH_TIMEOUT(m_run->logged().contains(kShownLine), HostRun::kStartMs);
    QCOMPARE(ourProcesses(), QList<qint64>({running->processId()}));
    const QByteArray log = m_run->logged();
    QCOMPARE(log.count(": started, process "), 1);
    QVERIFY2(!log.contains("stopped the last start") && !log.contains("left out of this start"), qPrintable(tail()));
    running->terminate();
    QVERIFY(running->waitForFinished(kEndMs));
    QCOMPARE(running->exitCode(), 0);
    QVERIFY(!QFile::exists(m_run->userData() + QStringLiteral("/crashguard")));
}

// A killed canopy leaves its socket behind (private: 0600, as its lock, in
// a folder 0700); the next start takes it over and the one after that hands
// over to it.
void TestHost::socketOfAKilledStartIsTakenOver()
{
    start({"--quiet"});
    QVERIFY2(waitForLine(kShownLine), qPrintable(tail()));
    const QString socket = instanceSocket();
    QVERIFY2(!socket.isEmpty(), qPrintable(tail()));
    QVERIFY(socket.endsWith(".socket"));
    const QString lock = socket.chopped(int(qstrlen(".socket"))) + QStringLiteral(".lock");
    QCOMPARE(FileModes::of(socket), QStringLiteral("600"));
    QCOMPARE(FileModes::of(lock), QStringLiteral("600"));
    QCOMPARE(FileModes::of(QFileInfo(socket).absolutePath()), QStringLiteral("700"));
    m_proc->kill();
    QVERIFY(waitForEnd());
    QCOMPARE(FileModes::of(socket), QStringLiteral("600"));

    start({"--quiet"});
    QTRY_COMPARE_WITH_TIMEOUT(m_run->logged().count(kShownLine), 2, HostRun::kStartMs);
    QCOMPARE(m_run->logged().count(kAnswersLine + socket.toLocal8Bit() + '\n'), 2);
    std::unique_ptr<QProcess> third = startAnother({});
    QVERIFY2(endsWhileTheFirstRuns(third.get()), "the third start kept running");
    QCOMPARE(third->exitCode(), 0);
    QCOMPARE(third->readAllStandardError(), QByteArray(kRaisedSaid));
    QVERIFY2(waitForLine(kRaisedLogged), qPrintable(tail()));
    QCOMPARE(ourProcesses(), QList<qint64>({m_proc->processId()}));
    m_proc->terminate();
    QVERIFY2(waitForEnd(), "canopy kept running");
    QCOMPARE(m_proc->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
