// The crash guard inside the container, with real fixture plug-ins: the
// record names the plug-in being loaded or initialised (the innermost one
// when an Init loads another) and is gone after a clean start; an exception
// from Init refuses the plug-in and keeps it for the next start; the
// record of a previous start and the stored answers leave plug-ins out; safe
// mode keeps only the main frame and the device manager; the record is the
// user's alone. The question itself is tst_crashguard's (it needs a
// screen); here, offscreen, nobody can answer.
#include "ContainerFiles.h"
#include "CrashGuard.h"
#include "CommonUtils.h"
#include "FileModes.h"
#include "LogCapture.h"
#include "PluginContainer.h"
#include "PluginIds.h"
#include "Startup.h"
#include "TestEnv.h"
#include "sdk_control.h"

#include <QFile>
#include <QtTest>

namespace {
using Files = ContainerFiles;
const char kSrc[] = "src/core/PluginContainer/PluginContainer";
const char kDevMgr[] = "8772F2BF-3227-4203-AFDD-DBAD1E9D1F98";

const char kRules[] = R"(<common>
  <item clsid="C-MAIN"/><item clsid="C-A"/><item clsid="C-B"/><item clsid="C-TH"/>
  <item clsid="8772F2BF-3227-4203-AFDD-DBAD1E9D1F98"/>
</common>)";

QString registry()
{
    return Files::plugin("FixMain", "C-MAIN", "FixMain") + Files::plugin("FixA", "C-A", "FixA")
        + Files::plugin("FixB", "C-B", "FixB") + Files::plugin("FixThrowInit", "C-TH", "FixThrowInit", 0, false);
}

