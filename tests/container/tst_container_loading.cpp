// Loading, initialising, handing out, notifying and unloading real plug-in
// libraries (the fixture plug-ins beside this program).
#include "AppFolder.h"
#include "ContainerFiles.h"
#include "IBasePlugin.h"
#include "LibraryProbe.h"
#include "LogCapture.h"
#include "PluginContainer.h"
#include "TestEnv.h"

#include <QtTest>

namespace {
using Files = ContainerFiles;
// The two plug-ins that the bulk load puts off. kRules repeats both CLSIDs as plain text, so a
// change here has to be made there too.
const char kDeferA[] = "FCDC307E-06DC-4dfa-AC83-834D0E306D48";
const char kDeferB[] = "D2AB6727-AF80-4ef7-B37E-F217803B85A4";

// Eleven records, a number that the bulk load test expects in the log. The deferred plug-ins have
// one of the active and static flags each, so only their CLSIDs keep them out of the bulk load;
// FixProbe and the twins have neither flag.
QString registry()
{
    // The url of FixA is in Windows form; ".\FixA.dll" still has to lead to the library FixA.so.
    return Files::plugin("FixA", "C-A", ".\\FixA.dll") + Files::plugin("FixB", "C-B", "FixB")
        + Files::plugin("FixC", "C-C", "FixC") + Files::plugin("FixInitFalse", "C-IF", "FixInitFalse")
        + Files::plugin("FixNotBase", "C-NB", "FixNotBase") + Files::plugin("FixMain", "C-MAIN", "FixMain")
        + Files::plugin("FixDeferA", kDeferA, "FixDeferA", 0, true, false)
        + Files::plugin("FixDeferB", kDeferB, "FixDeferB", 0, false, true)
        + Files::plugin("FixProbe", "C-P", "FixProbe", 0, false, false)
        + Files::plugin("Twin", "C-T1", "NoLibrary", 0, false, false)
        + Files::plugin("Twin", "C-T2", "NoLibrary", 0, false, false);
}

// C-C and C-T1 are not listed and therefore not enabled, which leaves nine of the eleven records.
// The device NoAB takes the flag from the main frame as well, to show that the main frame stays
// loaded without it.
const char kRules[] = R"(
<common>
  <item clsid="C-A"/><item clsid="C-B"/><item clsid="C-IF"/><item clsid="C-NB"/><item clsid="C-MAIN"/>
  <item clsid="FCDC307E-06DC-4dfa-AC83-834D0E306D48"/><item clsid="D2AB6727-AF80-4ef7-B37E-F217803B85A4"/>
  <item clsid="C-P"/><item clsid="C-T2"/>
</common>
<device name="NoAB"><plugin><remove clsid="C-A"/><remove clsid="C-B"/><remove clsid="C-MAIN"/></plugin></device>
)";

const char kSrc[] = "src/core/PluginContainer/PluginContainer";

// Gives an empty name both for null and for an object that is no IBasePlugin, so an empty result
// alone does not tell the two apart.
QString nameOf(QObject* plugin)
{
    IBasePlugin* base = qobject_cast<IBasePlugin*>(plugin);
    return base ? base->GetPluginName() : QString();
}

