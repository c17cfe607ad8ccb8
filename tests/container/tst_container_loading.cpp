// Loading, initialising, handing out, notifying and unloading real plug-in
// libraries (the fixture plug-ins beside this program).
#include "ContainerFiles.h"
#include "IBasePlugin.h"
#include "LogCapture.h"
#include "PluginContainer.h"
#include "TestEnv.h"

#include <QtTest>

namespace {
using Files = ContainerFiles;
const char kDeferA[] = "FCDC307E-06DC-4dfa-AC83-834D0E306D48";
const char kDeferB[] = "D2AB6727-AF80-4ef7-B37E-F217803B85A4";

QString registry()
{
    return Files::plugin("FixA", "C-A", ".\\FixA.dll") + Files::plugin("FixB", "C-B", "FixB")
        + Files::plugin("FixC", "C-C", "FixC") + Files::plugin("FixInitFalse", "C-IF", "FixInitFalse")
        + Files::plugin("FixNotBase", "C-NB", "FixNotBase") + Files::plugin("FixMain", "C-MAIN", "FixMain")
        + Files::plugin("FixDeferA", kDeferA, "FixDeferA", 0, true, false)
        + Files::plugin("FixDeferB", kDeferB, "FixDeferB", 0, false, true)
        + Files::plugin("FixProbe", "C-P", "FixProbe", 0, false, false)
        + Files::plugin("Twin", "C-T1", "NoLibrary", 0, false, false)
        + Files::plugin("Twin", "C-T2", "NoLibrary", 0, false, false);
}

const char kRules[] = R"(
<common>
  <item clsid="C-A"/><item clsid="C-B"/><item clsid="C-IF"/><item clsid="C-NB"/><item clsid="C-MAIN"/>
  <item clsid="FCDC307E-06DC-4dfa-AC83-834D0E306D48"/><item clsid="D2AB6727-AF80-4ef7-B37E-F217803B85A4"/>
  <item clsid="C-P"/><item clsid="C-T2"/>
</common>
<device name="NoAB"><plugin><remove clsid="C-A"/><remove clsid="C-B"/><remove clsid="C-MAIN"/></plugin></device>
)";

const char kSrc[] = "src/core/PluginContainer/PluginContainer";

QString nameOf(QObject* plugin)
{
    IBasePlugin* base = qobject_cast<IBasePlugin*>(plugin);
    return base ? base->GetPluginName() : QString();
}
}

