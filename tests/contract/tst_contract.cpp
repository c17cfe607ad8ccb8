// The plug-in contract against a real plug-in library loaded by Qt's loader.
#include "IBasePlugin.h"
#include "IDeviceMgr.h"
#include "ICallUIPlugin.h"
#include "ILayout.h"
#include "IMainFrameUIService.h"
#include "INetConnectSetting.h"
#include "INotifyService.h"
#include "INotify.h"
#include "IUIPlugin.h"
#include "TestEnv.h"

#include <QPluginLoader>
#include <QtTest>

// Every test gets a newly loaded library and root object, so no state of the plug-in passes from
// one test to the next.
class TestContract : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env.reset(new TestEnv);
        m_loader.reset(new QPluginLoader(QStringLiteral(CANOPY_TEST_DIR "/ContractPlugin.so")));
        // instance() loads the library and creates its root object, or returns null on failure;
        // the loader's error string then gives the reason.
        m_plugin = m_loader->instance();
        QVERIFY2(m_plugin, qPrintable(m_loader->errorString()));
    }

    void cleanup()
    {
        // Unloading deletes the root object, so the pointer is dropped first. The unload has to be
        // explicit, as destroying a QPluginLoader leaves the library loaded.
        m_plugin = nullptr;
        QVERIFY(m_loader->unload());
        m_loader.reset();
        m_env.reset();
    }

    void castsByEveryDeclaredIdentifier()
    {
        IBasePlugin* base = qobject_cast<IBasePlugin*>(m_plugin);
        IUIPlugin* ui = qobject_cast<IUIPlugin*>(m_plugin);
        INotify* notify = qobject_cast<INotify*>(m_plugin);
        QVERIFY(base && ui && notify);
        // The casts yield the matching sub-objects, callable through each interface.
        QCOMPARE(static_cast<IBasePlugin*>(ui), base);
        QCOMPARE(base->GetCLSID(), QStringLiteral("FIXTURE-ContractPlugin"));
        QCOMPARE(base->GetPluginName(), QStringLiteral("ContractPlugin"));
        QVERIFY(ui->IsReady());
        // The three arguments differ and the fixture's answer depends on them: 1, 2 and 3 give 6.
        QCOMPARE(notify->Notify(1, 2, 3), 6);
        // The cast by identifier string goes through the object's meta-object cast.
        QCOMPARE(m_plugin->qt_metacast("com.tarvex.kestrowinfold.plugin.IBasePlugin"), static_cast<void*>(base));
        // qt_metacast returns an untyped pointer, so the expected value must be made from the
        // matching interface pointer. With several base classes the sub-objects can have different
        // addresses, and a cast to the wrong one would otherwise go unnoticed.
        QCOMPARE(m_plugin->qt_metacast("com.tarvex.kestrowinfold.plugin.IUIPlugin"), static_cast<void*>(ui));
        QCOMPARE(m_plugin->qt_metacast("com.tarvex.kestrowinfold.plugin.INotify"), static_cast<void*>(notify));
    }

    // A null result is how a caller learns that a plug-in lacks an interface; both the typed cast
    // and the lookup by string must give it.
    void undeclaredIdentifierCastsToNull()
    {
        QVERIFY(!qobject_cast<IMainFrameUIService*>(m_plugin));
        QVERIFY(!qobject_cast<IDeviceMgr*>(m_plugin));
        QVERIFY(!m_plugin->qt_metacast("com.tarvex.kestrowinfold.plugin.IMainFrameUIService"));
    }

    void queryInterfaceAnswersOnlyOfferedNumbers()
    {
        IBasePlugin* base = qobject_cast<IBasePlugin*>(m_plugin);
        QVERIFY(base);
        QObject* out = nullptr;
        QVERIFY(base->QueryInterface(4097, &out));
        QVERIFY(out);

        QObject sentinel;
        // Starting from a non-null address tells an output left alone from one set to null. A
        // refused number, here 4113 or 0, must not write at all.
        QObject* untouched = &sentinel;
        QVERIFY(!base->QueryInterface(4113, &untouched));
        QCOMPARE(untouched, &sentinel);
        QVERIFY(!base->QueryInterface(0, &untouched));
        QCOMPARE(untouched, &sentinel);
        // No out pointer: nothing to write through, whatever the number.
        QVERIFY(!base->QueryInterface(4097, nullptr));
        QVERIFY(!base->QueryInterface(4113, nullptr));
    }

    // A cast across the library boundary matches these strings, not the C++ types. If one changes,
    // plug-ins built with the earlier string load as before but cast to null, so the text is
    // pinned here.
    void identifiersAreTheContractStrings()
    {
        QCOMPARE(qobject_interface_iid<IBasePlugin*>(), "com.tarvex.kestrowinfold.plugin.IBasePlugin");
        QCOMPARE(qobject_interface_iid<IUIPlugin*>(), "com.tarvex.kestrowinfold.plugin.IUIPlugin");
        QCOMPARE(qobject_interface_iid<INotify*>(), "com.tarvex.kestrowinfold.plugin.INotify");
        QCOMPARE(qobject_interface_iid<IMainFrameUIService*>(), "com.tarvex.kestrowinfold.plugin.IMainFrameUIService");
        QCOMPARE(qobject_interface_iid<IDeviceMgr*>(), "com.tarvex.kestrowinfold.plugin.IDeviceMgr");
        QCOMPARE(qobject_interface_iid<INotifyService*>(), "com.tarvex.kestrowinfold.plugin.INotifyService");
        QCOMPARE(qobject_interface_iid<ILayout*>(), "com.tarvex.kestrowinfold.plugin.ILayout");
        QCOMPARE(qobject_interface_iid<ICallUIPlugin*>(), "com.tarvex.kestrowinfold.plugin.ICallUIPlugin");
        QCOMPARE(qobject_interface_iid<INetConnectSetting*>(), "com.tarvex.kestrowinfold.plugin.INetConnectSetting");
    }

private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QPluginLoader> m_loader;
    // Owned by the loader and valid only until unload(); never delete it here.
    QObject* m_plugin = nullptr;
};

QTEST_GUILESS_MAIN(TestContract)
#include "tst_contract.moc"
