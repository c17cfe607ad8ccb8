// The start-up device step against the SDK, with a fixture device manager
// whose detection raises the events a test names.
#include "ContainerFiles.h"
#include "LogCapture.h"
#include "PluginContainer.h"
#include "TestEnv.h"
#include "sdk_control.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {
using Files = ContainerFiles;
// The same identifier is spelled out again inside kRules, since a raw string cannot take the
// constant; change both together or the device manager drops out of the rules.
const char kDevMgr[] = "8772F2BF-3227-4203-AFDD-DBAD1E9D1F98";
const char kSrc[] = "src/core/PluginContainer/PluginContainer";

// The rules give a different plug-in list for each outcome of the device step. E3372 gives the
// device manager, C-B and C-C; K5160 gives the device manager alone; with no device's rules
// applied the common pair stays, the device manager and C-B. The final list therefore shows which
// device name was used.
const char kRules[] = R"(
<common><item clsid="8772F2BF-3227-4203-AFDD-DBAD1E9D1F98"/><item clsid="C-B"/></common>
<device name="E3372"><plugin><add clsid="C-C"/></plugin></device>
<device name="K5160"><plugin><remove clsid="C-B"/></plugin></device>
)";
}

// The fixtures take their orders from environment variables and the SDK's device list, so a test
// sets those first, then starts the log capture, and constructs the container last. The container
// finishes its start-up after the constructor has returned, which is why the tests poll
// IsPluginsConfigInitialized() before they read the plug-in list.
class TestContainerStartup : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env.reset(new TestEnv);
        m_files.reset(new Files);
        useDeviceManager("FixDevMgr");
        m_files->writeConfig(kRules);
        // The last used device differs from the E3372 that the tests detect, so a fallback cannot
        // pass for a detection.
        qputenv("CANOPY_FIXTURE_LASTUSED", "K5160");
    }

    void cleanup()
    {
        // Environment variables belong to the process and would carry over into the next test.
        // noEventWaitsItsBoundThenTakesTheLastUsedDevice() relies on the events being unset.
        qunsetenv("CANOPY_FIXTURE_EVENTS");
        qunsetenv("CANOPY_FIXTURE_LASTUSED");
        m_files.reset();
        m_env.reset();
    }

    // The events arrive (flushed) before the wait begins: the step must not
    // wait for a wake-up that already happened.
    void oneDeviceDetectedBeforeTheWait()
    {
        setDevices({"E3372"});
        qputenv("CANOPY_FIXTURE_EVENTS", "detect,flush");
        LogCapture log;
        PluginContainer c(m_files->libPath(), m_files->configPath(), false);
        QTRY_VERIFY_WITH_TIMEOUT(c.IsPluginsConfigInitialized(), 5000);
        // One detected device is taken as it is: the common pair comes first, then C-C from
        // E3372's rules. The comparison covers order as well as content.
        QCOMPARE(c.GetSettingsPlugins(), QList<QString>({kDevMgr, "C-B", "C-C"}));
        QVERIFY(log.has(LogCapture::expect("%s: %s: strDeviceName = %s", kSrc, "OnDevMgrEvent", "E3372")));
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s called DVKT_DevSrv_GetAvailableDeviceList, %d", LogCapture::kTime,
                                           kSrc, "OnDevMgrEvent", 0)));
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s waiting for sdk finished exit", LogCapture::kTime, kSrc,
                                           "getDeviceName")));
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s: for device %s!!!", LogCapture::kTime, kSrc,
                                           "updateDeviceCustomization", "E3372")));
        // The whole list is compared, so a repeated or additional call to the device manager fails
        // the test too.
        QCOMPARE(Files::calls(m_env->userData()), QStringList({"FixDevMgr:Init", "FixDevMgr:StartDeviceDetection"}));
    }

    // Three ways to end detection without one usable device, each with the log line that proves
    // its path was taken. In the second row E3372 is found alone, but the 6601 event arrives
    // before the flush and the name must not be used.
    void deviceTakenFromTheLastUsedOne_data()
    {
        QTest::addColumn<QList<QByteArray>>("devices");
        QTest::addColumn<QByteArray>("events");
        QTest::addColumn<QString>("line");
        QTest::newRow("two devices") << QList<QByteArray>({"E3372", "K5160"}) << QByteArray("detect,flush")
                                     << LogCapture::expect("%s: %s: DVKT_DevSrv_GetAvailableDeviceList returned device count: %d",
                                                           kSrc, "OnDevMgrEvent", 2);
        QTest::newRow("rejection after detection") << QList<QByteArray>({"E3372"}) << QByteArray("detect,6601,flush")
                                                   << LogCapture::expect("%s: %s: entered, DVKT_EVENT_DEV_REJECT || DVKT_EVENT_DEV_DEVICE_INVALID, wake all",
                                                                         kSrc, "OnDevMgrEvent");
        QTest::newRow("no device") << QList<QByteArray>() << QByteArray("detect,flush")
                                   << LogCapture::expect("%s: %s: entered, enNotifyType = %d", kSrc, "OnDevMgrEvent", 6016);
    }

    void deviceTakenFromTheLastUsedOne()
    {
        QFETCH(QList<QByteArray>, devices);
        QFETCH(QByteArray, events);
        QFETCH(QString, line);
        setDevices(devices);
        qputenv("CANOPY_FIXTURE_EVENTS", events);
        LogCapture log;
        PluginContainer c(m_files->libPath(), m_files->configPath(), false);
        QTRY_VERIFY_WITH_TIMEOUT(c.IsPluginsConfigInitialized(), 5000);
        // The captured log is printed on failure, because the expected line differs from row to
        // row.
        QVERIFY2(log.has(line), qPrintable(log.lines().join('\n')));
        QVERIFY(log.has(LogCapture::expect("%s : %s : %s : There is no device or more than one device. No available "
                                           "device. Get last used device: %s",
                                           LogCapture::kTime, kSrc, "getDeviceName", "K5160")));
        // The device step adds rules only; K5160's removal of B applies.
        QCOMPARE(c.GetSettingsPlugins(), QList<QString>({kDevMgr}));
    }

    void noEventWaitsItsBoundThenTakesTheLastUsedDevice()
    {
        // K5160 from init() is replaced, so that the fallback has to add C-C. The expected list
        // then differs both from K5160's and from the common rules alone.
        qputenv("CANOPY_FIXTURE_LASTUSED", "E3372");
        PluginContainer c(m_files->libPath(), m_files->configPath(), false);
        // With no event the step runs to its 10 s bound, so the usual 5 s limit would fail here;
        // 20 s leaves a margin.
        QTRY_VERIFY_WITH_TIMEOUT(c.IsPluginsConfigInitialized(), 20000);
        QCOMPARE(c.GetSettingsPlugins(), QList<QString>({kDevMgr, "C-B", "C-C"}));
    }

    void deviceManagerNotReady()
    {
        // The devices and events match those of oneDeviceDetectedBeforeTheWait(), so the failing
        // device manager is the only difference.
        useDeviceManager("FailDevMgr");
        setDevices({"E3372"});
        qputenv("CANOPY_FIXTURE_EVENTS", "detect,flush");
        LogCapture log;
        PluginContainer c(m_files->libPath(), m_files->configPath(), false);
        QTRY_VERIFY_WITH_TIMEOUT(c.IsPluginsConfigInitialized(), 5000);
        QVERIFY(log.has(QtWarningMsg, LogCapture::expect("%s: %s: init deviceMgr failed", kSrc, "getDeviceName")));
        // After a failed init the step neither registers callbacks nor waits, yet it still passes
        // through the unregistration.
        QVERIFY(log.matching("calling registration functions").isEmpty());
        QVERIFY(log.matching("waiting for sdk").isEmpty());
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s calling unregistration functions", LogCapture::kTime, kSrc,
                                           "getDeviceName")));
        // C-B is still present, so K5160's removal was not applied: this failure leaves the common
        // rules alone and does not fall back to the last used device.
        QCOMPARE(c.GetSettingsPlugins(), QList<QString>({kDevMgr, "C-B"}));
        QCOMPARE(Files::calls(m_env->userData()), QStringList({"FailDevMgr:Init"}));
    }

    void destroyingTheContainerDuringTheWaitEndsItAtOnce()
    {
        LogCapture log;
        // Held by a plain pointer so that the destruction happens at a chosen moment and can be
        // timed.
        auto* c = new PluginContainer(m_files->libPath(), m_files->configPath(), false);
        // No events are set, so the step stays in its wait. Deleting only after the enter line is
        // logged makes sure the destructor meets a thread that is really waiting.
        QTRY_VERIFY(log.has(LogCapture::expect("%s: %s: %s waiting for sdk finished enter", LogCapture::kTime, kSrc,
                                               "getDeviceName")));
        QElapsedTimer timer;
        timer.start();
        delete c;
        // Far below both the device wait (10 s) and the thread-stop bound (5 s).
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(log.matching("WaitForThreadToStop").size() <= 2);
        QVERIFY(Files::calls(m_env->userData()).contains("FixDevMgr:OnDestroy"));
    }

private:
    // Both device managers are written under the same identifier, so kRules applies unchanged
    // whichever url is given. Call it before constructing the container; a second call replaces
    // what init() wrote.
    void useDeviceManager(const QString& url)
    {
        m_files->writeLib("", Files::plugin("DevMgr", kDevMgr, url) + Files::plugin("FixB", "C-B", "FixB", 0, false)
                                  + Files::plugin("FixC", "C-C", "FixC", 0, false));
    }

    static void setDevices(const QList<QByteArray>& devices)
    {
        // The pointers refer to the bytes held by the caller's list, and the array itself ends
        // with this function. An empty list is passed as a count of 0.
        std::vector<const char*> names;
        for (const QByteArray& d : devices)
            names.push_back(d.constData());
        DVKT_Control_SetDevices(names.data(), int(names.size()));
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Files> m_files;
};

QTEST_GUILESS_MAIN(TestContainerStartup)
#include "tst_container_startup.moc"
