// The host program `canopy` run from a fresh copy of the application folder,
// offscreen: broken installations end at once with exit code 2 and their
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
}

class TestHost : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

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
    void start(const QStringList& args, const QString& program = QString());
    bool waitForEnd();
    bool waitForLine(const QString& text);
    QString tail() const { return QString::fromLocal8Bit(m_stderr.right(3000)); }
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

void TestHost::start(const QStringList& args, const QString& program)
{
    m_proc.reset(new QProcess);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CANOPY_USER_DATA"), m_dir->path() + QStringLiteral("/userdata"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_proc->setProcessEnvironment(env);
    connect(m_proc.get(), &QProcess::readyReadStandardError, this,
            [this] { m_stderr += m_proc->readAllStandardError(); });
    m_proc->setStandardOutputFile(QProcess::nullDevice());
    m_proc->start(program.isEmpty() ? appFile(QStringLiteral("canopy")) : program, args);
    QVERIFY2(m_proc->waitForStarted(kStartMs), qPrintable(m_proc->errorString()));
}

bool TestHost::waitForEnd()
{
    const bool ended = m_proc->waitForFinished(kEndMs);
    m_stderr += m_proc->readAllStandardError();
    return ended;
}

// True once canopy has written the text; false when it ended or the bound passed.
bool TestHost::waitForLine(const QString& text)
{
    const QByteArray wanted = text.toLocal8Bit();
    (void)QTest::qWaitFor([&] { return m_stderr.contains(wanted) || m_proc->state() == QProcess::NotRunning; }, kStartMs);
    m_stderr += m_proc->readAllStandardError();
    return m_stderr.contains(wanted);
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
    QVERIFY2(m_stderr.contains("showing splash screen..."), qPrintable(tail()));
    QVERIFY2(m_stderr.contains(kSplashClosed), qPrintable(tail()));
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
    const QList<QByteArray> lines = m_stderr.split('\n');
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
        QVERIFY2(!m_stderr.contains(kSplashClosed), qPrintable(tail()));
        QCOMPARE(ourProcesses().size(), 2);
    }
    m_proc->terminate();
    QVERIFY2(waitForEnd(), "canopy kept running");
    QCOMPARE(m_proc->exitCode(), 0);
    QVERIFY(m_stderr.contains(kSplashClosed));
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

// Every first start writes settings; with no room for any file the writes
// fail, and the host still runs and shuts down in order.
void TestHost::fileSizeLimitDoesNotKillTheHost()
{
#ifdef __SANITIZE_THREAD__
    QSKIP("the thread sanitizer's own start-up is killed by a file-size limit, before main");
#endif
    start({"-c", "ulimit -f 0 && exec \"$0\" --quiet", appFile("canopy")}, QStringLiteral("/bin/sh"));
    QVERIFY2(waitForLine(kShownLine), qPrintable(tail()));
    m_proc->terminate();
    QVERIFY2(waitForEnd(), "canopy kept running");
    QCOMPARE(m_proc->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_proc->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
