// The host program `canopy` run from a fresh copy of the application folder,
// offscreen: a quit signal shuts the plug-ins down in order, the splash stays
// for its minimum time, and nothing of ours is left running afterwards.
// Broken installations are tst_installation's.
#include "HostRun.h"

#include <QtTest>
#include <csignal>

namespace {
const int kEndMs = 10000;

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

    void quitSignalShutsDownInOrder_data();
    void quitSignalShutsDownInOrder();
    void splashStaysForItsMinimumTime_data();
    void splashStaysForItsMinimumTime();
    void splashEndsWhenTheHostIsKilled();
    void fileSizeLimitDoesNotKillTheHost();

private:
    void start(const QStringList& args, const QString& program = QString());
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

void TestHost::start(const QStringList& args, const QString& program)
{
    QVERIFY(m_run->start(args, program));
    m_proc = m_run->process();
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
    const QList<QByteArray> lines = m_run->errorOutput().split('\n');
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
        QVERIFY2(!m_run->errorOutput().contains(kSplashClosed), qPrintable(tail()));
        QCOMPARE(ourProcesses().size(), 2);
    }
    m_proc->terminate();
    QVERIFY2(waitForEnd(), "canopy kept running");
    QCOMPARE(m_proc->exitCode(), 0);
    QVERIFY(m_run->errorOutput().contains(kSplashClosed));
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

// Every first start writes settings; with no room for any file the writes
// fail, and the host still runs and shuts down in order.
void TestHost::fileSizeLimitDoesNotKillTheHost()
{
#ifdef __SANITIZE_THREAD__
    QSKIP("the thread sanitizer's own start-up is killed by a file-size limit, before main");
#endif
    start({"-c", "ulimit -f 0 && exec \"$0\" --quiet", m_run->appFile("canopy")}, QStringLiteral("/bin/sh"));
    QVERIFY2(waitForLine(kShownLine), qPrintable(tail()));
    m_proc->terminate();
    QVERIFY2(waitForEnd(), "canopy kept running");
    QCOMPARE(m_proc->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_proc->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
