// Settings access, flags, the application folder, the parameter splitter and
// the thread-stop helper.
#include "../sdk/AwkwardSettings.h"
#include "CommonUtils.h"
#include "LogCapture.h"
#include "TestEnv.h"
#include "sdk_control.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <time.h>

namespace {
// The source-path part of the expected CommonUtils log lines, written without a file extension.
// Whole lines or their beginnings are compared, so it has to match the logged text character for
// character.
const char kSrc[] = "src/core/common/CommonUtils";

// A thread that never looks at its event loop and never ends by itself.
class StubbornThread : public QThread {
public:
    // Atomic because the new thread writes it while the test thread polls it. Once it is true,
    // run() has been entered, so the stop helper meets a thread that is really running.
    std::atomic<bool> started{false};

protected:
    void run() override
    {
        started = true;
        // Sleeps in the plain system call, with no local variable: the
        // sanitizers cannot follow a thread cancelled inside a Qt call (the
        // thread sanitizer ignores those) or in a frame whose locals they
        // guard (the address sanitizer).
        static const timespec kPause = {0, 20 * 1000 * 1000};
        // The loop has no exit and starts no event loop, so quit() has no effect on it and only
        // termination ends the thread. Each pause is 20 ms.
        for (;;)
            nanosleep(&kPause, nullptr);
    }
};
}

