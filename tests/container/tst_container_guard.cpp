// The crash guard inside the container, with real fixture plug-ins: the
// record names the plug-in being loaded or initialised (the innermost one
// when an Init loads another) and is gone after a clean start; an exception
// from Init refuses the plug-in and keeps it for the next start; the
// record of a previous start and the stored answers leave plug-ins out; safe
// mode keeps only the main frame and the device manager; the record is the
// user's alone. The record names the process that wrote it: another start
// that still runs is no crash, nor is the child of a fork. A record that
// cannot be removed is emptied, and one that can be neither removed nor
// emptied is not asked about. The question itself is tst_crashguard's (it
// needs a screen); here, offscreen, nobody can answer.
#include "ContainerFiles.h"
#include "CrashGuard.h"
#include "CommonUtils.h"
#include "FileModes.h"
#include "LogCapture.h"
#include "PluginContainer.h"
#include "PluginIds.h"
#include "Startup.h"
#include "TestEnv.h"
#include "Unremovable.h"
#include "UserFolders.h"
#include "sdk_control.h"

#include <QFile>
#include <QtTest>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Files = ContainerFiles;
const char kSrc[] = "src/core/PluginContainer/PluginContainer";
const char kGuardSrc[] = "src/core/PluginContainer/CrashGuard";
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

// "<pid> <start time>", the start time as the kernel keeps it (the 22nd
// field of /proc/<pid>/stat, counted after the parenthesised program name):
// how the record names the process that wrote it. Empty when none runs.
QByteArray processText(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? QByteArray::number(pid) + ' ' + fields.at(19) : QByteArray();
}

QByteArray self()
{
    return processText(QCoreApplication::applicationPid());
}

// One line of a record written by this process.
QByteArray line(const QByteArray& clsid, const QByteArray& name)
{
    return clsid + '\t' + name + '\t' + self() + '\n';
}

