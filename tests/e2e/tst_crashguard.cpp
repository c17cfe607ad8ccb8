// The crash guard as a user meets it, from a copy of the application folder
// on an Xvfb screen: the real canopy is stopped inside a plug-in's Init (a
// crash, an abort, an endless Init that the test kills; an exception, which
// the host survives), then the framework is started here, in this process,
// where the test answers the question through the message box's buttons.
// A record that is no regular file of the user's is not read.
#include "CommonUtils.h"
#include "CrashGuard.h"
#include "FifoWatchdog.h"
#include "IMainFrameUIService.h"
#include "IPluginContainer.h"
#include "InstalledTexts.h"
#include "LogCapture.h"
#include "MessageAnswer.h"
#include "PluginIds.h"
#include "Startup.h"
#include "TestEnv.h"
#include "UserFileCase.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <memory>

namespace {
// Generous bounds: a hang fails the test instead of blocking it.
const int kWaitMs = 30000;
const char kTierpick[] = "AB3E0A87-107B-406c-9DB8-812B27AC92EF";
const char kQuestion[] = " The last start of Canopy stopped while Tierpick was starting. Start without Tierpick?";
const char kAllLoaded[] = "LoadAllStaticOrActivePlugin: plugin count = ";

QString appFile(const QString& relative)
{
    return CommonUtils::GetPluginLibraryPath() + QLatin1Char('/') + relative;
}

QByteArray record()
{
    QFile f(CrashGuard::recordPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("no record");
}

// The main window's line in the empty page when the subscription-type
// panel is wanted but was not loaded; null when it is hidden.
QLabel* panelMissingLine()
{
    QWidget* window = Startup::GetMainFrameService()->GetMainWidget();
    auto* line = window->findChild<QLabel*>(QStringLiteral("PanelMissing"));
    return line && line->isVisible() ? line : nullptr;
}

QByteArray fixtureCalls()
{
    QFile f(qEnvironmentVariable("CANOPY_USER_DATA") + QStringLiteral("/fixture_calls.log"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

class TestCrashGuard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nextStartOffersToSkip_data();
    void nextStartOffersToSkip();
    void answerNoLoadsThePluginAgain();
    void safeModeStartsWithoutTheOthers();
    void normalStartLeavesNoRecord();
    void recordThatIsNoRegularFileOfTheUsersIsNotRead_data();
    void recordThatIsNoRegularFileOfTheUsersIsNotRead();

private:
    void useTierpickLibrary(const QString& path);
    // Runs canopy until it ends; the hang fixture is killed once in its Init.
    void stopInTierpick(const QString& fixture);
    void runCanopy(const QStringList& args, bool killInInit = false);
    void startHere();
    void stopHere();

    QTemporaryDir m_keep;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Startup> m_startup;
    std::unique_ptr<LogCapture> m_log;
    QByteArray m_stderr;
    // The lines the run added to the log file (the Init lines are there only).
    QByteArray m_logged;
    qint64 m_nCanopyPid = 0;
};

void TestCrashGuard::initTestCase()
{
    QVERIFY(QFile::copy(appFile("Tierpick.so"), m_keep.path() + QStringLiteral("/Tierpick.so")));
}

void TestCrashGuard::init()
{
    m_env.reset(new TestEnv);
    useTierpickLibrary(m_keep.path() + QStringLiteral("/Tierpick.so"));
}

void TestCrashGuard::cleanup()
{
    stopHere();
    m_env.reset();
}

void TestCrashGuard::useTierpickLibrary(const QString& path)
{
    QFile::remove(appFile("Tierpick.so"));
    QVERIFY(QFile::copy(path, appFile("Tierpick.so")));
}

void TestCrashGuard::runCanopy(const QStringList& args, bool killInInit)
{
    QFile logFile(m_env->userData() + QStringLiteral("canopy.log"));
    const qint64 logged = logFile.size();
    QProcess canopy;
    canopy.setStandardOutputFile(QProcess::nullDevice());
    canopy.start(appFile("canopy"), args);
    QVERIFY(canopy.waitForStarted(kWaitMs));
    m_nCanopyPid = canopy.processId();
    if (killInInit) {
        QVERIFY2(QTest::qWaitFor([] { return fixtureCalls().contains("FixHangInit:Init"); }, kWaitMs),
                 fixtureCalls().constData());
        canopy.kill();
    }
    const bool ended = canopy.waitForFinished(kWaitMs);
    if (!ended)
        canopy.kill();
    m_stderr = canopy.readAllStandardError();
    m_logged = logFile.open(QIODevice::ReadOnly) && logFile.seek(logged) ? logFile.readAll() : QByteArray();
    QVERIFY2(ended, "canopy did not end");
}

void TestCrashGuard::stopInTierpick(const QString& fixture)
{
    useTierpickLibrary(QStringLiteral(CANOPY_TEST_DIR "/%1.so").arg(fixture));
    runCanopy({"--quiet", "--screenshot", m_env->userData() + "shot.png"}, fixture == "FixHangInit");
}

void TestCrashGuard::startHere()
{
    m_log.reset(new LogCapture);
    m_startup.reset(new Startup(true));
    IMainFrameUIService* frame = Startup::GetMainFrameService();
    QVERIFY(frame);
    QVERIFY(QTest::qWaitForWindowExposed(frame->GetMainWidget()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_log->matching(kAllLoaded).isEmpty(), kWaitMs);
}

void TestCrashGuard::stopHere()
{
    if (IMainFrameUIService* frame = Startup::GetMainFrameService())
        frame->GetMainWidget()->close();
    m_startup.reset();
    m_log.reset();
}

void TestCrashGuard::nextStartOffersToSkip_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("SIGSEGV in Init") << "FixCrashInit";
    QTest::newRow("abort in Init") << "FixAbortInit";
    QTest::newRow("exception from Init") << "FixThrowInit";
    QTest::newRow("endless Init, killed") << "FixHangInit";
}

// Asked once: Yes leaves it out of this start and of the later ones.
void TestCrashGuard::nextStartOffersToSkip()
{
    QFETCH(QString, fixture);
    stopInTierpick(fixture);
    if (QTest::currentTestFailed())
        return;
    // One line, naming the canopy that stopped: its pid and start time.
    const QByteArray named = QByteArray(kTierpick) + "\tTierpick\t" + QByteArray::number(m_nCanopyPid) + ' ';
    bool startTime = false;
    record().mid(named.size()).chopped(1).toLongLong(&startTime);
    QVERIFY2(record().startsWith(named) && record().endsWith('\n') && startTime, record().constData());

    MessageAnswer yes(QStringLiteral("IDS_CANOPY_YES"));
    startHere();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(yes.clicked());
    QCOMPARE(yes.text(), QString(kQuestion));
    IPluginContainer* container = Startup::GetPluginContainer();
    QVERIFY(!container->IsPluginLoaded(kTierpick));
    QVERIFY(!container->GetPlugin(kTierpick, 0));
    QCOMPARE(fixtureCalls().count(":Init"), 1);
    QCOMPARE(CommonUtils::GetSettings("crashguard", kTierpick), QStringLiteral("skip"));
    QVERIFY(m_log->has(QtWarningMsg, LogCapture::expect("%s: %s: %s (%s) stopped the last start while it was loaded "
                                                        "or initialised", "src/core/PluginContainer/PluginContainer",
                                                        "applyCrashGuard", "Tierpick", kTierpick)));
    QCOMPARE(record(), QByteArray("no record"));
    // No subscription type is recorded, so the page says why its panel is missing.
    QLabel* line = panelMissingLine();
    QVERIFY(line);
    QCOMPARE(line->text(), InstalledTexts::langText("CanopyPlugin", "en-us", "IDS_CANOPY_NOPANEL"));

    stopHere();
    MessageAnswer again(QStringLiteral("IDS_CANOPY_YES"));
    startHere();
    QVERIFY(!again.clicked());
    QVERIFY(!Startup::GetPluginContainer()->IsPluginLoaded(kTierpick));
    QCOMPARE(fixtureCalls().count(":Init"), 1);
}

// No: loaded again (here a mended library), and not asked again.
void TestCrashGuard::answerNoLoadsThePluginAgain()
{
    stopInTierpick("FixCrashInit");
    useTierpickLibrary(m_keep.path() + QStringLiteral("/Tierpick.so"));
    MessageAnswer no(QStringLiteral("IDS_CANOPY_NO"));
    startHere();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(no.clicked());
    QVERIFY(Startup::GetPluginContainer()->IsPluginLoaded(kTierpick));
    QCOMPARE(CommonUtils::GetSettings("crashguard", kTierpick), QStringLiteral("load"));
    QCOMPARE(record(), QByteArray("no record"));
    QVERIFY(!panelMissingLine());
}

// The faulty plug-in is not even loaded, nor asked about.
void TestCrashGuard::safeModeStartsWithoutTheOthers()
{
    useTierpickLibrary(QStringLiteral(CANOPY_TEST_DIR "/FixCrashInit.so"));
    runCanopy({"--quiet", "--safe-mode", "--screenshot", m_env->userData() + "shot.png"});
    QVERIFY2(m_stderr.contains("canopy: saved the main window to"), m_stderr.right(2000).constData());
    QVERIFY(m_stderr.contains("applyCrashGuard: safe mode: only the main frame and the device manager are loaded"));
    QVERIFY(m_logged.contains("base IBasePlugin load success, CanopyPlugin init: Start"));
    QVERIFY(m_logged.contains("base IBasePlugin load success, DeviceMgr init: Start"));
    QVERIFY(!m_logged.contains("Tierpick init: Start"));
    QVERIFY(!m_logged.contains("NotifyService init: Start"));
    QVERIFY(fixtureCalls().isEmpty());
    QCOMPARE(record(), QByteArray("no record"));
}

void TestCrashGuard::normalStartLeavesNoRecord()
{
    runCanopy({"--quiet", "--screenshot", m_env->userData() + "shot.png"});
    QVERIFY2(m_logged.contains("base IBasePlugin load success, init=1, Tierpick init: elapsed="),
             m_logged.right(2000).constData());
    QCOMPARE(record(), QByteArray("no record"));
    MessageAnswer none(QStringLiteral("IDS_CANOPY_YES"));
    startHere();
    QVERIFY(Startup::GetPluginContainer()->IsPluginLoaded(kTierpick));
    QVERIFY(!none.clicked());
    QCOMPARE(record(), QByteArray("no record"));
}

void TestCrashGuard::recordThatIsNoRegularFileOfTheUsersIsNotRead_data()
{
    UserFileCase::addRows();
}

// A record naming Tierpick, as a stopped start leaves it, behind each case:
// the start goes on without waiting, and asks only about the record it can
// read, a link to a file of the user's; a link's target is left as it was,
// a dangling link's is never created.
void TestCrashGuard::recordThatIsNoRegularFileOfTheUsersIsNotRead()
{
    QFETCH(int, kind);
    UserFileCase odd{UserFileCase::Kind(kind)};
    if (!odd.possible())
        QSKIP("only root can give a file to another user");
    const QString path = CrashGuard::recordPath();
    QVERIFY(odd.make(path, QByteArray(kTierpick) + "\tTierpick\n", 64 * 1024));
    const QByteArray target = odd.targetContent();
    MessageAnswer yes(QStringLiteral("IDS_CANOPY_YES"));
    {
        std::unique_ptr<FifoWatchdog> watchdog;
        if (kind == UserFileCase::Fifo)
            watchdog.reset(new FifoWatchdog(path, kWaitMs));
        startHere();
        QVERIFY2(!watchdog || !watchdog->fired(), "the start waited for the FIFO's writer");
    }
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(yes.clicked(), odd.read());
    QCOMPARE(Startup::GetPluginContainer()->IsPluginLoaded(kTierpick), !odd.read());
    const QString line = LogCapture::expect("%s: %s: the crash record %s is not read: %s; this start takes it for "
                                            "no record",
                                            "src/core/PluginContainer/CrashGuard", "takeLastStart", qPrintable(path),
                                            qPrintable(odd.reason("64 KiB")));
    QCOMPARE(m_log->count(line), odd.refused() ? 1 : 0);
    QCOMPARE(m_log->matching(QStringLiteral("the crash record")).size(), odd.refused() ? 1 : 0);
    QCOMPARE(odd.targetContent(), target);
}

QTEST_MAIN(TestCrashGuard)
#include "tst_crashguard.moc"
