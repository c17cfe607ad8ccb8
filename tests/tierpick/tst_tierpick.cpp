// The user-type selection plug-in: its shell, loaded as a real library, and
// its panel driven through real widgets.
#include "AppFolder.h"
#include "Change.h"
#include "CommonUtils.h"
#include "ContainerFiles.h"
#include "INotify.h"
#include "IPluginContainer.h"
#include "ITierpick.h"
#include "IUIPlugin.h"
#include "LogCapture.h"
#include "PaintedInk.h"
#include "Startup.h"
#include "TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLibrary>
#include <QPluginLoader>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QtTest>

namespace {
using Files = ContainerFiles;
// Class ids that start() writes into the registry and the tests look plug-ins up by. kTierpick
// must match the answer of GetCLSID() letter for letter, since castsAnswerTheDeclaredNames()
// compares the two as plain strings.
const char kTierpick[] = "AB3E0A87-107B-406c-9DB8-812B27AC92EF";
const char kMainFrame[] = "D754AE84-535F-4c18-85F8-F154CFE34DDF";
const char kNet[] = "84CC0B43-5AEB-4de3-9FA1-98B97D73E13E";
// The source path as the service prints it in its log lines. It goes into the expected lines, so
// moving the service's source or changing its log format makes the log checks fail.
const char kSrc[] = "src/Tierpick/SelectionUIService";
const QString kLibrary = QStringLiteral(CANOPY_TEST_DIR "/Tierpick.so");
// prepaid, postpaid and business before any choice: the installation's defaults.
const QStringList kNothingRecorded = {"0", "0", "0"};

// Names this compiler the way the plug-in's build key does, so entryPoints() can compare the two.
// That works only while the test and the plug-in are built with the same compiler and major
// version.
QString compiler()
{
#if defined(__clang__)
    // Clang defines __GNUC__ as well, so it has to be asked for first; the other way round a clang
    // build would call itself g++.
    return QStringLiteral("clang-%1").arg(__clang_major__);
#elif defined(__GNUC__)
    return QStringLiteral("g++-%1").arg(__GNUC__);
#elif defined(_MSC_VER)
    // Integer division keeps the leading digits: an _MSC_VER of 1929 gives 19.
    return QStringLiteral("msvc-%1").arg(_MSC_VER / 100);
#else
    return QStringLiteral("unknown-compiler");
#endif
}
}