// An unreadable fixture gives an empty array. The caller must check for that, or a test that
// expects no plug-in would pass for the wrong reason.
QByteArray fixtureBytes(const char* file)
{
    QFile f(QStringLiteral(CANOPY_TEST_DIR "/") + QLatin1String(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using Drops = QList<QPair<QString, QString>>;  // file name in the app folder, fixture it copies

// Copies the fixtures into the application folder.
bool dropInto(AppFolder& app, const Drops& drops)
{
    for (const auto& drop : drops) {
        const QByteArray bytes = fixtureBytes(qPrintable(drop.second));
        if (bytes.isEmpty())
            return false;
        app.write(drop.first, bytes);
    }
    return true;
}

// The names of the library files loadPlugin tried, in order.
QStringList triedFiles(const LogCapture& log)
{
    QStringList tried;
    const QString prefix = LogCapture::expect("%s: %s: strFileName = ", kSrc, "loadPlugin");
    for (const QString& line : log.lines()) {
        if (line.startsWith(prefix) && !line.contains(", QObject* plugin loaded successfully"))
            tried << QFileInfo(line.mid(prefix.size())).fileName();
    }
    return tried;
}
}

class TestContainerLoading : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env.reset(new TestEnv);
        m_files.reset(new Files);
        // The first argument is the CLSID of the main frame; a test that needs another main frame
        // or more records writes the file again before it calls make().
        m_files->writeLib("C-MAIN", registry());
        m_files->writeConfig(kRules);
    }

    // Runs after a failed test too. The container lent to the fixtures was a local variable of the
    // test and is gone by now, so the pointer to it has to be withdrawn.
    void cleanup()
    {
        qunsetenv("CANOPY_FIXTURE_ACTIONS");
        Files::lend(nullptr);
        m_files.reset();
        m_env.reset();
    }

    void getPluginByClsidOrName()
    {
        PluginContainer c = make();
        QObject* byClsid = c.GetPlugin("C-A", 0);
        QVERIFY(byClsid);
        // Looking the plug-in up by name gives the very same object and does not run Init again,
        // as the list of calls at the end shows.
        QCOMPARE(c.GetPlugin("FixA", 0), byClsid);
        QCOMPARE(nameOf(byClsid), QStringLiteral("FixA"));
        QVERIFY(!c.GetPlugin("NoSuchPlugin", 0));
        // C-T1 has the same name and comes first in the registry, but it is not enabled, so the
        // name leads to C-T2.
        QCOMPARE(c.GetClsidByName("Twin"), QStringLiteral("C-T2"));
        QCOMPARE(calls(), QStringList({"FixA:Init"}));
    }

    void disabledPluginIsNeverHandedOut()
    {
        PluginContainer c = make();
        LogCapture log;
        QVERIFY(!c.GetPlugin("C-C", 0));
        QVERIFY(!c.IsPluginLoaded("C-C"));
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s not enabled", kSrc, "getPlugin", "C-C")));
        // Loaded while enabled, then disabled: still refused, Init never runs.
        QVERIFY(c.IsPluginAvailable("C-B"));
        c.ApplyCustomizationForDevice("NoAB");
        // The customization takes only the flag away. The library stays loaded until
        // UpdateAllStaticOrActivePlugins or an unload removes it.
        QVERIFY(c.IsPluginLoaded("C-B"));
        QVERIFY(!c.GetPlugin("C-B", 0));
        QVERIFY(!c.IsPluginAvailable("C-B"));
        QVERIFY(calls().isEmpty());
    }

    void availableLoadsWithoutInitThenGetPluginInitialisesOnce()
    {
        PluginContainer c = make();
        LogCapture log;
        QVERIFY(c.IsPluginAvailable("C-A"));
        QVERIFY(c.IsPluginLoaded("C-A"));
        QVERIFY(calls().isEmpty());
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s is available", kSrc, "IsPluginAvailable", "C-A")));
        QVERIFY(!c.IsPluginAvailable("FixA"));  // no name look-up here
        QObject* first = c.GetPlugin("C-A", 0);
        QObject* second = c.GetPlugin("C-A", 0);
        QVERIFY(first);
        QCOMPARE(second, first);
        QCOMPARE(calls(), QStringList({"FixA:Init"}));
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s already loaded,,,returning cached pointer", kSrc, "getPlugin", "FixA")));
        // This message goes out at critical level although nothing went wrong; a filter on
        // warnings and worse will show it at each Init.
        QVERIFY(log.has(QtCriticalMsg, LogCapture::expect("%s: %s: base IBasePlugin load success, %s init: Start", kSrc,
                                                          "initPlugin", "FixA")));
        // The elapsed time varies, so only the text before it is compared. One hit means that the
        // second GetPlugin did not initialise again.
        QCOMPARE(log.lines(QtCriticalMsg).filter(", init=1, FixA init: elapsed=").size(), 1);
    }

    void firstLoadableFileOfTheNameFilterWins()
    {
        PluginContainer c = make();
        LogCapture log;
        QObject* plugin = c.GetPlugin("C-P", 0);
        QCOMPARE(nameOf(plugin), QStringLiteral("FixProbeB"));
        // The library without plug-in data, when tried, failed with the loader's error.
        const QString broken = QStringLiteral(CANOPY_TEST_DIR "/FixProbeA.so");
        // The order in which the two FixProbe libraries are tried is left open. What must hold is
        // that the loader's error is logged exactly when the broken one was tried.
        const bool tried = log.has(LogCapture::expect("%s: %s: strFileName = %s", kSrc, "loadPlugin", qPrintable(broken)));
        QCOMPARE(!log.matching(broken + ": error : ").isEmpty(), tried);
        QVERIFY(log.has(LogCapture::expect("%s: %s: strFileName = %s, QObject* plugin loaded successfully %s", kSrc,
                                           "loadPlugin", CANOPY_TEST_DIR "/FixProbeB.so", "FixProbe")));
    }

    void refusedInterfaceNumberGivesNullButInitialises()
    {
        PluginContainer c = make();
        // Null does not mean that nothing happened: the library is loaded and Init has run before
        // the number is refused.
        QVERIFY(!c.GetPlugin("C-B", 4097));
        QVERIFY(c.IsPluginLoaded("C-B"));
        QCOMPARE(calls(), QStringList({"FixB:Init"}));
        QObject* service = c.GetPlugin("C-A", 4097);
        QVERIFY(service);
        // An accepted number gives an object of its own, not the root object that number 0
        // returns.
        QVERIFY(service != c.GetPlugin("C-A", 0));
    }

    void failedInitCountsAsInitialised()
    {
        PluginContainer c = make();
        LogCapture log;
        QObject* plugin = c.GetPlugin("C-IF", 0);
        // An Init that returns false does not refuse the plug-in: the object is handed out, and
        // the second call neither repeats Init nor gives null. An Init that throws is treated
        // differently, with a refusal.
        QVERIFY(plugin);
        QCOMPARE(c.GetPlugin("C-IF", 0), plugin);
        QCOMPARE(calls(), QStringList({"FixInitFalse:Init"}));
        QCOMPARE(log.lines(QtCriticalMsg).filter(", init=0, FixInitFalse init: elapsed=").size(), 1);
    }

    void rootObjectThatIsNoPlugin()
    {
        PluginContainer c = make();
        // With number 0 the root object comes back even though it is no IBasePlugin; with any
        // other number tried here the answer is null, while the library stays loaded.
        QObject* plugin = c.GetPlugin("C-NB", 0);
        QVERIFY(plugin);
        QVERIFY(!qobject_cast<IBasePlugin*>(plugin));
        QVERIFY(!c.GetPlugin("C-NB", 4097));
        QVERIFY(c.IsPluginLoaded("C-NB"));
    }

    void bulkLoadLeavesTheDeferredPlugins()
    {
        PluginContainer c = make();
        LogCapture log;
        c.LoadAllStaticOrActivePlugin();
        QVERIFY(c.IsPluginLoaded("C-A"));
        QVERIFY(c.IsPluginLoaded("C-MAIN"));
        QVERIFY(!c.IsPluginLoaded(kDeferA));
        QVERIFY(!c.IsPluginLoaded(kDeferB));
        QVERIFY(!c.IsPluginLoaded("C-P"));  // neither active nor static
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s is not going to be loaded at first...", kSrc,
                                           "loadAllStaticOrActivePlugin", "FixDeferA")));
        // The count covers every record of the registry, also the disabled C-C and the twins, not
        // just what gets loaded.
        QVERIFY(log.has(LogCapture::expect("%s: %s: plugin count = %d", kSrc, "LoadAllStaticOrActivePlugin", 11)));
        QVERIFY(calls().contains("FixA:Init"));

        // The later update has no such exception and loads both deferred plug-ins. What was loaded
        // before is left as it is, so FixA keeps its single Init.
        c.UpdateAllStaticOrActivePlugins();
        QVERIFY(c.IsPluginLoaded(kDeferA));
        QVERIFY(c.IsPluginLoaded(kDeferB));
        QVERIFY(calls().contains("FixDeferA:Init"));
        QVERIFY(calls().contains("FixDeferB:Init"));
        QCOMPARE(calls().count("FixA:Init"), 1);
    }

    void updateUnloadsWhatLostItsEnableFlagButNotTheMainFrame()
    {
        PluginContainer c = make();
        QVERIFY(c.GetPlugin("C-A", 0));
        // FixB is loaded but not initialised, FixA is both. Each loses its flag below, so the pair
        // shows which state earns a notification.
        QVERIFY(c.IsPluginAvailable("C-B"));
        QVERIFY(c.GetPlugin("C-MAIN", 0));
        c.ApplyCustomizationForDevice("NoAB");
        LogCapture log;
        c.UpdateAllStaticOrActivePlugins();
        QVERIFY(!c.IsPluginLoaded("C-A"));
        QVERIFY(!c.IsPluginLoaded("C-B"));
        QVERIFY(c.IsPluginLoaded("C-MAIN"));
        // Only the initialised one is told to withdraw its SDK callbacks and
        // to stop, in that order, before the unload; the main frame stays
        // although it lost its flag.
        const QStringList got = calls();
        // Only the first four calls are compared, because the update also loads other active
        // plug-ins, whose Init calls follow. FixA is thus told to stop before any of those starts.
        QCOMPARE(got.mid(0, 4), QStringList({"FixA:Init", "FixMain:Init", "FixA:UnSDKRegisterEvent", "FixA:OnDestroy"}));
        QVERIFY(got.filter("OnDestroy").size() == 1);
        QVERIFY(got.filter("UnSDKRegisterEvent").size() == 1);
        const QStringList lines = log.lines();
        // indexOf gives -1 for an absent message. The check for 0 or more catches that here, and
        // the two comparisons after it catch it for the later messages, besides proving the order.
        const int unregistered = lines.indexOf("UnSDKRegisterEvent Plugin Name: FixA, Plugin ClsID: C-A");
        const int destroyed = lines.indexOf("Destroying Plugin Name: FixA, Plugin ClsID: C-A");
        QVERIFY(unregistered >= 0);
        QVERIFY(destroyed > unregistered);
        QVERIFY(lines.indexOf(LogCapture::expect("%s: %s: plugin %s unloaded", kSrc, "unloadPlugin", "C-A")) > destroyed);
        QVERIFY(!got.contains("FixB:Init"));
        QVERIFY(log.has(LogCapture::expect("%s: %s: Unload plugin %s bUnloaded %i", kSrc,
                                           "UpdateAllStaticOrActivePlugins", "FixA", 1)));
        // FixB is unloaded as well, just without any notification.
        QVERIFY(log.has(LogCapture::expect("%s: %s: plugin %s unloaded", kSrc, "unloadPlugin", "C-B")));
    }

    void unloadAllNotifiesOthersFirstAndTheMainFrameLast()
    {
        {
            // The block ends the container's life, and its destructor does the unloading. The
            // calls are read only after that.
            PluginContainer c = make();
            QVERIFY(c.GetPlugin("C-MAIN", 0));
            QVERIFY(c.GetPlugin("C-A", 0));
            QVERIFY(c.GetPlugin("C-B", 0));
            QVERIFY(c.IsPluginAvailable("C-IF"));  // loaded, never initialised: no notification
        }
        const QStringList got = calls();
        QCOMPARE(got.mid(0, 3), QStringList({"FixMain:Init", "FixA:Init", "FixB:Init"}));
        // After the three Init calls come two withdrawals, then two stops, then the main frame's
        // pair. The order of FixA and FixB within a phase is not fixed, hence the sets, but no
        // plug-in is stopped before both have withdrawn their callbacks.
        const QStringList unreg = got.mid(3, 2), destroy = got.mid(5, 2);
        QCOMPARE(QSet<QString>(unreg.begin(), unreg.end()), QSet<QString>({"FixA:UnSDKRegisterEvent", "FixB:UnSDKRegisterEvent"}));
        QCOMPARE(QSet<QString>(destroy.begin(), destroy.end()), QSet<QString>({"FixA:OnDestroy", "FixB:OnDestroy"}));
        QCOMPARE(got.mid(7), QStringList({"FixMain:UnSDKRegisterEvent", "FixMain:OnDestroy"}));
    }

    void unloadAllWithoutMatchingMainFrameUnloadsTheRest()
    {
        // No record has this CLSID, so the container has no main frame to keep for last.
        m_files->writeLib("C-NONE", registry());
        PluginContainer c = make();
        QVERIFY(c.GetPlugin("C-A", 0));
        QVERIFY(c.GetPlugin("C-B", 0));
        LogCapture log;
        QVERIFY(c.UnloadAllPlugins());
        QVERIFY(!c.IsPluginLoaded("C-A"));
        QVERIFY(!c.IsPluginLoaded("C-B"));
        // The two Init calls are skipped; what remains is one withdrawal and one stop for each of
        // FixA and FixB.
        QCOMPARE(calls().mid(2).size(), 4);
        // One message for each loaded plug-in. The records that were never loaded add none.
        QCOMPARE(log.matching("UnloadAllPlugins: bUnloaded 1").size(), 2);
        QVERIFY(c.GetLoadedPluginClsids().isEmpty());
    }

    void disabledButLoadedPluginGetsNoNotification()
    {
        PluginContainer c = make();
        QVERIFY(c.GetPlugin("C-A", 0));
        // Losing the flag before UnloadAllPlugins silences the notifications, although FixA was
        // initialised. UpdateAllStaticOrActivePlugins differs: it does notify a plug-in that has
        // lost its flag.
        c.ApplyCustomizationForDevice("NoAB");
        QVERIFY(c.UnloadAllPlugins());
        QVERIFY(!c.IsPluginLoaded("C-A"));
        QCOMPARE(calls(), QStringList({"FixA:Init"}));
    }

    void destroyAndUnregisterNotifyWithoutUnloading()
    {
        PluginContainer c = make();
        QVERIFY(!c.DestroyPlugin("C-A"));  // not loaded yet
        QVERIFY(c.GetPlugin("C-A", 0));
        QVERIFY(c.GetPlugin("C-MAIN", 0));
        QVERIFY(c.DestroyPlugin("C-A"));
        QVERIFY(c.UnRegisterFormPluginContainer("C-A"));
        // The main frame is refused here although it is loaded and initialised, and the list of
        // calls confirms that its OnDestroy did not run.
        QVERIFY(!c.DestroyPlugin("C-MAIN"));
        QVERIFY(c.IsPluginLoaded("C-A"));
        QCOMPARE(calls(), QStringList({"FixA:Init", "FixMain:Init", "FixA:OnDestroy", "FixA:UnSDKRegisterEvent"}));
        // UnloadPlugin takes a name as well as a CLSID. The second call fails because nothing is
        // loaded any more.
        QVERIFY(c.UnloadPlugin("FixA"));
        QVERIFY(!c.UnloadPlugin("FixA"));
    }

    // Init asks the container for the plug-in itself, by CLSID and by name:
    // it gets the object being initialised, Init runs once, and the library
    // is loaded once, so it can be unloaded.
    void getPluginOnItselfDuringInit()
    {
        qputenv("CANOPY_FIXTURE_ACTIONS", "FixA.Init=get:C-A,get:FixA");
        PluginContainer c = make();
        // The fixture reaches the container through this pointer inside Init, so it must be lent
        // before the first GetPlugin.
        Files::lend(&c);
        LogCapture log;
        QObject* plugin = c.GetPlugin("C-A", 0);
        QCOMPARE(nameOf(plugin), QStringLiteral("FixA"));
        QCOMPARE(c.GetPlugin("FixA", 0), plugin);
        QCOMPARE(calls(), QStringList({"FixA:Init", "FixA:get:C-A=self", "FixA:get:FixA=self"}));
        QCOMPARE(log.matching("loadPlugin: entered").size(), 1);
        // Two of the three come from inside Init, the third from the look-up by name after it. The
        // outer first call does the loading and is not counted.
        QCOMPARE(log.count(LogCapture::expect("%s: %s: %s already loaded,,,returning cached pointer", kSrc, "getPlugin",
                                              "FixA")),
                 3);
        // Qt refuses to unload a library that another QPluginLoader still uses, so a second load
        // during Init would show up here as a failure.
        QVERIFY(c.UnloadPlugin("C-A"));
        QVERIFY(!c.IsPluginLoaded("C-A"));
        QVERIFY(log.has(LogCapture::expect("%s: %s: plugin %s unloaded", kSrc, "unloadPlugin", "C-A")));
    }

    void mainFrameNotInitialisedIsLeftAloneAtShutdown_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("never loaded") << false;
        QTest::newRow("loaded, never initialised") << true;
    }

    // Only a main frame that was initialised is told to stop; one that was
    // never loaded is not loaded at shutdown just for that.
    void mainFrameNotInitialisedIsLeftAloneAtShutdown()
    {
        QFETCH(bool, loaded);
        LogCapture log;
        {
            PluginContainer c = make();
            QVERIFY(c.GetPlugin("C-A", 0));
            // IsPluginAvailable loads the library without running Init, which gives the state of
            // the second row.
            if (loaded)
                QVERIFY(c.IsPluginAvailable("C-MAIN"));
        }
        QCOMPARE(calls(), QStringList({"FixA:Init", "FixA:UnSDKRegisterEvent", "FixA:OnDestroy"}));
        // A main frame that was loaded but not initialised is still unloaded, only without being
        // told.
        QCOMPARE(log.has(LogCapture::expect("%s: %s: plugin %s unloaded", kSrc, "unloadPlugin", "C-MAIN")), loaded);
        QVERIFY(log.matching("C-MAIN NOT UNLOADED").isEmpty());
    }

    void siblingUnloadedDuringShutdownNotifications_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("in OnDestroy") << "OnDestroy";
        QTest::newRow("in UnSDKRegisterEvent") << "UnSDKRegisterEvent";
    }

    // A plug-in that unloads another one while it is being told to stop: the
    // other one is not called any more (each plug-in does it to the other,
    // so whichever goes first, the second would be called through a stale
    // pointer).
    void siblingUnloadedDuringShutdownNotifications()
    {
        QFETCH(QString, call);
        // arg() fills both places, so each plug-in unloads the other in the same notification.
        // Actions of different plug-ins are separated by a semicolon.
        qputenv("CANOPY_FIXTURE_ACTIONS",
                QStringLiteral("FixA.%1=unload:C-B;FixB.%1=unload:C-A").arg(call).toUtf8());
        PluginContainer c = make();
        Files::lend(&c);
        QVERIFY(c.GetPlugin("C-A", 0));
        QVERIFY(c.GetPlugin("C-B", 0));
        QVERIFY(c.UnloadAllPlugins());
        const QStringList got = calls().mid(2);
        const QStringList unloads = got.filter(":unload:");
        // The second plug-in is gone before its turn, so its own unload action never runs and
        // exactly one is recorded.
        QCOMPARE(unloads.size(), 1);
        const QString first = unloads.first().section(':', 0, 0);
        const QString other = first == "FixA" ? "FixB" : "FixA";
        // If FixA goes first, this is "FixA:unload:C-B=1", where 1 is a successful unload. The
        // last letter of the fixture's name completes the CLSID.
        const QString unload = QStringLiteral("%1:unload:C-%2=1").arg(first, other.right(1));
        if (call == "OnDestroy") {
            // Both withdrew their callbacks, in either order; the second is
            // not told to stop.
            const QStringList unreg = got.mid(0, 2);
            QCOMPARE(QSet<QString>(unreg.begin(), unreg.end()),
                     QSet<QString>({"FixA:UnSDKRegisterEvent", "FixB:UnSDKRegisterEvent"}));
            QCOMPARE(got.mid(2), QStringList({first + ":OnDestroy", unload}));
        } else {
            // Here the other plug-in is unloaded while callbacks are still being withdrawn, so it
            // gets neither call. The first one goes on to its own OnDestroy as usual.
            QCOMPARE(got, QStringList({first + ":UnSDKRegisterEvent", unload, first + ":OnDestroy"}));
        }
        QVERIFY(c.GetLoadedPluginClsids().isEmpty());
    }

    // An unload that fails at shutdown (another loader still holds the
    // library) is logged; the container still frees that record's loader
    // (the leak checker of the sanitizer build sees it otherwise).
    void failedUnloadAtShutdown()
    {
        // Qt keeps a library in memory until every loader that loaded it has let go, so the
        // container's unload cannot succeed while this one holds it.
        QPluginLoader holder(QStringLiteral(CANOPY_TEST_DIR "/FixB.so"));
        QVERIFY(holder.load());
        LogCapture log;
        {
            PluginContainer c = make();
            // Loaders of the same library share one root object, which proves that both hold the
            // same file.
            QCOMPARE(c.GetPlugin("C-B", 0), holder.instance());
        }
        QCOMPARE(log.matching(LogCapture::expect("%s: %s: plugin %s NOT UNLOADED; ", kSrc, "unloadPlugin", "C-B")).size(),
                 1);
        QCOMPARE(log.matching("UnloadAllPlugins: bUnloaded 0").size(), 1);
        // The container's failed attempt still gave up its share, so this loader is the last one
        // and its unload succeeds.
        QVERIFY(holder.unload());
    }

    void exactLibraryNameFirst_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<Drops>("drops");
        QTest::addColumn<QString>("loaded");      // the fixture's name, empty for none
        QTest::addColumn<QStringList>("tried");   // every file tried, in order
        const QString record = Files::plugin("FixDrop", "C-DROP", ".\\FixDrop.dll");
        // Both files begin with "FixDrop", but only the exact one may be tried, so
        // FixDropExtras.so must not appear in the list.
        QTest::newRow("exact name beside an extras library")
            << record << Drops({{"FixDropExtras.so", "FixB.so"}, {"FixDrop.so", "FixA.so"}}) << "FixA"
            << QStringList({"FixDrop.so"});
        // FixProbeA.so has no plug-in data. Its failure is final: the search does not move on to
        // FixDropExtras.so, as it would among files that merely start with the url.
        QTest::newRow("exact name that is no plug-in")
            << record << Drops({{"FixDropExtras.so", "FixB.so"}, {"FixDrop.so", "FixProbeA.so"}}) << ""
            << QStringList({"FixDrop.so"});
        QTest::newRow("versioned name only")
            << record << Drops({{"FixDrop.so.1", "FixA.so"}}) << "FixA" << QStringList({"FixDrop.so.1"});
        // static ends the record before its url: it names no library, so none
        // is loaded (an empty prefix would match every library of the folder).
        QTest::newRow("url after static")
            << "<plugin><name>FixDrop</name><clsid>C-DROP</clsid><active>true</active><static>false</static>"
               "<url>FixDrop</url></plugin>\n"
            << Drops({{"FixDrop.so", "FixA.so"}}) << "" << QStringList();
    }

    // A library whose name only starts with the url is taken only when no
    // library carries exactly the url's name.
    void exactLibraryNameFirst()
    {
        QFETCH(QString, record);
        QFETCH(Drops, drops);
        QFETCH(QString, loaded);
        QFETCH(QStringList, tried);
        AppFolder app;
        QVERIFY(dropInto(app, drops));
        m_files->writeLib("C-MAIN", registry() + record);
        m_files->writeConfig(QString(kRules) + R"(<common><item clsid="C-DROP"/></common>)");
        PluginContainer c = make();
        LogCapture log;
        QCOMPARE(nameOf(c.GetPlugin("C-DROP", 0)), loaded);
        QCOMPARE(triedFiles(log), tried);
    }

    void exactNameThatIsNoLibraryFile_data()
    {
        QTest::addColumn<QString>("link");  // where the exact name's link leads; empty: a folder there
        QTest::addColumn<QStringList>("tried");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("a folder") << QString() << QStringList({"FixDropExtras.so"}) << "FixB";
        QTest::newRow("a dangling link") << "Gone.so" << QStringList({"FixDropExtras.so"}) << "FixB";
        QTest::newRow("a link to a library") << "LinkTarget.so" << QStringList({"FixDrop.so"}) << "FixA";
    }

    // Only a file at the exact name, or a link to one, is the exact library;
    // anything else there leaves the choice to the libraries the url begins.
    void exactNameThatIsNoLibraryFile()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, tried);
        QFETCH(QString, loaded);
        AppFolder app;
        QVERIFY(dropInto(app, {{"FixDropExtras.so", "FixB.so"}, {"LinkTarget.so", "FixA.so"}}));
        // What stands at the exact name goes with the test, whatever its end.
        struct ExactName {
            QString path = AppFolder::path() + "/FixDrop.so";
            ~ExactName() { QFileInfo(path).isDir() ? QDir().rmdir(path) : QFile::remove(path); }
        } exact;
        QVERIFY(link.isEmpty() ? QDir().mkdir(exact.path) : QFile::link(link, exact.path));
        m_files->writeLib("C-MAIN", registry() + Files::plugin("FixDrop", "C-DROP", "FixDrop", 0, false, false));
        m_files->writeConfig(QString(kRules) + R"(<common><item clsid="C-DROP"/></common>)");
        PluginContainer c = make();
        LogCapture log;
        QVERIFY(c.IsPluginAvailable("C-DROP"));
        QCOMPARE(triedFiles(log), tried);
        QCOMPARE(nameOf(c.GetPlugin("C-DROP", 0)), loaded);
    }

    void urlCharactersAreNoWildcards_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<Drops>("drops");
        QTest::addColumn<QStringList>("tried");  // every file tried, in order
        QTest::addColumn<QString>("loaded");     // the fixture's name, empty for none
        const Drops layout({{"Layout.so", "FixA.so"}});
        QTest::newRow("*") << "*" << layout << QStringList() << "";
        QTest::newRow("?ayout") << "?ayout" << layout << QStringList() << "";
        QTest::newRow("[L]ayout") << "[L]ayout" << layout << QStringList() << "";
        QTest::newRow("Lay*") << "Lay*" << layout << QStringList() << "";
        QTest::newRow("true prefix") << "Lay" << layout << QStringList({"Layout.so"}) << "FixA";
        // The case is ignored, as a name filter ignores it.
        QTest::newRow("prefix in another case") << "lay" << layout << QStringList({"Layout.so"}) << "FixA";
        QTest::newRow("bracket in the file name")
            << "[L]ayout" << Drops({{"Layout.so", "FixA.so"}, {"[L]ayout.so", "FixB.so"}})
            << QStringList({"[L]ayout.so"}) << "FixB";
    }

    // A library matches when its name starts with the url as written: "*",
    // "?" and "[" in the url are the characters they are.
    void urlCharactersAreNoWildcards()
    {
        QFETCH(QString, url);
        QFETCH(Drops, drops);
        QFETCH(QStringList, tried);
        QFETCH(QString, loaded);
        AppFolder app;
        QVERIFY(dropInto(app, drops));
        m_files->writeLib("C-MAIN", registry() + Files::plugin("FixWild", "C-WILD", url, 0, false, false));
        m_files->writeConfig(QString(kRules) + R"(<common><item clsid="C-WILD"/></common>)");
        PluginContainer c = make();
        LogCapture log;
        // Loaded without Init first: a wrongly matched fixture's Init may crash.
        const bool available = c.IsPluginAvailable("C-WILD");
        QCOMPARE(triedFiles(log), tried);
        QCOMPARE(available, !loaded.isEmpty());
        if (available)
            QCOMPARE(nameOf(c.GetPlugin("C-WILD", 0)), loaded);
    }

    // The SDK version a plug-in's metadata records is read before its
    // library is loaded: another major version is refused, with the reason
    // in the log and on the record; a later minor version of this one and a
    // plug-in that records none are loaded.
    void pluginBuiltForAnotherSdk()
    {
        m_files->writeLib("C-MAIN", registry() + Files::plugin("FixOtherSdk", "C-SDK7", "FixOtherSdk")
                                        + Files::plugin("FixLaterMinor", "C-MINOR", "FixLaterMinor"));
        m_files->writeConfig(QString(kRules) + R"(<common><item clsid="C-SDK7"/><item clsid="C-MINOR"/></common>)");
        PluginContainer c = make();
        LogCapture log;
        QVERIFY(!c.GetPlugin("C-SDK7", 0));
        QVERIFY(!c.IsPluginLoaded("C-SDK7"));
        const QString path = QStringLiteral(CANOPY_TEST_DIR "/FixOtherSdk.so");
        const QString reason = QStringLiteral("it was built for the Canopy SDK 7.0, and this installation's core is of SDK ");
        const QString warning =
            LogCapture::expect("%s: %s: %s: %s is not loaded: ", kSrc, "loadPlugin", "FixOtherSdk", qPrintable(path));
        QCOMPARE(log.lines(QtWarningMsg).filter(warning + reason).size(), 1);
        QCOMPARE(loadError(c, "C-SDK7").left(path.size() + 2 + reason.size()), path + ": " + reason);
        QVERIFY(c.GetPlugin("C-MINOR", 0));
        QVERIFY(loadError(c, "C-MINOR").isEmpty());
        QCOMPARE(calls(), QStringList({"FixLaterMinor:Init"}));
        QVERIFY(c.GetPlugin("C-NB", 0));
        QVERIFY(log.has(QtDebugMsg, LogCapture::expect("%s: %s: %s records no SDK version; it is loaded without a version "
                                                       "check", kSrc, "loadPlugin", CANOPY_TEST_DIR "/FixNotBase.so")));
    }

    void loaderErrorOnTheRecord_data()
    {
        QTest::addColumn<QByteArray>("content");  // of FixBroken.so
        QTest::addColumn<QString>("error");       // what the record's text holds besides the loader's words
        QTest::newRow("not ELF") << QByteArray("This is no library.\n") << "FixBroken.so";
        QTest::newRow("missing symbol") << fixtureBytes("FixUnresolved.so")
                                        << "undefined symbol: canopy_fixture_undefined_function";
    }

    // Why the loader could not load a library stays on the plug-in's record.
    void loaderErrorOnTheRecord()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        QVERIFY(!content.isEmpty());
        AppFolder app;
        app.write("FixBroken.so", content);
        m_files->writeLib("C-MAIN", registry() + Files::plugin("FixBroken", "C-BROKEN", "FixBroken"));
        m_files->writeConfig(QString(kRules) + R"(<common><item clsid="C-BROKEN"/></common>)");
        PluginContainer c = make();
        QVERIFY(loadError(c, "C-BROKEN").isEmpty());
        LogCapture log;
        QVERIFY(!c.GetPlugin("C-BROKEN", 0));
        const QString path = AppFolder::path() + QStringLiteral("/FixBroken.so");
        const QString recorded = loadError(c, "C-BROKEN");
        // The loader's own words, whose wording is Qt's.
        const QString said = LibraryProbe::LoadError(path);
        QVERIFY(!said.isEmpty());
        QCOMPARE(recorded, path + QStringLiteral(": ") + said);
        QVERIFY2(said.contains(error), qPrintable(said));
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s: error : %s", kSrc, "loadPlugin", qPrintable(path),
                                           qPrintable(recorded.mid(path.size() + 2)))));
        QVERIFY(calls().isEmpty());
    }

    void registryQueries()
    {
        PluginContainer c = make();
        QVERIFY(c.GetPlugin("C-B", 0));
        QVERIFY(c.IsPluginAvailable("C-A"));
        // FixB was loaded first, so the list does not follow the order of loading. FixA is in it
        // although it was not initialised.
        QCOMPARE(c.GetLoadedPluginClsids(), QList<QString>({"C-A", "C-B"}));
        QCOMPARE(c.GetPluginNameByClsid("C-IF"), QStringLiteral("FixInitFalse"));
        QCOMPARE(c.GetPluginNameByClsid("C-none"), QString());
        QVERIFY(!c.IsPluginLoaded("C-none"));
        // The eleven records less C-C and C-T1, which the rules do not enable.
        QCOMPARE(c.GetSettingsPlugins().size(), 9);
    }

private:
    // Reads the files as they are at this moment, so whatever a test changes in them must be
    // written first.
    PluginContainer make()
    {
        return PluginContainer(m_files->libPath(), m_files->configPath(), false);
    }

    // The fixtures' calls are recorded in the user data folder of the current TestEnv. init
    // creates a new one, so no test sees the calls of another.
    QStringList calls() const { return Files::calls(m_env->userData()); }

    static QString loadError(PluginContainer& c, const QString& clsid)
    {
        for (const PluginInfo& record : c.GetPluginRecords()) {
            if (record.m_strClsid == clsid)
                return record.m_strLoadError;
        }
        return QStringLiteral("no record");
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Files> m_files;
};

QTEST_GUILESS_MAIN(TestContainerLoading)
#include "tst_container_loading.moc"