// Each test calls the static CommonUtils functions and compares the results and, mostly, the exact
// lines a LogCapture collected while it was in scope. Settings live in a TestEnv that is replaced
// for every test, but the flags belong to the process and outlast a test, so the test that changes
// them also puts them back.
class TestCommonUtils : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so no row sees settings
    // written by an earlier one. The new TestEnv is built before reset() drops the old one; since
    // cleanup() has already emptied the pointer, two never exist at once.
    void init() { m_env.reset(new TestEnv); }
    void cleanup() { m_env.reset(); }

    void setThenGetLogsSectionAndKeyButNeverTheValue()
    {
        LogCapture log;
        QVERIFY(CommonUtils::SetSettings("customize", "operator", "secret-value"));
        QCOMPARE(CommonUtils::GetSettings("customize", "operator"), QStringLiteral("secret-value"));
        // Comparing the complete list proves one debug line per call, in call order. The status is
        // printed with %li, so the expected value has to be passed as a long, hence 0L.
        QCOMPARE(log.lines(QtDebugMsg),
                 QStringList({LogCapture::expect("%s: %s: %s: DVKT_SetSettings (%s, %s) returned %li",
                                                 LogCapture::kTime, kSrc, "SetSettings", "customize", "operator", 0L),
                              LogCapture::expect("%s: %s: %s: DVKT_GetSettings (%s, %s) returned %li",
                                                 LogCapture::kTime, kSrc, "GetSettings", "customize", "operator", 0L)}));
        QVERIFY(log.lines(QtWarningMsg).isEmpty());
        QVERIFY(log.matching("secret-value").isEmpty());
    }

    // The shared helper has to define the columns section, key and value, because the test fetches
    // them by these names.
    void awkwardSettingsComeBackExactly_data() { addAwkwardSettingsRows(); }

    void awkwardSettingsComeBackExactly()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QVERIFY(CommonUtils::SetSettings(section, key, value));
        // The reset comes between write and read, so the value has to survive it to be read back.
        DVKT_Control_Reset();
        QCOMPARE(CommonUtils::GetSettings(section, key), value);
    }

    void unknownKeyGivesEmptyAndOneWarning()
    {
        LogCapture log;
        QCOMPARE(CommonUtils::GetSettings("nosuch", "key"), QString());
        const QStringList warnings = log.lines(QtWarningMsg);
        // A failed QCOMPARE leaves the test function, so first() below is never called on an empty
        // list.
        QCOMPARE(warnings.size(), 1);
        // The SDK's status for an unknown key is 2.
        QCOMPARE(warnings.first(), LogCapture::expect("%s: %s: %s: DVKT_GetSettings returned %li",
                                                      LogCapture::kTime, kSrc, "GetSettings", 2L));
        QVERIFY(log.has(QtDebugMsg, LogCapture::expect("%s: %s: %s: DVKT_GetSettings (%s, %s) returned %li",
                                                       LogCapture::kTime, kSrc, "GetSettings", "nosuch", "key", 2L)));
    }

    void storedEmptyValueGivesEmptyWithoutWarning()
    {
        QVERIFY(CommonUtils::SetSettings("Startup", "init", ""));
        // The capture starts after the write, so only the read is judged. The returned text equals
        // that of an unknown key; the missing warning is what tells the two apart.
        LogCapture log;
        QCOMPARE(CommonUtils::GetSettings("Startup", "init"), QString());
        QVERIFY(log.lines(QtWarningMsg).isEmpty());
    }

    void failedWriteReportsFalse()
    {
        // A folder where the store's file should be makes every write fail.
        QVERIFY(QDir().mkpath(m_env->userData() + "settings.ini"));
        LogCapture log;
        QVERIFY(!CommonUtils::SetSettings("Startup", "init", "true"));
        const QStringList debug = log.lines(QtDebugMsg);
        QCOMPARE(debug.size(), 1);
        // Only the beginning is compared, because the failure status is not fixed here; the next
        // check merely requires that it is not 0.
        QVERIFY(debug.first().startsWith(LogCapture::expect("%s: %s: %s: DVKT_SetSettings (%s, %s) returned ",
                                                            LogCapture::kTime, kSrc, "SetSettings", "Startup", "init")));
        QVERIFY(!debug.first().endsWith(" returned 0"));
    }

    void failedWritesGiveOneWarningNamingTheFolder()
    {
        QVERIFY(QDir().mkpath(m_env->userData() + "settings.ini"));
        LogCapture log;
        QVERIFY(!CommonUtils::SetSettings("Startup", "init", "true"));
        // A second failure under another section and key must not add a second warning.
        QVERIFY(!CommonUtils::SetSettings("language", "active", "_de"));
        QString folder = m_env->userData();
        // userData() ends with a slash, which is why a file name can be appended to it directly.
        // The warning names the folder without that slash, so one character is cut off.
        folder.chop(1);
        const QStringList warnings = log.lines(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(LogCapture::expect("%s: %s: settings cannot be saved in the folder %s: ",
                                                                "src/sdk/SettingsStore", "set", qPrintable(folder))),
                 qPrintable(warnings.first()));
        // Each write still has its debug line with the SDK's status.
        QCOMPARE(log.lines(QtDebugMsg).size(), 2);
    }

    void flagsStartAtTheirInitialValuesAndFollowTheSetters()
    {
        // These first checks hold only while nothing earlier in the process has changed the flags.
        QCOMPARE(CommonUtils::IsShuttingDown(), false);
        QCOMPARE(CommonUtils::IsMiniMode(), false);
        QCOMPARE(CommonUtils::GetFrameStyle(), 1);
        QCOMPARE(CommonUtils::GetSMSSeperatorConfigValue(), true);
        QCOMPARE(gSeparator, true);

        CommonUtils::SetShutDownFlag();
        CommonUtils::SetMiniModeFlag();
        CommonUtils::SetFrameStyle(5);
        CommonUtils::SetSMSSeperatorConfigValue(false);
        QCOMPARE(CommonUtils::IsShuttingDown(), true);
        QCOMPARE(CommonUtils::IsMiniMode(), true);
        QCOMPARE(CommonUtils::GetFrameStyle(), 5);
        // The global is read directly to show that the setter changes this variable.
        QCOMPARE(gSeparator, false);

        // Back to the initial values, since tests that run later in this process share them.
        CommonUtils::ResetShutDownFlag();
        CommonUtils::ResetMiniModeFlag();
        CommonUtils::SetFrameStyle(1);
        CommonUtils::SetSMSSeperatorConfigValue(true);
        QCOMPARE(CommonUtils::IsShuttingDown(), false);
        QCOMPARE(CommonUtils::IsMiniMode(), false);
    }

    void pluginLibraryPathIsTheExecutablesFolder()
    {
        LogCapture log;
        const QString path = CommonUtils::GetPluginLibraryPath();
        QCOMPARE(path, QCoreApplication::applicationDirPath());
        // Callers have to add their own separator before a file name.
        QVERIFY(!path.endsWith('/'));
        QVERIFY(log.has(QtDebugMsg, LogCapture::expect("%s: %s: %s: other os plugin folder is %s", LogCapture::kTime,
                                                       kSrc, "GetPluginLibraryPath", qPrintable(path))));
    }

    void paramList_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("plain words") << "a b c" << QStringList({"a", "b", "c"});
        QTest::newRow("runs of spaces") << "  a   b  " << QStringList({"a", "b"});
        QTest::newRow("quoted group between words") << "a \"b c\" d" << QStringList({"a", "b c", "d"});
        // An empty quoted group counts as a word, while a run of spaces yields none.
        QTest::newRow("empty quoted group") << "a \"\" d" << QStringList({"a", "", "d"});
        // An odd number of quotes makes the whole line invalid: even the complete word a is
        // dropped.
        QTest::newRow("one quote") << "a \"b c" << QStringList();
        QTest::newRow("three quotes") << "\"a\" \"b" << QStringList();
        // A quote ends the current word without a space, so x"y z"w splits into x, y z and w.
        QTest::newRow("group glued on both sides") << "x\"y z\"w" << QStringList({"x", "y z", "w"});
        QTest::newRow("spaces kept inside a group") << "\"  a  \"" << QStringList({"  a  "});
        QTest::newRow("two groups") << "\"a b\" \"c d\" e" << QStringList({"a b", "c d", "e"});
    }

    void paramList()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        QCOMPARE(CommonUtils::GetParamList(line), words);
    }

    void waitForThreadToStopTerminatesAThreadThatIgnoresQuit()
    {
        auto* thread = new StubbornThread;
        thread->start();
        // start() may return before run() begins, so the flag is polled until it is set or the
        // macro's time limit ends the test.
        QTRY_VERIFY(thread->started);
        LogCapture log;
        CommonUtils::WaitForThreadToStop(thread, 1);
        // Terminated and waited for: deleting it now is safe.
        QVERIFY(thread->isFinished());
        QVERIFY(!thread->isRunning());
        delete thread;
        QCOMPARE(log.lines(QtDebugMsg),
                 QStringList({LogCapture::expect("%s: %s: %s: Enter. unMaxWait: %u", LogCapture::kTime, kSrc,
                                                 "WaitForThreadToStop", 1u),
                              LogCapture::expect("%s: %s: %s: Leave ", LogCapture::kTime, kSrc, "WaitForThreadToStop")}));
    }

    void waitForThreadToStopEndsAnEventLoopThread()
    {
        // A plain QThread runs an event loop, so quit() is enough to end it. It is a local object
        // and must have finished before it is destroyed at the end of the test.
        QThread thread;
        thread.start();
        CommonUtils::WaitForThreadToStop(&thread, 5);
        QVERIFY(thread.isFinished());
    }

    void waitForThreadToStopWithNullLogsOnlyEnter()
    {
        LogCapture log;
        CommonUtils::WaitForThreadToStop(nullptr, 3);
        // A null thread returns after the Enter line, so no Leave line follows.
        QCOMPARE(log.lines(), QStringList({LogCapture::expect("%s: %s: %s: Enter. unMaxWait: %u", LogCapture::kTime,
                                                              kSrc, "WaitForThreadToStop", 3u)}));
    }

private:
    // Set from init() to cleanup(), so test bodies may use it without a check. Qt Test calls
    // cleanup() after a failed test too.
    std::unique_ptr<TestEnv> m_env;
};

// Creates a QCoreApplication without a GUI; applicationDirPath() needs that object.
QTEST_GUILESS_MAIN(TestCommonUtils)
#include "tst_commonutils.moc"