// There are two ways to the plug-in here. load() opens the library directly, with no container
// around it, which suits the checks of the shell. start() brings up the application with its
// container, and showPanel() then fetches the plug-in from there, so showPanel() needs start() to
// have run. The test environment, application folder and parent widget are new for each test and
// each data row.
class TestTierpick : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env.reset(new TestEnv);
        m_app.reset(new AppFolder);
        m_app->write("plugins/Tierpick/Tierpick_en-us.lang",
                     "<l><item name=\"IDS_SELECT\">Choose</item><item name=\"IDS_PREPAIDSELECT\">Prepaid</item>"
                     "<item name=\"IDS_POSTPAIDSELECT\">Postpaid</item><item name=\"IDS_BUISNESSSELECT\">Business</item>"
                     "<item name=\"IDS_OK\">OK</item></l>");
        // The three profile names share the section "prepaid", whichever user type they belong to,
        // while the enable flags have a section per type (see enabled()). choice() expects the
        // values set here to come back in SetActiveProfile.
        CommonUtils::SetSettings("prepaid", "prepaidprof", "Profile P");
        CommonUtils::SetSettings("prepaid", "contractprof", "Profile C");
        CommonUtils::SetSettings("prepaid", "businessprof", "Profile B");
        m_parent.reset(new QWidget);
        m_parent->resize(400, 300);
    }

    void cleanup()
    {
        // The language and the layout direction belong to the whole process and would otherwise
        // carry over from changeLangRetranslatesThePanel() into the next test, also when that one
        // stopped halfway.
        if (Change::GetLangName() != QLatin1String("en-us"))
            Change::SetLangName(QStringLiteral("en-us"));
        QApplication::setLayoutDirection(Qt::LeftToRight);
        // The application goes before the parent widget and the folders it worked with. The
        // pointer is cleared because cleanup() also runs after tests that never call start(),
        // where deleting null does nothing.
        delete m_startup;
        m_startup = nullptr;
        // Set only by load(). Unloading deletes the plug-in's root object once nobody else holds
        // the library, so a later load() can start with a new one.
        if (m_loader) {
            m_loader->unload();
            m_loader.reset();
        }
        m_parent.reset();
        m_app.reset();
        m_env.reset();
    }

    void castsAnswerTheDeclaredNames()
    {
        QObject* plugin = load();
        IUIPlugin* ui = qobject_cast<IUIPlugin*>(plugin);
        INotify* notify = qobject_cast<INotify*>(plugin);
        QVERIFY(ui && notify);
        // The plug-in inherits several interfaces, so each one may sit at its own address inside
        // the object. qt_metacast() has to return the address of the part asked for, which is why
        // the pointers are compared as void* after the matching cast.
        void* uiPart = static_cast<void*>(ui);
        QCOMPARE(plugin->qt_metacast("Tierpick"), static_cast<void*>(plugin));
        QCOMPARE(plugin->qt_metacast("IUIPlugin"), uiPart);
        QCOMPARE(plugin->qt_metacast("com.tarvex.kestrowinfold.plugin.IBasePlugin"),
                 static_cast<void*>(static_cast<IBasePlugin*>(ui)));
        QCOMPARE(plugin->qt_metacast("com.tarvex.kestrowinfold.plugin.IUIPlugin"), uiPart);
        QCOMPARE(plugin->qt_metacast("INotify"), static_cast<void*>(notify));
        QCOMPARE(plugin->qt_metacast("com.tarvex.kestrowinfold.plugin.INotify"), static_cast<void*>(notify));
        // The base interface answers to its interface id but not to its bare class name, and
        // ITierpick is no part of the shell at all: it belongs to the service that
        // QueryInterface() hands out.
        QVERIFY(!plugin->qt_metacast("IBasePlugin"));
        QVERIFY(!plugin->qt_metacast("com.tarvex.kestrowinfold.plugin.ITierpick"));
        QCOMPARE(ui->GetCLSID(), QString(kTierpick));
        QCOMPARE(ui->GetPluginName(), QStringLiteral("Tierpick"));
        QCOMPARE(notify->Notify(1, 2, 3), 0);
    }

    void queryInterfaceOffersOnlyTheService()
    {
        IUIPlugin* ui = qobject_cast<IUIPlugin*>(load());
        QObject* service = nullptr;
        QVERIFY(ui->QueryInterface(4097, &service));
        QVERIFY(qobject_cast<ITierpick*>(service));
        QVERIFY(service->qt_metacast("SelectionUIService"));
        QVERIFY(service->qt_metacast("ITierpick"));
        // The address of a real object tells "left alone" from "set to null": a refused number
        // must return false and must not write to the out pointer.
        QObject sentinel;
        for (int n : {0, 4113, 8209, 28689}) {
            QObject* untouched = &sentinel;
            QVERIFY(!ui->QueryInterface(n, &untouched));
            QCOMPARE(untouched, &sentinel);
        }
        // Before Init there is no panel: showing it shows nothing.
        QRect rect(0, 0, 200, 100);
        // ShowWindow() answers true even with nothing to show, so its result does not tell whether
        // a panel exists; the empty child list does. Hide() has to cope with the missing panel
        // too.
        QVERIFY(ui->ShowWindow(m_parent.get(), rect));
        QVERIFY(m_parent->findChildren<QWidget*>().isEmpty());
        ui->Hide();
    }

    void queryInterfaceWithoutOutPointerAnswersFalse_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("the service") << 4097;
        QTest::newRow("the plug-in itself") << 0;
        QTest::newRow("another service") << 4113;
    }

    void queryInterfaceWithoutOutPointerAnswersFalse()
    {
        // Number 4097 is answered when there is somewhere to put the result, so its row shows that
        // the null pointer alone is enough for a refusal.
        QFETCH(int, number);
        IUIPlugin* ui = qobject_cast<IUIPlugin*>(load());
        QVERIFY(ui);
        QVERIFY(!ui->QueryInterface(number, nullptr));
    }

    void fixedAnswers()
    {
        IUIPlugin* ui = qobject_cast<IUIPlugin*>(load());
        // An empty language name is refused, any other is accepted here although no panel exists
        // yet. IsReady() and IsAllowRelease() stay false after Init() as well, so a caller cannot
        // use them to find out whether Init() has run.
        QVERIFY(!ui->ChangeLang(""));
        QVERIFY(ui->ChangeLang("de-de"));
        QVERIFY(!ui->IsReady());
        QVERIFY(!ui->IsAllowRelease());
        QVERIFY(ui->Init());
        QVERIFY(!ui->IsReady());
        QVERIFY(!ui->IsAllowRelease());
        QCOMPARE(ui->DoModal(), 0);
    }

    void entryPoints()
    {
        QObject* first = load();
        QCOMPARE(m_loader->instance(), first);
        // Opens the same library file a second time by its path. The library is already in the
        // process, so the resolved functions must hand out the very object the loader got.
        QLibrary library(kLibrary);
        using Instance = QObject* (*)();
        using Verification = const char* (*)();
        auto instance = reinterpret_cast<Instance>(library.resolve("qt_plugin_instance"));
        auto verification = reinterpret_cast<Verification>(library.resolve("qt_plugin_query_verification_data"));
        QVERIFY(instance && verification);
        QCOMPARE(instance(), first);
        QCOMPARE(instance(), first);
        // split() keeps empty parts, so a size of 4 also proves that the data does not end in a
        // line break.
        const QStringList lines = QString::fromLatin1(verification()).split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("pattern=QT_PLUGIN_VERIFICATION_DATA"));
        QCOMPARE(lines[1], QStringLiteral("version=" QT_VERSION_STR));
        QCOMPARE(lines[2], QStringLiteral("debug=false"));
        // The build key names this machine's architecture and system, and the
        // compiler that built the plug-in (the one building this test).
        QVERIFY(lines[3].startsWith("buildkey="));
        // mid(9) cuts off "buildkey=", which is nine characters long. What remains are four words,
        // for example "x86_64 linux g++-11 full-config".
        QCOMPARE(lines[3].mid(9).split(' '),
                 QStringList({QSysInfo::buildCpuArchitecture(), QSysInfo::kernelType(), compiler(), "full-config"}));
    }

    void loadedThroughTheContainerByNameAndClsid()
    {
        start();
        IPluginContainer* c = Startup::GetPluginContainer();
        QObject* byName = c->GetPlugin("Tierpick", 0);
        QVERIFY(byName);
        // Number 0 stands for the plug-in itself, under its name as under its class id; 4097
        // yields the service, as in QueryInterface().
        QCOMPARE(c->GetPlugin(kTierpick, 0), byName);
        QVERIFY(qobject_cast<ITierpick*>(c->GetPlugin(kTierpick, 4097)));
    }

    void choice_data()
    {
        QTest::addColumn<int>("click");  // -1 none, 0 prepaid, 1 postpaid, 2 business
        QTest::addColumn<QStringList>("enables");
        QTest::addColumn<QString>("profile");
        QTest::newRow("no choice counts as prepaid") << -1 << QStringList({"1", "0", "0"}) << "Profile P";
        QTest::newRow("prepaid") << 0 << QStringList({"1", "0", "0"}) << "Profile P";
        QTest::newRow("postpaid") << 1 << QStringList({"0", "1", "0"}) << "Profile C";
        QTest::newRow("business") << 2 << QStringList({"0", "0", "1"}) << "Profile B";
    }

    void choice()
    {
        QFETCH(int, click);
        QFETCH(QStringList, enables);
        QFETCH(QString, profile);
        start();
        showPanel();
        if (click >= 0)
            clickRadio(click);
        QTest::mouseClick(okButton(), Qt::LeftButton);
        QCOMPARE(enabled(), enables);
        const QStringList calls = Files::calls(m_env->userData());
        QCOMPARE(calls.filter("SetActiveProfile="), QStringList({"FixNet:SetActiveProfile=" + profile}));
        QVERIFY(calls.contains("FixMain:ShowMainFrame"));
    }

    void preselection_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("checked");
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("2") << "2" << 2;
        // The stored value is matched as text. A conversion to a number would read "02" as 2 and
        // check the business button, where no button at all is expected.
        QTest::newRow("space 2") << " 2" << -1;
        QTest::newRow("02") << "02" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void preselection()
    {
        QFETCH(QString, stored);
        QFETCH(int, checked);
        // The setting has to be stored before the panel is built, and the log capture has to be in
        // place before start(), or the line looked for below could be missed.
        CommonUtils::SetSettings("UserType", "enable", stored);
        LogCapture log;
        start();
        showPanel();
        const QList<QRadioButton*> buttons = radios();
        // With checked at -1 the comparison is false for each index, so the loop then demands that
        // no button is checked.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(buttons[i]->isChecked(), i == checked);
        QCOMPARE(!log.matching(":RRRRRR ").isEmpty(), checked == 0);
        QVERIFY(enabled() == kNothingRecorded);  // nothing recorded before OK
    }

    void markerFileRemovedEvenWhenTheChoiceIsKept()
    {
        CommonUtils::SetSettings("UserType", "enable", "0");
        m_env->writeFile("prepaid.txt", "marker");
        // The stored "0" already checks prepaid, so OK is pressed without any click on a radio
        // button.
        start();
        showPanel();
        LogCapture log;
        QTest::mouseClick(okButton(), Qt::LeftButton);
        QVERIFY(!QFile::exists(m_env->userData() + "prepaid.txt"));
        QVERIFY(log.has(LogCapture::expect("FILEPATH userdata path in selection : %s",
                                           qPrintable(m_env->userData() + "prepaid.txt"))));
        QVERIFY(log.has(LogCapture::expect("%s :%s: %s: tempFile.remove", LogCapture::kTime, kSrc, "onUserSelectsOK")));
        QCOMPARE(enabled(), QStringList({"1", "0", "0"}));
    }

    void withoutContainerOnlyTheMarkerGoes()
    {
        m_env->writeFile("prepaid.txt", "marker");
        // No Startup exists in this test, so the service finds no container. The marker is removed
        // all the same, but no enable flag is written, although postpaid was chosen.
        IUIPlugin* ui = qobject_cast<IUIPlugin*>(load());
        QVERIFY(ui->Init());
        QRect rect(0, 0, 300, 200);
        QVERIFY(ui->ShowWindow(m_parent.get(), rect));
        LogCapture log;
        clickRadio(1);
        QTest::mouseClick(okButton(), Qt::LeftButton);
        QVERIFY(!QFile::exists(m_env->userData() + "prepaid.txt"));
        QCOMPARE(enabled(), kNothingRecorded);
        QVERIFY(log.has(QtWarningMsg, LogCapture::expect("%s :%s: %s: Get plugin container error", LogCapture::kTime,
                                                         kSrc, "onUserSelectsOK")));
    }

    void mainFrameWithoutItsServiceIsNotShown()
    {
        // Registers another library as the main frame. The choice is recorded and the profile set
        // as usual; only the last step, showing the main frame, fails and is logged.
        start("FixB");
        showPanel();
        LogCapture log;
        clickRadio(2);
        QTest::mouseClick(okButton(), Qt::LeftButton);
        QCOMPARE(enabled(), QStringList({"0", "0", "1"}));
        QVERIFY(Files::calls(m_env->userData()).contains("FixNet:SetActiveProfile=Profile B"));
        QVERIFY(log.has(LogCapture::expect("%s :%s: %s: fail to get plugin", LogCapture::kTime, kSrc, "onUserSelectsOK")));
        QVERIFY(log.matching("ShowMainFrameexit").isEmpty());
    }

    void panelIsPlacedInTheRectangle()
    {
        start();
        showPanel();
        // Takes the button's direct parent as the panel, provided it lives inside m_parent; a
        // panel that opened as a window of its own gives null and fails the next check.
        QWidget* panel = okButton()->window() == m_parent.get() ? okButton()->parentWidget() : nullptr;
        QVERIFY(panel);
        QCOMPARE(panel->geometry(), QRect(10, 20, 300, 200));
        QVERIFY(panel->isVisible());
        QCOMPARE(okButton()->width(), 90);
        qobject_cast<IUIPlugin*>(Startup::GetPluginContainer()->GetPlugin(kTierpick, 0))->Hide();
        QVERIFY(!panel->isVisible());
    }

    // A switch of the language (its texts and the layout direction) handed
    // to the built panel: its texts follow, silently, and its question
    // stands on the radio buttons' side, whichever way its text runs.
    void changeLangRetranslatesThePanel_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QStringList>("texts");  // the file's: question, the three choices, the button
        QTest::newRow("German") << "de-de" << false
                                << QStringList({"Welche Art?", "Prepaid-de", "Vertrag", "Firma", "Gut"});
        QTest::newRow("Arabic") << "ar-sa" << true << QStringList({"ما النوع؟", "مسبق", "عقد", "أعمال", "موافق"});
        QTest::newRow("a Latin question in a right-to-left language")
            << "ar-sa" << true << QStringList({"SIM?", "مسبق", "عقد", "أعمال", "موافق"});
    }

    void changeLangRetranslatesThePanel()
    {
        QFETCH(QString, lang);
        QFETCH(bool, rightToLeft);
        QFETCH(QStringList, texts);
        start();
        showPanel();
        // Written after the panel was built with the English texts, so the panel cannot have
        // picked up the new ones earlier.
        m_app->write(QStringLiteral("plugins/Tierpick/Tierpick_%1.lang").arg(lang), panelTexts(texts));
        Change::SetLangName(lang);
        QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        auto* ui = qobject_cast<IUIPlugin*>(Startup::GetPluginContainer()->GetPlugin(kTierpick, 0));
        LogCapture log;
        QVERIFY(ui->ChangeLang(lang));
        QCOMPARE(log.matching("src/Tierpick/"), QStringList());

        auto* prompt = m_parent->findChild<QLabel*>();
        QVERIFY(prompt);
        const QList<QRadioButton*> buttons = radios();
        QCOMPARE(QStringList({prompt->text(), buttons[0]->text(), buttons[1]->text(), buttons[2]->text(),
                              okButton()->text()}),
                 texts);
        // Measures the empty space left and right of the painted text. The smaller margin is on
        // the side where the text stands, so this judges what is really drawn and not an alignment
        // flag; equal margins fail in both directions.
        const PaintedInk::Margins ink = PaintedInk::margins(prompt->grab().toImage());
        QVERIFY2(rightToLeft ? ink.right < ink.left : ink.left < ink.right,
                 qPrintable(QStringLiteral("left %1, right %2").arg(ink.left).arg(ink.right)));
    }

