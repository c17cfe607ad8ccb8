// The host program `canopy` run from a fresh copy of the application folder,
// offscreen: its options (without any display), its log file and standard
// error, broken installations end at once with exit code 2 and their
// reason, a quit signal shuts the plug-ins down in order, the splash stays
// for its minimum time, and nothing of ours is left running afterwards.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {
// Generous bounds: a hang fails the test instead of blocking it.
const int kStartMs = 30000;
const int kEndMs = 10000;

const char kPluginsFile[] = "config/pluginslib.xml";
const char kConfigFile[] = "config/PluginsConfig.xml";
const char kMessage[] = "canopy: the main window plug-in could not be loaded: ";
// Logged once the main window is shown and the start-up plug-ins are loaded.
const char kShownLine[] = "LoadAllStaticOrActivePlugin: plugin count = ";
const char kSplashClosed[] = "CloseSplashScreen: closed CanopyLaunch on Win";
const char kMainFrameClsid[] = "D754AE84-535F-4c18-85F8-F154CFE34DDF";
// A debug line and a critical one of every start.
const char kDebugLine[] = "src/core/PluginContainer/PluginContainer: PluginContainer: entered";
const char kCriticalLine[] = "base IBasePlugin load success, CanopyPlugin init: Start";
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
    void logFileThatCannotBeOpenedFallsBackToStandardError();

    void brokenInstallationEndsWithItsReason_data();
    void brokenInstallationEndsWithItsReason();
    void quitSignalShutsDownInOrder_data();
    void quitSignalShutsDownInOrder();
    void splashStaysForItsMinimumTime_data();
    void splashStaysForItsMinimumTime();
    void splashEndsWhenTheHostIsKilled();
    void fileSizeLimitDoesNotKillTheHost();

private:
    QString app() const { return m_dir->path() + QStringLiteral("/app"); }
    QString appFile(const QString& relative) const { return app() + QLatin1Char('/') + relative; }
    void write(const QString& relative, const QByteArray& content) const;
    QString logFile() const { return m_dir->path() + QStringLiteral("/userdata/canopy.log"); }
    QByteArray logged() const;
    QProcessEnvironment hostEnvironment() const;
    void start(const QStringList& args, const QString& program = QString(),
               const QProcessEnvironment& env = QProcessEnvironment());
    bool waitForEnd();
    bool waitForLine(const QString& text);
    QString tail() const
    {
        return QString::fromLocal8Bit("--- standard error:\n" + m_stderr.right(1500) + "\n--- log file:\n"
                                      + logged().right(1500));
    }
    QList<qint64> ourProcesses() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_proc;
    QByteArray m_stderr;
};

void TestHost::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QCOMPARE(QProcess::execute(QStringLiteral("cp"), {"-a", QStringLiteral(CANOPY_APP_DIR), app()}), 0);
    QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/userdata")));
    m_stderr.clear();
}

void TestHost::cleanup()
{
    m_proc.reset();
    // A splash program left behind by a failing run is ours to end.
    for (qint64 pid : ourProcesses())
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    QFile::setPermissions(appFile(kPluginsFile), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(appFile(kConfigFile), QFile::ReadOwner | QFile::WriteOwner);
    m_dir.reset();
}

void TestHost::write(const QString& relative, const QByteArray& content) const
{
    QFile f(appFile(relative));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(content), qint64(content.size()));
}

// The log file is in the user-data folder, as CANOPY_USER_DATA is set.
QByteArray TestHost::logged() const
{
    QFile f(logFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Offscreen, with the test's user-data folder; without the user's
// QT_LOGGING_RULES, which would send every line to standard error.
QProcessEnvironment TestHost::hostEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CANOPY_USER_DATA"), m_dir->path() + QStringLiteral("/userdata"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    return env;
}

// Standard output is kept in m_proc for short runs to read.
void TestHost::start(const QStringList& args, const QString& program, const QProcessEnvironment& env)
{
    m_proc.reset(new QProcess);
    m_proc->setProcessEnvironment(env.isEmpty() ? hostEnvironment() : env);
    connect(m_proc.get(), &QProcess::readyReadStandardError, this,
            [this] { m_stderr += m_proc->readAllStandardError(); });
    m_proc->start(program.isEmpty() ? appFile(QStringLiteral("canopy")) : program, args);
    QVERIFY2(m_proc->waitForStarted(kStartMs), qPrintable(m_proc->errorString()));
}

bool TestHost::waitForEnd()
{
    const bool ended = m_proc->waitForFinished(kEndMs);
    m_stderr += m_proc->readAllStandardError();
    return ended;
}

// True once canopy has written the text to its log file or standard error;
// false when it ended or the bound passed.
bool TestHost::waitForLine(const QString& text)
{
    const QByteArray wanted = text.toLocal8Bit();
    const auto seen = [&] { return m_stderr.contains(wanted) || logged().contains(wanted); };
    (void)QTest::qWaitFor([&] { return seen() || m_proc->state() == QProcess::NotRunning; }, kStartMs);
    m_stderr += m_proc->readAllStandardError();
    return seen();
}

// Running processes (zombies aside) whose program lies in this test's copy
// of the application folder.
QList<qint64> TestHost::ourProcesses() const
{
    QList<qint64> out;
    const QString prefix = QFileInfo(app()).canonicalFilePath() + QLatin1Char('/');
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().indexOf(prefix) != 0)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int state = line.lastIndexOf(')') + 2;
        if (state < line.size() && line.at(state) != 'Z')
            out << pid;
    }
    return out;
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
                            << QStringList{usage, "--screenshot <file>", "--verbose", logLine};
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "out" << QStringList{usage, logLine};
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "out" << QStringList{"canopy " CANOPY_VERSION "\n"};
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

