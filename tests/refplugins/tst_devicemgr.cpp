// The reference device manager, loaded from the application folder.
#include "IBasePlugin.h"
#include "IDeviceMgr.h"
#include "TestEnv.h"
#include "sdk_control.h"

#include <QPluginLoader>
#include <QtTest>

// Loads the device manager library afresh for each test and gets its IDeviceMgr through
// QueryInterface. The tests then set the SDK's simulated device list, start a detection through
// the plug-in and flush the SDK's events before asking for the last used device. Init has to come
// before detection where the result should be remembered.
class TestDeviceMgr : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env.reset(new TestEnv);
        m_loader.reset(new QPluginLoader(QStringLiteral(CANOPY_APP_DIR "/DeviceMgr.so")));
        m_base = qobject_cast<IBasePlugin*>(m_loader->instance());
        QVERIFY2(m_base, qPrintable(m_loader->errorString()));
        QObject* service = nullptr;
        QVERIFY(m_base->QueryInterface(4097, &service));
        m_mgr = qobject_cast<IDeviceMgr*>(service);
        QVERIFY(m_mgr);
        QObject* untouched = nullptr;
        QVERIFY(!m_base->QueryInterface(4113, &untouched));
        QVERIFY(!untouched);
    }

    void cleanup()
    {
        // The plug-in must stop listening before its library is unloaded, or an event could call
        // into code that is gone. One test has already unregistered by then, so a second call must
        // do no harm.
        m_base->UnSDKRegisterEvent();
        QVERIFY(m_loader->unload());
        m_env.reset();
    }

    void detectionWithOneDeviceRemembersIt()
    {
        QVERIFY(m_base->Init());
        QCOMPARE(m_mgr->GetLastUsedDevice(), QString());
        detect({"E3372"});
        QCOMPARE(m_mgr->GetLastUsedDevice(), QStringLiteral("E3372"));
        // With two devices the last used one stays in use; none tells nothing.
        detect({"K5160", "E3372"});
        detect({});
        QCOMPARE(m_mgr->GetLastUsedDevice(), QStringLiteral("E3372"));
    }

    void afterUnregisteringEventsAreNotFollowed()
    {
        QVERIFY(m_base->Init());
        m_base->UnSDKRegisterEvent();
        detect({"E3372"});
        QCOMPARE(m_mgr->GetLastUsedDevice(), QString());
    }

private:
    void detect(const std::vector<const char*>& names)
    {
        DVKT_Control_SetDevices(names.data(), int(names.size()));
        m_mgr->StartDeviceDetection();
        // The plug-in learns of the devices from an event, so that must be delivered before the
        // caller compares.
        DVKT_Control_FlushEvents();
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QPluginLoader> m_loader;
    IBasePlugin* m_base = nullptr;
    IDeviceMgr* m_mgr = nullptr;
};

QTEST_GUILESS_MAIN(TestDeviceMgr)
#include "tst_devicemgr.moc"