// A fixture's "guard": the record's lines with spaces for the tabs.
QString guardCall(const QString& fixture, const QStringList& plugins)
{
    QStringList lines;
    for (const QString& plugin : plugins)
        lines << plugin + QLatin1Char(' ') + QString::fromLatin1(self());
    return fixture + QStringLiteral(":guard=") + lines.join(QLatin1Char('|'));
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
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
            qunsetenv(name);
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
        QCOMPARE(calls(), QStringList({"FixA:Init", guardCall("FixA", {"C-A FixA"}), "FixB:Init",
                                       guardCall("FixB", {"C-B FixB"}), "FixA:get:C-B=FixB",
                                       guardCall("FixA", {"C-A FixA"})}));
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
                                       guardCall("FixA", {"C-TH FixThrowInit", "C-A FixA"}), "FixMain:Init",
                                       "FixB:Init"}));
        QVERIFY(log.has(QtWarningMsg, LogCapture::expect("%s: %s: %s: Init threw an exception (%s); the plug-in is "
                                                         "refused", kSrc, "initPlugin", "FixThrowInit",
                                                         "the fixture's Init gives up")));
        QCOMPARE(record(), line("C-TH", "FixThrowInit"));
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
        QCOMPARE(record(), line("C-A", "FixA"));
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
        QCOMPARE(record(), line("C-A", "FixA"));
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
        QCOMPARE(record(), line("C-TH", "FixThrowInit"));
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
        QCOMPARE(record(), line("C-A", "FixA"));
        QCOMPARE(FileModes::of(CrashGuard::recordPath()), QStringLiteral("600"));
    }

    void recordOfAnotherProcess_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("crash");
        QTest::newRow("a process that runs") << "runs" << false;
        QTest::newRow("a process that ended") << "ended" << true;
        QTest::newRow("an earlier process of a pid that runs now") << "earlier" << true;
        QTest::newRow("no process named (an earlier version's record)") << "none" << true;
    }

    // The plug-in another start, still running, is inside stopped nothing:
    // that start's record is left to it. The record of a process that is
    // gone is a start that died.
    void recordOfAnotherProcess()
    {
        QFETCH(QString, writer);
        QFETCH(bool, crash);
        QProcess other;
        other.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(other.waitForStarted());
        const qint64 pid = other.processId();
        QByteArray named = processText(pid);
        QVERIFY(!named.isEmpty());
        if (writer == "ended") {
            other.kill();
            QVERIFY(other.waitForFinished());
        } else if (writer == "earlier") {
            named = QByteArray::number(pid) + ' ' + QByteArray::number(named.split(' ').at(1).toLongLong() - 1);
        }
        const QByteArray content = writer == "none" ? QByteArray("C-A\tFixA\n") : "C-A\tFixA\t" + named + '\n';
        writeRecord(content);
        LogCapture log;
        PluginContainer c = make();
        QCOMPARE(c.IsPluginLeftOut("C-A"), crash);
        QCOMPARE(log.has(QtWarningMsg, LogCapture::expect("%s: %s: %s (%s) stopped the last start while it was "
                                                          "loaded or initialised", kSrc, "applyCrashGuard", "FixA",
                                                          "C-A")),
                 crash);
        const QString running = LogCapture::expect("%s: %s: the crash record %s was written by process %lld, which "
                                                   "still runs: no plug-in stopped a start; the record is left to it",
                                                   kGuardSrc, "takeLastStart", qPrintable(CrashGuard::recordPath()),
                                                   pid);
        QCOMPARE(log.count(running), crash ? 0 : 1);
        QCOMPARE(record(), crash ? line("C-A", "FixA") : content);
        QCOMPARE(c.GetPlugin("C-A", 0) != nullptr, !crash);
        other.kill();
        other.waitForFinished();
    }

    // A plug-in that forks in its Init: the child returning from Init leaves
    // the record to the parent, which is still inside.
    void forkedChildLeavesTheRecordToItsParent()
    {
        CrashGuard guard;
        auto inside = std::make_unique<CrashGuard::Scope>(guard, "C-A", "FixA");
        const QByteArray written = record();
        QVERIFY(written.startsWith("C-A\tFixA"));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            inside.reset();
            ::_exit(0);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(status, 0);
        QCOMPARE(record(), written);
        inside.reset();
        QCOMPARE(record(), QByteArray("no record"));
    }

    // The state folder keeps its entries but the record can be written: it
    // is emptied instead of removed, and names the plug-ins of this start
    // while they are inside. After a clean start the next one finds nothing.
    void recordThatCannotBeRemovedIsEmptied()
    {
        useStateFolderOfItsOwn();
        QVERIFY(CommonUtils::SetSettings("crashguard", "C-B", "load"));
        writeRecord("C-B\tFixB\n");
        Unremovable folder;
        if (!folder.keepEntries(QFileInfo(CrashGuard::recordPath()).absolutePath()))
            QSKIP("no folder can keep its entries in this run");
        qputenv("CANOPY_FIXTURE_ACTIONS", "FixA.Init=guard");
        {
            PluginContainer c = make();
            Files::lend(&c);
            c.LoadAllStaticOrActivePlugin();
            QVERIFY(c.IsPluginLoaded("C-B"));
            Files::lend(nullptr);
        }
        QVERIFY2(calls().contains(guardCall("FixA", {"C-A FixA"})), qPrintable(calls().join('\n')));
        QCOMPARE(record(), QByteArray());
        LogCapture log;
        PluginContainer next = make();
        QCOMPARE(log.matching("stopped the last start"), QStringList());
        QCOMPARE(log.matching(kGuardSrc), QStringList());
    }

    // Neither removed nor emptied, the record would ask at every start: it
    // is not asked about, with one warning for the whole start.
    void recordThatCanNeitherBeRemovedNorEmptiedIsNotAskedAbout()
    {
        useStateFolderOfItsOwn();
        writeRecord("C-B\tFixB\n");
        Unremovable file;
        if (!file.keepFile(CrashGuard::recordPath()))
            QSKIP("no file can be kept from removal and writing in this run");
        LogCapture log;
        PluginContainer c = make();
        c.LoadAllStaticOrActivePlugin();
        QVERIFY(c.IsPluginLoaded("C-B"));
        QVERIFY(!c.IsPluginLeftOut("C-B"));
        QCOMPARE(log.matching("stopped the last start"), QStringList());
        const QString warning = LogCapture::expect("%s: %s: the crash record %s can be neither removed nor emptied: "
                                                   "%s; the plug-ins it names are not asked about, and a plug-in "
                                                   "that stops a start is not recognised at the next one",
                                                   kGuardSrc, "takeLastStart", qPrintable(CrashGuard::recordPath()),
                                                   qPrintable(file.reason()));
        QCOMPARE(log.matching(kGuardSrc), QStringList({warning}));
        QCOMPARE(record(), QByteArray("C-B\tFixB\n"));
    }

private:
    PluginContainer make() { return PluginContainer(m_files->libPath(), m_files->configPath(), true); }
    QStringList calls() const { return Files::calls(sdk::UserFolders::dataFolder()); }

    // The data, the settings and the record each in a folder of its own
    // (XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_STATE_HOME under the user-data
    // folder), so that a test can change the record's folder alone.
    void useStateFolderOfItsOwn()
    {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
            qputenv(name, QFile::encodeName(m_env->userData() + QString::fromLatin1(name).toLower()));
        qunsetenv("CANOPY_USER_DATA");
        DVKT_Control_Reset();
        // Where the fixtures record their calls.
        QVERIFY(QDir().mkpath(sdk::UserFolders::dataFolder()));
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Files> m_files;
};

QTEST_MAIN(TestContainerGuard)
#include "tst_container_guard.moc"