// No platform is named and no display is there: the GUI could not start
// (the last check shows it), so each answer comes before it would.
void TestHost::optionsNeedNoDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stream);
    QFETCH(QStringList, texts);
    QProcessEnvironment env = hostEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    start(args, QString(), env);
    QVERIFY2(waitForEnd(), "canopy kept running");
    const QByteArray out = m_proc->readAllStandardOutput();
    QCOMPARE(m_proc->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_proc->exitCode(), exitCode);
    const QByteArray& where = stream == "out" ? out : m_stderr;
    for (const QString& text : texts) {
        const QString wanted = QString(text).replace("%1", appFile("canopy")).replace("%2", logFile());
        QVERIFY2(where.contains(wanted.toLocal8Bit()), qPrintable(out + m_stderr));
    }
    QCOMPARE((stream == "out" ? m_stderr : out), QByteArray());
    QVERIFY(!QFile::exists(logFile()));

    start({}, QString(), env);
    QVERIFY(waitForEnd());
    QVERIFY2(m_proc->exitStatus() == QProcess::CrashExit || m_proc->exitCode() != 0, "a display was there");
}

void TestHost::standardErrorGetsWarningsUnlessAskedForAll_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("debugOnStandardError");
    QTest::newRow("default") << QStringList() << QString() << false;
    QTest::newRow("--verbose") << QStringList{"--verbose"} << QString() << true;
    QTest::newRow("QT_LOGGING_RULES set") << QStringList() << "canopy.debug=true" << true;
}

// The picture is saved and canopy ends by itself; every line is in the log
// file either way.
void TestHost::standardErrorGetsWarningsUnlessAskedForAll()
{
    QFETCH(QStringList, args);
    QFETCH(QString, rules);
    QFETCH(bool, debugOnStandardError);
    QProcessEnvironment env = hostEnvironment();
    if (!rules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    const QString picture = m_dir->path() + QStringLiteral("/shot.png");
    start(args + QStringList{"--quiet", "--screenshot", picture}, QString(), env);
    QVERIFY2(m_proc->waitForFinished(kStartMs), "canopy kept running");
    m_stderr += m_proc->readAllStandardError();
    QCOMPARE(m_proc->exitCode(), 0);
    const QByteArray log = logged();
    QVERIFY2(log.startsWith("canopy " CANOPY_VERSION ": started, process "), qPrintable(tail()));
    QVERIFY2(log.contains(kDebugLine) && log.contains(kCriticalLine), qPrintable(tail()));
    QVERIFY2(m_stderr.contains(kCriticalLine), qPrintable(tail()));
    QCOMPARE(m_stderr.contains(kDebugLine), debugOnStandardError);
    QCOMPARE(m_stderr.contains(": started, process "), debugOnStandardError);
    // The host's own messages stay on standard error.
    QVERIFY2(m_stderr.contains("canopy: saved the main window to " + picture.toLocal8Bit() + '\n'), qPrintable(tail()));
}

// A folder where the log file would be: every line goes to standard error,
// after one line that says so.
void TestHost::logFileThatCannotBeOpenedFallsBackToStandardError()
{
    QVERIFY(QDir().mkpath(logFile()));
    const QString picture = m_dir->path() + QStringLiteral("/shot.png");
    start({"--quiet", "--screenshot", picture});
    QVERIFY2(m_proc->waitForFinished(kStartMs), "canopy kept running");
    m_stderr += m_proc->readAllStandardError();
    QCOMPARE(m_proc->exitCode(), 0);
    const QByteArray line = "canopy: the log file " + logFile().toLocal8Bit()
        + " cannot be opened: Is a directory; messages go to standard error\n";
    QVERIFY2(m_stderr.startsWith(line), qPrintable(tail()));
    QCOMPARE(m_stderr.count(line), 1);
    QVERIFY2(m_stderr.contains(kDebugLine), qPrintable(tail()));
}

void TestHost::brokenInstallationEndsWithItsReason_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    // %1 is the damaged file's path, %2 the application folder.
    QTest::addColumn<QString>("reason");
    for (const char* file : {kPluginsFile, kConfigFile}) {
        const QString name = QFileInfo(file).fileName();
        QTest::newRow(qPrintable(name + " empty")) << file << "empty" << "%1 at line 1, column 0: Premature end of document.";
        QTest::newRow(qPrintable(name + " truncated")) << file << "truncated" << "%1 at line 4, column 20: Premature end of document.";
        QTest::newRow(qPrintable(name + " garbage"))
            << file << "garbage" << "%1 at line 1, column 1: Encountered incorrectly encoded content.";
        QTest::newRow(qPrintable(name + " directory"))
            << file << "directory" << "%1: the file cannot be opened: file to open is a directory";
        QTest::newRow(qPrintable(name + " missing")) << file << "missing" << "%1: the file does not exist";
        QTest::newRow(qPrintable(name + " unreadable"))
            << file << "unreadable" << "%1: the file cannot be opened: Permission denied";
    }
    QTest::newRow("main frame library missing")
        << "CanopyPlugin.so" << "missing" << "no library of the plug-in CanopyPlugin could be loaded from %2";
    QTest::newRow("main frame not enabled")
        << kConfigFile << "main frame rule removed" << "the plug-in CanopyPlugin is not enabled by %2/config/PluginsConfig.xml";
}