private:
    // A language file with the panel's texts in the order the panel shows them.
    static QByteArray panelTexts(const QStringList& texts)
    {
        // The order must match the lists in changeLangRetranslatesThePanel_data(), and texts may
        // hold no more entries than there are ids. The texts go in unescaped, so they must not
        // contain characters with a meaning in XML.
        const char* const ids[] = {"IDS_SELECT", "IDS_PREPAIDSELECT", "IDS_POSTPAIDSELECT", "IDS_BUISNESSSELECT",
                                   "IDS_OK"};
        QByteArray file = "<l>";
        for (int i = 0; i < texts.size(); ++i)
            file += QByteArray("<item name=\"") + ids[i] + "\">" + texts[i].toUtf8() + "</item>";
        return file + "</l>";
    }

    // Returns null, with the loader's reason as a warning, when the library does not load. The
    // object belongs to the loaded library; callers must not delete it.
    QObject* load()
    {
        m_loader.reset(new QPluginLoader(kLibrary));
        QObject* plugin = m_loader->instance();
        if (!plugin)
            qWarning("%s", qPrintable(m_loader->errorString()));
        return plugin;
    }

    // Registers the three plug-ins and starts the application on them. Call it once per test:
    // cleanup() deletes only the Startup that m_startup points to last.
    void start(const QString& mainFrameUrl = QStringLiteral("FixMain"))
    {
        m_app->writeRegistry(kMainFrame,
                             Files::plugin("Main", kMainFrame, mainFrameUrl) + Files::plugin("Net", kNet, "FixNet")
                                 + Files::plugin("Tierpick", kTierpick, "Tierpick"),
                             QStringLiteral("<common><item clsid=\"%1\"/><item clsid=\"%2\"/><item clsid=\"%3\"/></common>")
                                 .arg(kMainFrame, kNet, kTierpick));
        m_startup = new Startup(true);
    }

    // A QVERIFY that fails in here or in clickRadio() leaves only the helper; the test function
    // carries on, though it is marked as failed.
    void showPanel()
    {
        IUIPlugin* ui = qobject_cast<IUIPlugin*>(Startup::GetPluginContainer()->GetPlugin(kTierpick, 0));
        QVERIFY(ui);
        QRect rect(10, 20, 300, 200);
        QVERIFY(ui->ShowWindow(m_parent.get(), rect));
        m_parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
    }

    // On the indicator: a radio button takes clicks on its indicator and text only.
    void clickRadio(int index)
    {
        QRadioButton* button = radios().at(index);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
        QVERIFY(button->isChecked());
    }

    // Children are listed in the order they were added, so the indexes 0, 1 and 2 used by the
    // tests rest on the panel creating prepaid, postpaid and business in that order.
    QList<QRadioButton*> radios() const { return m_parent->findChildren<QRadioButton*>(); }

    QPushButton* okButton() const
    {
        return m_parent->findChild<QPushButton*>("SelectionUIService_UserOKBtn");
    }

    static QStringList enabled()
    {
        return {CommonUtils::GetSettings("prepaid", "enable"), CommonUtils::GetSettings("postpaid", "enable"),
                CommonUtils::GetSettings("business", "enable")};
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppFolder> m_app;
    std::unique_ptr<QPluginLoader> m_loader;
    std::unique_ptr<QWidget> m_parent;
    Startup* m_startup = nullptr;
};

// The panel needs real widgets, hence the main function that sets up an application object. The
// moc file is included below because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestTierpick)
#include "tst_tierpick.moc"
