// Starting and stopping the framework through Startup, with fixture plug-ins
// for the device manager and the main frame. The application folder is the
// folder of this program.
#include "AppFolder.h"
#include "CommonUtils.h"
#include "ContainerFiles.h"
#include "IMainFrameUIService.h"
#include "IPluginContainer.h"
#include "IUIPlugin.h"
#include "LogCapture.h"
#include "Startup.h"
#include "TestEnv.h"
#include "sdk_control.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

namespace {
using Files = ContainerFiles;
// Reasons and warnings hold full paths, so expected texts are built from this folder.
const QString kAppDir = QStringLiteral(CANOPY_TEST_DIR);
// The same id is written out again in kRules; the two must stay alike, or the device manager is
// listed but not enabled.
const char kDevMgr[] = "8772F2BF-3227-4203-AFDD-DBAD1E9D1F98";
const char kSrc[] = "src/core/Startup/Startup";

// The tests vary the main frame by its library alone: FixMain works, FixB lacks the main frame
// service, FixNotBase is no window plug-in and NoLibrary cannot be loaded. The device manager
// stays the same throughout.
QString registryPlugins(const QString& mainUrl)
{
    return Files::plugin("DevMgr", kDevMgr, "FixDevMgr") + Files::plugin("Main", "C-MAIN", mainUrl);
}

// Being listed in the registry is not enough: a plug-in must also have an item here to be enabled.
// Both ids are in the common part, so they hold for any operator and device.
const QString kRules = QStringLiteral("<common><item clsid=\"8772F2BF-3227-4203-AFDD-DBAD1E9D1F98\"/>"
                                      "<item clsid=\"C-MAIN\"/></common>");
}