void TestHost::brokenInstallationEndsWithItsReason()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    const QString path = appFile(file);
    if (damage == "empty") {
        write(file, QByteArray());
    } else if (damage == "truncated") {
        write(file, "<?xml version=\"1.0\"?>\n<plugins>\n  <mainplugin>D754AE84</mainplugin>\n  <plugin><name>Cano");
    } else if (damage == "garbage") {
        write(file, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    } else if (damage == "directory") {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
    } else if (damage == "missing") {
        QVERIFY(QFile::remove(path));
    } else if (damage == "unreadable") {
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray rules = f.readAll();
        f.close();
        const QByteArray rule = QByteArray("<item clsid=\"") + kMainFrameClsid + "\"/>";
        QVERIFY(rules.contains(rule));
        write(file, rules.replace(rule, ""));
    }

    // Not quiet: the splash program starts and must be ended again.
    start({});
    QVERIFY2(waitForEnd(), "canopy kept running");
    QCOMPARE(m_proc->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_proc->exitCode(), 2);
    const QString line = kMessage + QString(reason).replace("%1", path).replace("%2", app()) + '\n';
    QVERIFY2(m_stderr.contains(line.toLocal8Bit()), qPrintable(tail()));
    QVERIFY2(logged().contains("showing splash screen..."), qPrintable(tail()));
    QVERIFY2(logged().contains(kSplashClosed), qPrintable(tail()));
    QCOMPARE(ourProcesses(), QList<qint64>());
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
    // As on closing the window: worker threads asked to stop, every plug-in
    // notified and unloaded, the main frame last.
    const QList<QByteArray> lines = logged().split('\n');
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
    QVERIFY2(stop >= 0 && notified > stop && mainUnloaded > notified, qPrintable(tail()));
    QVERIFY(indexOf("unloadPlugin: plugin C986A689-A5F6-4215-84BD-39BA626F1F57 unloaded") > notified);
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
    write("plugins/CanopyPlugin/Config.xml",
          QStringLiteral("<config><function><splash minimum_ms=\"%1\">true</splash></function></config>")
              .arg(minimum)
              .toUtf8());
    start({});
    QVERIFY2(waitForLine(kShownLine), qPrintable(tail()));
    if (closedWhenShown) {
        QVERIFY2(waitForLine(kSplashClosed), qPrintable(tail()));
        QCOMPARE(ourProcesses(), QList<qint64>({m_proc->processId()}));
    } else {
        QVERIFY2(!logged().contains(kSplashClosed), qPrintable(tail()));
        QCOMPARE(ourProcesses().size(), 2);
    }
    m_proc->terminate();
    QVERIFY2(waitForEnd(), "canopy kept running");
    QCOMPARE(m_proc->exitCode(), 0);
    QVERIFY(logged().contains(kSplashClosed));
    QCOMPARE(ourProcesses(), QList<qint64>());
}

// A host that is killed closes nothing; the splash must not outlive it.
void TestHost::splashEndsWhenTheHostIsKilled()
{
    write("plugins/CanopyPlugin/Config.xml",
          "<config><function><splash minimum_ms=\"600000\">true</splash></function></config>");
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
    start({"-c", "ulimit -f 0 && exec \"$0\" --quiet --verbose", appFile("canopy")}, QStringLiteral("/bin/sh"));
    QVERIFY2(waitForLine(kShownLine), qPrintable(tail()));
    m_proc->terminate();
    QVERIFY2(waitForEnd(), "canopy kept running");
    QCOMPARE(m_proc->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_proc->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