class TestContainerLoading : public QObject {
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
        m_files.reset();
        m_env.reset();
    }

    void getPluginByClsidOrName()
    {
        PluginContainer c = make();
        QObject* byClsid = c.GetPlugin("C-A", 0);
        QVERIFY(byClsid);
        QCOMPARE(c.GetPlugin("FixA", 0), byClsid);
        QCOMPARE(nameOf(byClsid), QStringLiteral("FixA"));
        QVERIFY(!c.GetPlugin("NoSuchPlugin", 0));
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
        QVERIFY(log.has(QtCriticalMsg, LogCapture::expect("%s: %s: base IBasePlugin load success, %s init: Start", kSrc,
                                                          "initPlugin", "FixA")));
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
        const bool tried = log.has(LogCapture::expect("%s: %s: strFileName = %s", kSrc, "loadPlugin", qPrintable(broken)));
        QCOMPARE(!log.matching(broken + ": error : ").isEmpty(), tried);
        QVERIFY(log.has(LogCapture::expect("%s: %s: strFileName = %s, QObject* plugin loaded successfully %s", kSrc,
                                           "loadPlugin", CANOPY_TEST_DIR "/FixProbeB.so", "FixProbe")));
    }

    void refusedInterfaceNumberGivesNullButInitialises()
    {
        PluginContainer c = make();
        QVERIFY(!c.GetPlugin("C-B", 4097));
        QVERIFY(c.IsPluginLoaded("C-B"));
        QCOMPARE(calls(), QStringList({"FixB:Init"}));
        QObject* service = c.GetPlugin("C-A", 4097);
        QVERIFY(service);
        QVERIFY(service != c.GetPlugin("C-A", 0));
    }

    void failedInitCountsAsInitialised()
    {
        PluginContainer c = make();
        LogCapture log;
        QObject* plugin = c.GetPlugin("C-IF", 0);
        QVERIFY(plugin);
        QCOMPARE(c.GetPlugin("C-IF", 0), plugin);
        QCOMPARE(calls(), QStringList({"FixInitFalse:Init"}));
        QCOMPARE(log.lines(QtCriticalMsg).filter(", init=0, FixInitFalse init: elapsed=").size(), 1);
    }

    void rootObjectThatIsNoPlugin()
    {
        PluginContainer c = make();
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
        QVERIFY(log.has(LogCapture::expect("%s: %s: plugin count = %d", kSrc, "LoadAllStaticOrActivePlugin", 11)));
        QVERIFY(calls().contains("FixA:Init"));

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
        QVERIFY(c.IsPluginAvailable("C-B"));
        QVERIFY(c.GetPlugin("C-MAIN", 0));
        c.ApplyCustomizationForDevice("NoAB");
        LogCapture log;
        c.UpdateAllStaticOrActivePlugins();
        QVERIFY(!c.IsPluginLoaded("C-A"));
        QVERIFY(!c.IsPluginLoaded("C-B"));
        QVERIFY(c.IsPluginLoaded("C-MAIN"));
        // Only the initialised one is told to stop before the unload; the
        // main frame stays although it lost its flag.
        const QStringList got = calls();
        QCOMPARE(got.mid(0, 3), QStringList({"FixA:Init", "FixMain:Init", "FixA:OnDestroy"}));
        QVERIFY(got.filter("OnDestroy").size() == 1);
        QVERIFY(!got.contains("FixB:Init"));
        QVERIFY(log.has(LogCapture::expect("%s: %s: Unload plugin %s bUnloaded %i", kSrc,
                                           "UpdateAllStaticOrActivePlugins", "FixA", 1)));
        QVERIFY(log.has(LogCapture::expect("%s: %s: plugin %s unloaded", kSrc, "unloadPlugin", "C-B")));
    }

    void unloadAllNotifiesOthersFirstAndTheMainFrameLast()
    {
        {
            PluginContainer c = make();
            QVERIFY(c.GetPlugin("C-MAIN", 0));
            QVERIFY(c.GetPlugin("C-A", 0));
            QVERIFY(c.GetPlugin("C-B", 0));
            QVERIFY(c.IsPluginAvailable("C-IF"));  // loaded, never initialised: no notification
        }
        const QStringList got = calls();
        QCOMPARE(got.mid(0, 3), QStringList({"FixMain:Init", "FixA:Init", "FixB:Init"}));
        const QStringList unreg = got.mid(3, 2), destroy = got.mid(5, 2);
        QCOMPARE(QSet<QString>(unreg.begin(), unreg.end()), QSet<QString>({"FixA:UnSDKRegisterEvent", "FixB:UnSDKRegisterEvent"}));
        QCOMPARE(QSet<QString>(destroy.begin(), destroy.end()), QSet<QString>({"FixA:OnDestroy", "FixB:OnDestroy"}));
        QCOMPARE(got.mid(7), QStringList({"FixMain:UnSDKRegisterEvent", "FixMain:OnDestroy"}));
    }

    void unloadAllWithoutMatchingMainFrameUnloadsTheRest()
    {
        m_files->writeLib("C-NONE", registry());
        PluginContainer c = make();
        QVERIFY(c.GetPlugin("C-A", 0));
        QVERIFY(c.GetPlugin("C-B", 0));
        LogCapture log;
        QVERIFY(c.UnloadAllPlugins());
        QVERIFY(!c.IsPluginLoaded("C-A"));
        QVERIFY(!c.IsPluginLoaded("C-B"));
        QCOMPARE(calls().mid(2).size(), 4);
        QCOMPARE(log.matching("UnloadAllPlugins: bUnloaded 1").size(), 2);
        QVERIFY(c.GetLoadedPluginClsids().isEmpty());
    }

    void disabledButLoadedPluginGetsNoNotification()
    {
        PluginContainer c = make();
        QVERIFY(c.GetPlugin("C-A", 0));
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
        QVERIFY(!c.DestroyPlugin("C-MAIN"));
        QVERIFY(c.IsPluginLoaded("C-A"));
        QCOMPARE(calls(), QStringList({"FixA:Init", "FixMain:Init", "FixA:OnDestroy", "FixA:UnSDKRegisterEvent"}));
        QVERIFY(c.UnloadPlugin("FixA"));
        QVERIFY(!c.UnloadPlugin("FixA"));
    }

    void registryQueries()
    {
        PluginContainer c = make();
        QVERIFY(c.GetPlugin("C-B", 0));
        QVERIFY(c.IsPluginAvailable("C-A"));
        QCOMPARE(c.GetLoadedPluginClsids(), QList<QString>({"C-A", "C-B"}));
        QCOMPARE(c.GetPluginNameByClsid("C-IF"), QStringLiteral("FixInitFalse"));
        QCOMPARE(c.GetPluginNameByClsid("C-none"), QString());
        QVERIFY(!c.IsPluginLoaded("C-none"));
        QCOMPARE(c.GetSettingsPlugins().size(), 9);
    }

private:
    PluginContainer make()
    {
        return PluginContainer(m_files->libPath(), m_files->configPath(), false);
    }

    QStringList calls() const { return Files::calls(m_env->userData()); }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Files> m_files;
};

QTEST_GUILESS_MAIN(TestContainerLoading)
#include "tst_container_loading.moc"
