// The demo installation, started the way the host starts it: the
// subscription panel is found in the main window by its OK button, postpaid
// is chosen, and the choice reaches the settings store, the connection
// settings and the main window.
#include "CommonUtils.h"
#include "IMainFrameUIService.h"
#include "IPluginContainer.h"
#include "PluginIds.h"
#include "Startup.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

class TestDemo : public QObject {
    Q_OBJECT

private slots:
    // The installation marks the notification, layout and connection-settings
    // plug-ins active or static: the main frame loads them once its window
    // is shown. The call plug-in is neither, and stays unloaded.
    void activeAndStaticPluginsAreLoadedOnceShown()
    {
        // Ends the framework also when a check fails.
        std::unique_ptr<Startup> startup(new Startup(true));
        IPluginContainer* container = Startup::GetPluginContainer();
        QVERIFY(container);
        QVERIFY(Startup::GetMainFrameService());
        QWidget* window = Startup::GetMainFrameService()->GetMainWidget();
        QVERIFY(window && window->isVisible());
        for (const char* clsid : {Clsid::NotifyService, "5B1C9E62-7A3D-4F0B-9C2E-6D4A8B1F3E70", Clsid::NetConnectSetting})
            QVERIFY2(container->IsPluginLoaded(QLatin1String(clsid)), clsid);
        QVERIFY(!container->IsPluginLoaded(QLatin1String(Clsid::CallUI)));
        window->close();
    }

    void choosingPostpaid()
    {
        auto* startup = new Startup(true);
        IMainFrameUIService* frame = Startup::GetMainFrameService();
        QVERIFY(frame);
        QWidget* window = frame->GetMainWidget();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Canopy Connection Manager"));

        auto* ok = window->findChild<QPushButton*>("SelectionUIService_UserOKBtn");
        QVERIFY(ok);
        QVERIFY(ok->isVisible());
        const QList<QRadioButton*> radios = ok->parentWidget()->findChildren<QRadioButton*>();
        QCOMPARE(radios.size(), 3);
        QCOMPARE(radios[1]->text(), QStringLiteral("Postpaid (contract)"));
        QTest::mouseClick(radios[1], Qt::LeftButton, Qt::NoModifier, QPoint(6, radios[1]->height() / 2));
        QVERIFY(radios[1]->isChecked());
        QTest::mouseClick(ok, Qt::LeftButton);

        QCOMPARE(CommonUtils::GetSettings("prepaid", "enable"), QStringLiteral("0"));
        QCOMPARE(CommonUtils::GetSettings("postpaid", "enable"), QStringLiteral("1"));
        QCOMPARE(CommonUtils::GetSettings("business", "enable"), QStringLiteral("0"));
        // The connection-settings plug-in keeps the profile of that type.
        QCOMPARE(CommonUtils::GetSettings("NetConnect", "ActiveProfile"), QStringLiteral("Contract Internet"));
        // The main frame took over: the panel is gone, the profile shown.
        QVERIFY(window->isVisible());
        QVERIFY(!ok->isVisible());
        bool profileShown = false;
        for (QLabel* label : window->findChildren<QLabel*>())
            profileShown |= label->isVisible() && label->text().endsWith("Contract Internet");
        QVERIFY(profileShown);

        window->close();
        delete startup;
    }
};

QTEST_MAIN(TestDemo)
#include "tst_demo.moc"
