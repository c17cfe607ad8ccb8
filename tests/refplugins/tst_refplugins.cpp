// What every reference plug-in answers through the plug-in contract, each
// loaded from the application folder.
#include "IBasePlugin.h"
#include "TestEnv.h"

#include <QPluginLoader>
#include <QtTest>

class TestRefPlugins : public QObject {
    Q_OBJECT

private slots:
    void init() { m_env.reset(new TestEnv); }
    void cleanup() { m_env.reset(); }

    void queryInterfaceWithoutOutPointerAnswersFalse_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("offered");
        QTest::newRow("main frame") << "CanopyPlugin" << 4113;
        QTest::newRow("device manager") << "DeviceMgr" << 4097;
        QTest::newRow("notification") << "NotifyService" << 8209;
        QTest::newRow("layout") << "Layout" << 4097;
        QTest::newRow("call") << "CallUI" << 4097;
        QTest::newRow("connection settings") << "NetConnectSetting" << 28689;
    }

    void queryInterfaceWithoutOutPointerAnswersFalse()
    {
        QFETCH(QString, library);
        QFETCH(int, offered);
        QPluginLoader loader(QStringLiteral(CANOPY_APP_DIR "/") + library + QStringLiteral(".so"));
        auto* base = qobject_cast<IBasePlugin*>(loader.instance());
        QVERIFY2(base, qPrintable(loader.errorString()));
        // The number is the one the plug-in offers...
        QObject* service = nullptr;
        QVERIFY(base->QueryInterface(offered, &service));
        QVERIFY(service);
        // ...yet without an out pointer there is nothing to hand it out through.
        QVERIFY(!base->QueryInterface(offered, nullptr));
        QVERIFY(!base->QueryInterface(1, nullptr));
        QVERIFY(loader.unload());
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

QTEST_MAIN(TestRefPlugins)
#include "tst_refplugins.moc"