// Each test runs between init and cleanup with an environment and application folder of its own,
// and writes its files before it creates a Startup, which reads them while it is constructed. The
// constructor's argument true means a quiet start without splash. Deleting the object stops the
// framework, so "delete new Startup(...)" is one full run. What a run did is read from the static
// access points, the captured log and the calls the fixture plug-ins recorded.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Runs first: no splash has been shown in this process yet.
    void splashTimeIsZeroBeforeAnySplash()
    {
        // The value belongs to the process and not to a Startup object. Qt Test runs the slots in
        // the order of their declaration, so this one has to stay ahead of the tests that show a
        // splash.
        QCOMPARE(Startup::GetSplashScreen(), 0);
        delete new Startup(true);
        QCOMPARE(Startup::GetSplashScreen(), 0);
    }

    void init()
    {
        // The environment comes first and goes last. The registry written here is the working one;
        // tests of a failure write over it before they start.
        m_env.reset(new TestEnv);
        m_app.reset(new AppFolder);
        m_app->writeRegistry("C-MAIN", registryPlugins("FixMain"), kRules);
        qputenv("CANOPY_FIXTURE_EVENTS", "detect,flush");
    }

    void cleanup()
    {
        // A failed check leaves its test at once, before the Startup is deleted, and a splash
        // process could then still run. With no splash open the call does nothing.
        Startup::CloseSplashScreen();
        m_app.reset();
        qunsetenv("CANOPY_FIXTURE_EVENTS");
        m_env.reset();
    }

    void startAndStopInOrder()
    {
        DVKT_Control_SetDevices(std::vector<const char*>{"E3372"}.data(), 1);
        auto* startup = new Startup(true);
        // The pointer is good only until the Startup is deleted; afterwards the access point
        // itself is asked again.
        IPluginContainer* container = Startup::GetPluginContainer();
        QVERIFY(container);
        QVERIFY(Startup::GetMainFrame());
        QVERIFY(Startup::GetMainFrameService());
        QCOMPARE(Startup::GetMainFrameError(), QString());
        QCOMPARE(Startup::GetMainFrameService()->GetTitleHeight(), 29);
        // This may turn true only after the constructor has returned, hence the polling. Stopping
        // earlier could cut the start short and change the recorded calls.
        QTRY_VERIFY(container->IsPluginsConfigInitialized());
        delete startup;
        QVERIFY(!Startup::GetPluginContainer());
        QVERIFY(!Startup::GetMainFrame());
        QVERIFY(!Startup::GetMainFrameService());

        // Read after the deletion, because the last four expected calls are made while stopping.
        QStringList calls = Files::calls(m_env->userData());
        // The detection runs on the start-up thread, beside the main frame's start.
        QVERIFY(calls.removeOne("FixDevMgr:StartDeviceDetection"));
        // removeOne took out a single detection call, so a second one would still be in the list
        // and fail here. The device manager is initialized before the main frame and is also taken
        // down before it.
        QCOMPARE(calls, QStringList({"FixDevMgr:Init", "FixMain:Init", "FixMain:ShowWindow",
                                     "FixDevMgr:UnSDKRegisterEvent", "FixDevMgr:OnDestroy",
                                     "FixMain:UnSDKRegisterEvent", "FixMain:OnDestroy"}));
    }

    void missingMainFrameLeavesTheAccessPointsNull()
    {
        m_app->writeRegistry("C-MAIN", registryPlugins("NoLibrary"), kRules);
        LogCapture log;
        auto* startup = new Startup(true);
        // The container stays available when the main frame fails, so a caller cannot take it as a
        // sign of a complete start.
        QVERIFY(Startup::GetPluginContainer());
        QVERIFY(!Startup::GetMainFrame());
        QVERIFY(!Startup::GetMainFrameService());
        QVERIFY(log.has(LogCapture::expect("%s: %s: loadMainFramePlugin failed...", kSrc, "loadMainFramePlugin")));
        delete startup;
    }

    void mainFrameWithoutItsServiceIsNotShown()
    {
        m_app->writeRegistry("C-MAIN", registryPlugins("FixB"), kRules);
        LogCapture log;
        auto* startup = new Startup(true);
        // The plug-in itself did load, so GetMainFrame is set although the start failed. Whether
        // the main window came up is told by the service.
        QVERIFY(Startup::GetMainFrame());
        QVERIFY(!Startup::GetMainFrameService());
        QVERIFY(log.has(LogCapture::expect("%s: %s: m_pUiPluginService load fail!...", kSrc, "loadMainFramePlugin")));
        delete startup;
        QVERIFY(!Files::calls(m_env->userData()).contains("FixB:ShowWindow"));
    }

    // %1 stands for the application folder.
    void mainFrameFailureNamesItsReason_data()
    {
        QTest::addColumn<QString>("mainPlugin");
        QTest::addColumn<QString>("mainUrl");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("reason");
        // This %1 is filled at once with the device manager's id, which leaves the main frame
        // without a rule. The %1 in the reasons stays open until the test fills it.
        const QString noMain = QStringLiteral("<common><item clsid=\"%1\"/></common>").arg(kDevMgr);
        // The main frame's rule is read before the reader meets the error:
        // the root closes inside the device element's plugin element.
        const QString unclosed = kRules + QStringLiteral("<device name=\"E3372\"><plugin>");
        QTest::newRow("no mainplugin element")
            << "" << "FixMain" << kRules << "%1/config/pluginslib.xml: no mainplugin element names the main frame";
        QTest::newRow("not listed") << "C-NONE" << "FixMain" << kRules << "%1/config/pluginslib.xml: no plug-in C-NONE is listed";
        QTest::newRow("not enabled") << "C-MAIN" << "FixMain" << noMain
                                     << "the plug-in Main is not enabled by %1/config/PluginsConfig.xml";
        QTest::newRow("no library") << "C-MAIN" << "NoLibrary" << kRules
                                    << "no library of the plug-in Main could be loaded from %1";
        // The registry may name the main frame by its name instead of its id. Getting the same
        // reason as the row above shows that the record was found and only its library failed.
        QTest::newRow("named by its name, no library")
            << "Main" << "NoLibrary" << kRules << "no library of the plug-in Main could be loaded from %1";
        QTest::newRow("not a window plug-in") << "C-MAIN" << "FixNotBase" << kRules
                                              << "the plug-in Main is not a window plug-in (IUIPlugin)";
        QTest::newRow("no service") << "C-MAIN" << "FixB" << kRules
                                    << "the plug-in Main offers no main frame service (interface number 4113)";
        // The rules text is 91 characters of kRules and 29 of the unclosed elements, 120 in all.
        // The root's closing tag adds 9, and the reader reports the mismatch at its end, column
        // 129.
        QTest::newRow("rules not well formed after the main frame's rule")
            << "C-MAIN" << "FixMain" << unclosed
            << "%1/config/PluginsConfig.xml at line 2, column 129: Opening and ending tag mismatch.";
    }

    void mainFrameFailureNamesItsReason()
    {
        QFETCH(QString, mainPlugin);
        QFETCH(QString, mainUrl);
        QFETCH(QString, rules);
        QFETCH(QString, reason);
        // Two of the reasons have no %1 and come back unchanged. Qt prints a warning about the
        // unused argument then, so this is done before the log capture begins.
        reason = reason.arg(kAppDir);
        m_app->writeRegistry(mainPlugin, registryPlugins(mainUrl), rules);
        LogCapture log;
        auto* startup = new Startup(true);
        // GetMainFrame is not asked here, since the rows differ in it: with FixB the plug-in is
        // loaded and only its service is missing.
        QVERIFY(!Startup::GetMainFrameService());
        QCOMPARE(Startup::GetMainFrameError(), reason);
        QVERIFY(log.has(QtWarningMsg, LogCapture::expect("%s: %s: the main window plug-in could not be loaded: %s", kSrc,
                                                         "loadMainFramePlugin", qPrintable(reason))));
        delete startup;
        QVERIFY(!Files::calls(m_env->userData()).contains("FixMain:ShowWindow"));
    }

    void bothBrokenFilesAreNamed()
    {
        // An empty file ends at column 0, and the 16 characters of the second file end at column
        // 16. Both reasons are reported in one text, joined by a semicolon, with the registry
        // first.
        m_app->write("config/pluginslib.xml", "");
        m_app->write("config/PluginsConfig.xml", "<config><common>");
        delete new Startup(true);
        // Unlike the access points, the error text can still be read after the Startup is gone.
        QCOMPARE(Startup::GetMainFrameError(),
                 kAppDir + "/config/pluginslib.xml at line 1, column 0: Premature end of document.; " + kAppDir
                     + "/config/PluginsConfig.xml at line 1, column 16: Premature end of document.");
    }

    // Drop-ins that are broken, repeat the main frame's record or try to
    // remove it leave a valid installation starting.
    void dropInsNeverStopAValidInstallation()
    {
        // The operator has to match the customize element of the second drop-in, otherwise its
        // attempt to remove the main frame would not apply at all.
        CommonUtils::SetSettings("customize", "operator", "opX");
        m_app->write("config/plugins.d/10-broken.xml", "<dropin><plugins>");
        // The drop-in's record points the main frame at a library that does not exist. Had it
        // replaced the installed record, the start would fail.
        m_app->write("config/plugins.d/20-takeover.xml",
                     Files::dropIn("<mainplugin>C-OTHER</mainplugin>\n" + Files::plugin("Main", "C-MAIN", "NoLibrary"),
                                   "<common><item clsid=\"C-MAIN\"/></common>"
                                   "<customize name=\"opX\"><plugin><remove clsid=\"C-MAIN\"/></plugin></customize>"));
        LogCapture log;
        auto* startup = new Startup(true);
        QCOMPARE(Startup::GetMainFrameError(), QString());
        QVERIFY(Startup::GetMainFrameService());
        // Only warnings that name a path in the drop-in folder are counted. They are kept out of
        // GetMainFrameError, which is empty here.
        QCOMPARE(log.lines(QtWarningMsg).filter(kAppDir + "/config/plugins.d/").size(), 4);
        delete startup;
        QVERIFY(Files::calls(m_env->userData()).contains("FixMain:ShowWindow"));
    }

    void splashEndsWhenTheMainFrameDoesNotComeUp()
    {
        m_app->writeRegistry("C-MAIN", registryPlugins("NoLibrary"), kRules);
        m_app->write("plugins/CanopyPlugin/Config.xml", "<c><function><splash>true</splash></function></c>");
        // exec puts sleep in the place of the shell, so the process that was started is the one
        // that waits, and closing it leaves no child behind.
        m_app->write("CanopyLaunch", "#!/bin/sh\nexec sleep 30\n");
        QFile::setPermissions(kAppDir + "/CanopyLaunch", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        LogCapture log;
        auto* startup = new Startup(false);
        QVERIFY(log.has(LogCapture::expect("%s: %s: showing splash screen...", kSrc, "Startup")));
        // The splash is already closed, once, when the constructor returns; it does not wait for
        // the Startup's deletion.
        QCOMPARE(log.count(LogCapture::expect("%s: %s: closed CanopyLaunch on Win", kSrc, "CloseSplashScreen")), 1);
        // The line of the first close is dropped, so that the empty log below shows that a second
        // close does nothing.
        log.clear();
        Startup::CloseSplashScreen();
        QVERIFY(log.lines().isEmpty());
        delete startup;
    }

    void splashDecision_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("splash");
        const QByteArray overrideNo = "<c><function><splash>true</splash></function>"
                                      "<customize name=\"opX\"><splash>false</splash></customize></c>";
        // A customize element with a device name is not used for this decision, so the default
        // false stands. In overrideYes the empty device attribute counts as none, and the other
        // operator's element is passed over.
        const QByteArray forDevice = "<c><function><splash>false</splash></function>"
                                     "<customize name=\"opX\" device=\"E3372\"><splash>true</splash></customize></c>";
        const QByteArray overrideYes = "<c><function><splash>false</splash></function>"
                                       "<customize name=\"other\"><splash>false</splash></customize>"
                                       "<customize name=\"opX\" device=\"\"><splash>true</splash></customize></c>";
        // Without a file there is no splash, but a file that lacks the splash element means yes,
        // as a row below has it. Of the texts, "true" gives a splash and "yes" does not.
        QTest::newRow("no file") << QByteArray() << "opX" << false;
        QTest::newRow("default true") << QByteArray("<c><function><splash>true</splash></function></c>") << "common" << true;
        QTest::newRow("default other text") << QByteArray("<c><function><splash>yes</splash></function></c>") << "common"
                                            << false;
        QTest::newRow("no splash element") << QByteArray("<c><function/></c>") << "opX" << true;
        QTest::newRow("operator says no") << overrideNo << "opX" << false;
        // The operator "common" takes the default from the function element, here true, whatever
        // the customize elements say.
        QTest::newRow("operator common ignores customize") << overrideNo << "common" << true;
        QTest::newRow("operator yes but for a device") << forDevice << "opX" << false;
        QTest::newRow("operator yes without device") << overrideYes << "opX" << true;
        QTest::newRow("other operator") << overrideNo << "opY" << true;
    }

    void splashDecision()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, op);
        QFETCH(bool, splash);
        // A null array stands for no file at all; an empty one would still write a file.
        if (!config.isNull())
            m_app->write("plugins/CanopyPlugin/Config.xml", config);
        CommonUtils::SetSettings("customize", "operator", op);
        LogCapture log;
        delete new Startup(false);
        QVERIFY2(log.has(LogCapture::expect("%s: %s: splash=%d", kSrc, "haveSplashScreen", splash ? 1 : 0)),
                 qPrintable(log.matching("splash").join('\n')));
        // This line tells of the decision and not of success: it is logged even when the splash
        // program cannot be run.
        QCOMPARE(log.has(LogCapture::expect("%s: %s: showing splash screen...", kSrc, "Startup")), splash);
    }

    void quietStartShowsNoSplash()
    {
        m_app->write("plugins/CanopyPlugin/Config.xml", "<c><function><splash>true</splash></function></c>");
        LogCapture log;
        delete new Startup(true);
        // The application folder's path may hold the word itself.
        QStringList said = log.lines();
        for (QString& line : said)
            line.remove(kAppDir);
        QVERIFY2(said.filter("splash").isEmpty(), qPrintable(said.filter("splash").join('\n')));
    }

    void splashProgramStartsWithItsFoldersAndCloses()
    {
        m_app->write("plugins/CanopyPlugin/Config.xml", "<c><function><splash>true</splash></function></c>");
        const QString record = m_env->userData() + "splash_args";
        // The script records its two arguments and the variable on one line, divided by bars, and
        // then stays alive so that there is a process to close.
        m_app->write("CanopyLaunch", "#!/bin/sh\necho \"$1|$2|$CANOPY_SPLASH_PARENT\" > \"" + record.toUtf8()
                                         + "\"\nexec sleep 30\n");
        QFile::setPermissions(kAppDir + "/CanopyLaunch", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        auto* startup = new Startup(false);
        // The shell creates the file before echo writes to it, so its existence alone could mean
        // an empty file. The second wait is for the content.
        QTRY_VERIFY(QFile::exists(record));
        QTRY_VERIFY(QFileInfo(record).size() > 0);
        QFile f(record);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The host names itself, so that the splash can tell whether it is still there.
        QCOMPARE(QString::fromUtf8(f.readAll()).trimmed(), kAppDir + "/plugins/CanopyPlugin/splash|" + kAppDir
                                                               + "/plugins|"
                                                               + QString::number(QCoreApplication::applicationPid()));
        QVERIFY(Startup::GetSplashScreen() >= 0);
        LogCapture log;
        // The second call finds no splash process and logs nothing, which is why one line is
        // expected from two calls.
        Startup::CloseSplashScreen();
        Startup::CloseSplashScreen();
        // The container's start-up thread may log meanwhile; only the
        // splash lines count here.
        const QStringList closed = log.matching("CloseSplashScreen");
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.first(), LogCapture::expect("%s: %s: closed CanopyLaunch on Win", kSrc, "CloseSplashScreen"));
        delete startup;
    }

    void splashProgramThatCannotRunIsNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << "missing" << "does not exist";
        QTest::newRow("a folder") << "folder" << "is a folder";
        QTest::newRow("not executable") << "file" << "is not executable";
    }

    // One warning names the program and why; the start goes on without a splash.
    void splashProgramThatCannotRunIsNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        const QString program = kAppDir + "/CanopyLaunch";
        // The guard also runs when a check fails and leaves the test early. Without it the folder
        // could stand in the way of tests that write a program of that name. It does nothing where
        // no folder was made.
        const auto removeFolder = qScopeGuard([program] { QDir(program).removeRecursively(); });
        m_app->remove("CanopyLaunch");
        if (kind == "folder")
            QVERIFY(QDir().mkdir(program));
        if (kind == "file") {
            m_app->write("CanopyLaunch", "#!/bin/sh\nexec sleep 30\n");
            // The permissions are set outright, so the file is surely there but without the right
            // to execute.
            QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner));
        }
        m_app->write("plugins/CanopyPlugin/Config.xml", "<c><function><splash>true</splash></function></c>");
        LogCapture log;
        auto* startup = new Startup(false);
        QVERIFY(Startup::GetMainFrame());
        QVERIFY(log.has(LogCapture::expect("%s: %s: showing splash screen...", kSrc, "Startup")));
        // The filter is the program's name, which the line about closing a splash also holds; a
        // size of 1 therefore leaves room for the warning only.
        const QStringList warned = log.matching("CanopyLaunch");
        QCOMPARE(warned.size(), 1);
        QCOMPARE(warned.first(), LogCapture::expect("%s: %s: no splash screen: the splash program %s %s", kSrc,
                                                    "showSplashScreen", qPrintable(program), qPrintable(why)));
        QVERIFY(log.has(QtWarningMsg, warned.first()));
        // No splash process was kept, so there is nothing to close.
        Startup::CloseSplashScreen();
        QVERIFY(log.matching("CloseSplashScreen").isEmpty());
        delete startup;
    }

    void hideDockIconWritesThePropertyFragment()
    {
        const QString path = m_env->userData() + "Info.plist";
        QVERIFY(Startup::hideDockIcon(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(text.contains("<dict>\n    <key>LSUIElement</key>\n    <string>4</string>\n</dict>"));
        // The result is true even for a path whose folders do not exist, so a caller cannot
        // conclude from it that the file was written.
        QVERIFY(Startup::hideDockIcon(m_env->userData() + "no/such/folder/Info.plist"));
    }

private:
    // Members are destroyed in reverse order, so the application folder goes before the
    // environment here too, as in cleanup.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppFolder> m_app;
};

// The main frame plug-ins show windows and the QTRY checks need events handled, so a full
// application object is created.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