QByteArray record()
{
    QFile f(CrashGuard::recordPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("no record");
}

void writeRecord(const QByteArray& content)
{
    QFile f(CrashGuard::recordPath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

}

class TestContainerGuard : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env.reset(new TestEnv);
        m_files.reset(new Files);
        m_files->writeLib("C-MAIN", registry());
        m_files->writeConfig(kRules);
    }

    void cleanup()
    {
        qunsetenv("CANOPY_FIXTURE_ACTIONS");
        Files::lend(nullptr);
        Startup::SetSafeMode(false);
        m_files.reset();
        m_env.reset();
    }

    // Each Init sees itself in the record; after the inner one returned the
    // outer one is back; a clean start leaves nothing.
    void recordNamesThePluginInside()
    {
        qputenv("CANOPY_FIXTURE_ACTIONS", "FixA.Init=guard,get:C-B,guard;FixB.Init=guard");
        PluginContainer c = make();
        Files::lend(&c);
        QVERIFY(c.GetPlugin("C-A", 0));
        QCOMPARE(calls(), QStringList({"FixA:Init", "FixA:guard=C-A FixA", "FixB:Init",
                                       "FixB:guard=C-B FixB", "FixA:get:C-B=FixB", "FixA:guard=C-A FixA"}));
        QCOMPARE(record(), QByteArray("no record"));
        c.LoadAllStaticOrActivePlugin();
        QCOMPARE(record(), QByteArray("no record"));
    }

    // Caught at the plug-in boundary: the plug-in is refused, the others go
    // on, and the record keeps it for the next start.
    void exceptionFromInitRefusesThePlugin()
    {
        qputenv("CANOPY_FIXTURE_ACTIONS", "FixA.Init=get:C-TH,guard");
        PluginContainer c = make();
        Files::lend(&c);
        LogCapture log;
        QVERIFY(c.GetPlugin("C-A", 0));
        QVERIFY(!c.GetPlugin("C-TH", 0));
        QVERIFY(!c.IsPluginAvailable("C-TH"));
        QVERIFY(c.IsPluginLeftOut("C-TH"));
        c.LoadAllStaticOrActivePlugin();
        QCOMPARE(calls(), QStringList({"FixA:Init", "FixThrowInit:Init", "FixA:get:C-TH=null",
                                       "FixA:guard=C-TH FixThrowInit|C-A FixA", "FixMain:Init", "FixB:Init"}));
        QVERIFY(log.has(QtWarningMsg, LogCapture::expect("%s: %s: %s: Init threw an exception (%s); the plug-in is "
                                                         "refused", kSrc, "initPlugin", "FixThrowInit",
                                                         "the fixture's Init gives up")));
        QCOMPARE(record(), QByteArray("C-TH\tFixThrowInit\n"));
    }

    // Offscreen nobody can answer: left out this time, asked next time.
    void recordOfTheLastStartLeavesThePluginOut()
    {
        writeRecord("C-A\tFixA\n");
        LogCapture log;
        PluginContainer c = make();
        QVERIFY(!c.GetPlugin("C-A", 0));
        c.LoadAllStaticOrActivePlugin();
        QVERIFY(!c.IsPluginLoaded("C-A"));
        QVERIFY(!calls().contains("FixA:Init"));
        QVERIFY(log.has(QtWarningMsg, LogCapture::expect("%s: %s: %s (%s) stopped the last start while it was loaded "
                                                         "or initialised", kSrc, "applyCrashGuard", "FixA", "C-A")));
        QVERIFY(log.has(QtWarningMsg, LogCapture::expect("%s: %s: %s is left out of this start without asking: no "
                                                         "one can answer here; the question waits for the next start",
                                                         kSrc, "applyCrashGuard", "FixA")));
        QCOMPARE(record(), QByteArray("C-A\tFixA\n"));
        QCOMPARE(CommonUtils::GetSettings("crashguard", "C-A"), QString());
    }

    // The main frame is loaded all the same; a plug-in no longer
    // registered is only named.
    void recordOfMainFrameOrUnknownPluginLeavesNothingOut()
    {
        writeRecord("C-MAIN\tFixMain\nC-GONE\tGone\n");
        LogCapture log;
        PluginContainer c = make();
        QVERIFY(c.GetPlugin("C-MAIN", 0));
        QVERIFY(log.has(QtWarningMsg, LogCapture::expect("%s: %s: %s is the main frame, without which nothing "
                                                         "starts: it is loaded again (try --safe-mode if it stops the "
                                                         "start again)", kSrc, "applyCrashGuard", "FixMain")));
        QVERIFY(log.has(QtWarningMsg, LogCapture::expect("%s: %s: %s is no longer registered", kSrc,
                                                         "applyCrashGuard", "Gone")));
        QCOMPARE(record(), QByteArray("no record"));
    }

    void storedAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("skip") << "skip" << false;
        QTest::newRow("load") << "load" << true;
        QTest::newRow("anything else") << "maybe" << true;
    }

    // Without any record: "skip" leaves the plug-in out at every start,
    // never the main frame.
    void storedAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, loaded);
        QVERIFY(CommonUtils::SetSettings("crashguard", "C-B", answer));
        QVERIFY(CommonUtils::SetSettings("crashguard", "C-MAIN", "skip"));
        LogCapture log;
        PluginContainer c = make();
        c.LoadAllStaticOrActivePlugin();
        QCOMPARE(c.IsPluginLoaded("C-B"), loaded);
        QCOMPARE(c.GetPlugin("C-B", 0) != nullptr, loaded);
        QVERIFY(c.GetPlugin("C-MAIN", 0));
        const QString line = LogCapture::expect("%s: %s: %s is left out: it stopped an earlier start and the user "
                                                "chose to start without it (setting %s of [%s] in the settings; "
                                                "remove it to load the plug-in again)",
                                                kSrc, "applyCrashGuard", "FixB", "C-B", "crashguard");
        QCOMPARE(log.has(QtWarningMsg, line), !loaded);
    }

    void safeModeKeepsMainFrameAndDeviceManager()
    {
        m_files->writeLib("C-MAIN", registry() + Files::plugin("FixDevMgr", kDevMgr, "FixDevMgr", 0, false));
        Startup::SetSafeMode(true);
        writeRecord("C-A\tFixA\n");
        LogCapture log;
        PluginContainer c = make();
        c.LoadAllStaticOrActivePlugin();
        QVERIFY(c.GetPlugin("C-MAIN", 0));
        QCOMPARE(c.GetLoadedPluginClsids(), QList<QString>({"C-MAIN", kDevMgr}));
        QVERIFY(!c.GetPlugin("C-A", 0));
        QVERIFY(log.has(QtWarningMsg, LogCapture::expect("%s: %s: safe mode: only the main frame and the device "
                                                         "manager are loaded", kSrc, "applyCrashGuard")));
        // Not asked about: it is left out anyway, so the question waits.
        QCOMPARE(record(), QByteArray("C-A\tFixA\n"));
    }

    // The state folder is made for the record that a refused plug-in
    // leaves, under a umask that would leave both open to others.
    void recordAndItsFolderArePrivate()
    {
        FileModes umask022;
        const QString state = m_env->userData() + "state/canopy";
        qputenv("CANOPY_USER_DATA", QFile::encodeName(state));
        DVKT_Control_Reset();
        PluginContainer c = make();
        QVERIFY(!c.GetPlugin("C-TH", 0));
        QCOMPARE(record(), QByteArray("C-TH\tFixThrowInit\n"));
        QCOMPARE(CrashGuard::recordPath(), state + "/crashguard");
        QCOMPARE(FileModes::of(CrashGuard::recordPath()), QStringLiteral("600"));
        QCOMPARE(FileModes::of(m_env->userData() + "state"), QStringLiteral("700"));
        QCOMPARE(FileModes::of(state), QStringLiteral("700"));
    }

    // A record that others could read, kept for the next start, is
    // replaced by a private one.
    void recordOfTheLastStartIsMadePrivate()
    {
        FileModes umask022;
        writeRecord("C-A\tFixA\n");
        QVERIFY(QFile::setPermissions(CrashGuard::recordPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                     | QFileDevice::ReadGroup
                                                                     | QFileDevice::ReadOther));
        PluginContainer c = make();
        QVERIFY(!c.GetPlugin("C-A", 0));
        QCOMPARE(record(), QByteArray("C-A\tFixA\n"));
        QCOMPARE(FileModes::of(CrashGuard::recordPath()), QStringLiteral("600"));
    }

private:
    PluginContainer make() { return PluginContainer(m_files->libPath(), m_files->configPath(), true); }
    QStringList calls() const { return Files::calls(m_env->userData()); }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Files> m_files;
};

QTEST_MAIN(TestContainerGuard)
#include "tst_container_guard.moc"
