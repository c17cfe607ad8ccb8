// The demo's main window, started the way the host starts it from a copy of
// the application folder, with a devices file for the simulated modem and
// SIM: the menus, the toolbar and the status bar are built from the main
// frame's definition files with the operator's customization, and their
// commands work. Everything is checked through the widgets.
#include "AppStyle.h"
#include "CommonUtils.h"
#include "ContainerFiles.h"
#include "DemoWindow.h"
#include "FaderWidget.h"
#include "InstalledFixture.h"
#include "InstalledTexts.h"
#include "IMainFrameUIService.h"
#include "IPluginContainer.h"
#include "IUIPlugin.h"
#include "LogCapture.h"
#include "MessageAnswer.h"
#include "PaintedInk.h"
#include "PluginIds.h"
#include "SearchLineEdit.h"
#include "Startup.h"
#include "SystemMenu.h"
#include "TestEnv.h"
#include "WinClassic.h"
#include "sdk_control.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QRegularExpression>
#include <QtTest>
#include <memory>
#include <sys/stat.h>
#include <vector>

using InstalledTexts::langText;
using InstalledTexts::listedName;

namespace {
// Generous bound: a hang fails the test instead of blocking it.
const int kWaitMs = 30000;

const char kDemoDevices[] = "device=E3372\ncustomize=canopy-demo\noperator=26201\n";
// Bursts of device events: how many arrive at once, and how many updates of
// the window they may cost at most.
const int kBurstEvents = 1000;
const int kFewUpdates = 3;
// Events the device manager merged are followed within its merge time
// (about 100 ms); this is ample for a late one to show.
const int kMergeSettleMs = 500;
// Logged once each time the window builds its toolbar (with its menus).
const char kToolBarBuilt[] = "GetXmlData: Enter";

// A devices file naming the models, with the demo's customization and network.
QByteArray devicesFile(const QStringList& models)
{
    QByteArray file;
    for (const QString& model : models)
        file += "device=" + model.toLocal8Bit() + '\n';
    return file + "customize=canopy-demo\noperator=26201\n";
}

// Replaces the present devices and reports the change as ModemManager would.
void reportDevices(const QStringList& models, int code)
{
    QList<QByteArray> names;
    for (const QString& model : models)
        names << model.toLocal8Bit();
    std::vector<const char*> pointers;
    for (const QByteArray& name : names)
        pointers.push_back(name.constData());
    DVKT_Control_SetDevices(pointers.data(), int(pointers.size()));
    DVKT_Control_RaiseEvent(DVKT_SOURCE_DEV_MGR, code);
}

QString lastUsedDevice()
{
    return CommonUtils::GetSettings(QStringLiteral("DeviceMgr"), QStringLiteral("LastUsedDevice"));
}

// Which file stands at the path and when it was last written.
QString fileStamp(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("%1 %2.%3").arg(st.st_ino).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
}

// The entries of a menu by text id, separators as "-".
QStringList entryIds(const QMenu* menu)
{
    QStringList ids;
    for (const QAction* action : menu->actions())
        ids << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return ids;
}

QAction* entry(const QMenu* menu, const QString& id)
{
    for (QAction* action : menu->actions()) {
        if (action->objectName() == id)
            return action;
        if (action->menu()) {
            if (QAction* inner = entry(action->menu(), id))
                return inner;
        }
    }
    return nullptr;
}
}

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void barsAreBuiltFromTheDefinitionFiles_data();
    void barsAreBuiltFromTheDefinitionFiles();
    void trayMenuComesFromTheSameFile();
    void languageSwitchFromTheMenu();
    void languageSwitchReachesPluginsWidgetsAndQt();
    void skinAtStartAndStylesFromTheMenu();
    void aboutNotesScrollWithTheSkinnedBar();
    void websiteAndAboutLinksOpenInTheBrowser();
    void searchBoxOpensWithCtrlFAndRunsACommand();
    void subscriptionPanelOpensAgain();
    void longStatusTextsAreElided_data();
    void longStatusTextsAreElided();
    void windowIsSettledWhenFirstPainted();
    void firstPaintShowsTheDeviceStepsOutcome();
    void firstPaintHasTheFinalLayout();
    void quitClosesTheWindow();
    void deviceArrivalPlaysTheChime_data();
    void deviceArrivalPlaysTheChime();
    void severalModemsShowTheOneInUse_data();
    void severalModemsShowTheOneInUse();
    void burstOfDeviceEventsCostsAFewUpdates_data();
    void burstOfDeviceEventsCostsAFewUpdates();

private:
    void start(const QByteArray& devices);
    QString status(const char* field) const;
    QMenu* menu(const char* name) const;
    QToolButton* button(const char* id) const;

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Startup> m_startup;
    QMainWindow* m_window = nullptr;
};

void TestMainWindow::init()
{
    m_env.reset(new TestEnv);
}

void TestMainWindow::cleanup()
{
    DemoWindow::stop(m_window, m_startup);
    m_env.reset();
}

// Starts the framework with the devices file and waits until the window
// shows the outcome of the device step.
void TestMainWindow::start(const QByteArray& devices)
{
    m_env->writeFile(QStringLiteral("devices.conf"), devices);
    m_window = DemoWindow::start(m_startup, kWaitMs);
}

QString TestMainWindow::status(const char* field) const
{
    return DemoWindow::status(m_window, field);
}

QMenu* TestMainWindow::menu(const char* name) const
{
    for (QAction* action : m_window->menuBar()->actions()) {
        if (action->menu() && action->menu()->objectName() == QLatin1String(name))
            return action->menu();
    }
    return nullptr;
}

QToolButton* TestMainWindow::button(const char* id) const
{
    return DemoWindow::button(m_window, id);
}

void TestMainWindow::barsAreBuiltFromTheDefinitionFiles_data()
{
    QTest::addColumn<QByteArray>("devices");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("callVoice");
    QTest::addColumn<QString>("mcc");
    QTest::addColumn<QString>("mnc");
    QTest::addColumn<bool>("customized");
    QTest::addColumn<bool>("callButton");
    QTest::addColumn<bool>("subscription");
    QTest::newRow("demo modem, operator and SIM")
        << QByteArray(kDemoDevices) << "E3372" << "1" << "262" << "01" << true << true << true;
    QTest::newRow("three-digit network code")
        << QByteArray("device=E3372\ncustomize=canopy-demo\noperator=310410\n") << "E3372" << "1" << "310" << "410" << true
        << true << true;
    QTest::newRow("another operator, no network")
        << QByteArray("device=E3372\ncustomize=other-operator\n") << "E3372" << "1" << "" << "" << false << true << true;
    QTest::newRow("no customization name")
        << QByteArray("device=E3372\ncustomize=\noperator=26201\n") << "E3372" << "1" << "262" << "01" << false << true << true;
    QTest::newRow("calls switched off")
        << QByteArray(kDemoDevices) << "E3372" << "0" << "262" << "01" << true << false << true;
    // The data-only modem's rules leave out the call and subscription plug-ins.
    QTest::newRow("data-only modem")
        << QByteArray("device=K5160\ncustomize=canopy-demo\noperator=26201\n") << "K5160" << "1" << "262" << "01" << true
        << false << false;
}

void TestMainWindow::barsAreBuiltFromTheDefinitionFiles()
{
    QFETCH(QByteArray, devices);
    QFETCH(QString, model);
    QFETCH(QString, callVoice);
    QFETCH(QString, mcc);
    QFETCH(QString, mnc);
    QFETCH(bool, customized);
    QFETCH(bool, callButton);
    QFETCH(bool, subscription);
    CommonUtils::SetSettings(QStringLiteral("callui"), QStringLiteral("callvoice"), callVoice);
    START(devices);
    QCOMPARE(status("StatusDevice"), QStringLiteral("Modem: ") + model);

    // Menu bar: titles and shortcuts from the language file.
    QStringList titles;
    for (const QAction* action : m_window->menuBar()->actions())
        titles << action->text();
    // The traffic page beside the subscription panel: a View menu before Help.
    QCOMPARE(titles, QStringList({"&File", "&Connection", "&Tools", "&View", "&Help"}));
    QMenu* file = menu("IDS_MENU_FILE");
    QVERIFY(file);
    QCOMPARE(entry(file, "IDS_MENU_QUIT")->text(), QStringLiteral("&Quit"));
    QCOMPARE(entry(file, "IDS_MENU_QUIT")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QMenu* tools = menu("IDS_MENU_TOOLS");
    QVERIFY(tools);
    // The separator after the search entry is shown while the SMS separator setting is on.
    QCOMPARE(entryIds(tools), QStringList({"IDS_MENU_SEARCH", "-", "IDS_MENU_LANGUAGE", "IDS_MENU_STYLE"}));
    QCOMPARE(entry(tools, "IDS_MENU_SEARCH")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QMenu* languages = entry(tools, "IDS_MENU_LANGUAGE")->menu();
    QVERIFY(languages);
    QCOMPARE(entryIds(languages), QStringList({"IDS_MENU_LANG_EN", "IDS_MENU_LANG_DE", "IDS_MENU_LANG_AR"}));
    QCOMPARE(entryIds(menu("IDS_MENU_CONNECTION")),
             QStringList({"IDS_MENU_CONNECT", "IDS_MENU_DISCONNECT", "-", "IDS_MENU_SUBSCRIPTION",
                          "IDS_NETCONNECT_PROFILE"}));
    QCOMPARE(entry(menu("IDS_MENU_CONNECTION"), "IDS_MENU_SUBSCRIPTION")->isEnabled(), subscription);

    // The operator's section replaces the About entry.
    QCOMPARE(entryIds(menu("IDS_MENU_HELP")), customized ? QStringList({"IDS_MENU_WEBSITE", "IDS_MENU_ABOUT_OPERATOR"})
                                                         : QStringList({"IDS_MENU_WEBSITE", "IDS_MENU_ABOUT"}));
    QCOMPARE(entry(menu("IDS_MENU_HELP"), "IDS_MENU_WEBSITE")->text(), QStringLiteral("Visit the website"));
    if (customized)
        QCOMPARE(entry(menu("IDS_MENU_HELP"), "IDS_MENU_ABOUT_OPERATOR")->text(),
                 QStringLiteral("About your &operator's service"));

    // Toolbar: every button has its image; no plug-in offers messages, the
    // contacts plug-in has the Contacts button, after the messages one.
    for (const char* id : {"IDS_MENU_CONNECT", "IDS_TOOL_SMS", "IDS_TOOL_CONTACTS", "IDS_MENU_SEARCH"}) {
        QToolButton* b = button(id);
        QVERIFY2(b, id);
        // The toolbar lays out its new buttons when it gets to it.
        QTRY_VERIFY2_WITH_TIMEOUT(b->isVisible(), id, kWaitMs);
        QVERIFY2(!b->icon().isNull(), id);
        QVERIFY2(!b->toolTip().isEmpty(), id);
    }
    QVERIFY(button("IDS_MENU_CONNECT")->isEnabled());
    // The messages plug-in owns the messages button.
    QVERIFY(button("IDS_TOOL_SMS")->isEnabled());
    QVERIFY(button("IDS_TOOL_CONTACTS")->isEnabled());
    QCOMPARE(button("IDS_TOOL_CONTACTS")->toolTip(), QStringLiteral("Contacts"));
    QVERIFY(button("IDS_TOOL_SMS")->x() < button("IDS_TOOL_CONTACTS")->x());
    QCOMPARE(button("IDS_MENU_SEARCH")->toolTip(), QStringLiteral("Search (Ctrl+F)"));
    QCOMPARE(button("IDS_TOOL_CALL") != nullptr, callButton);

    // Status bar: the network by the operator list's name.
    if (mcc.isEmpty()) {
        QCOMPARE(status("StatusNetwork"), QStringLiteral("No network"));
    } else {
        const QString name = listedName(mcc, mnc);
        QVERIFY2(!name.isEmpty(), "the operator list names the network");
        QCOMPARE(status("StatusNetwork"), QStringLiteral("Network: ") + name);
    }
    QCOMPARE(status("StatusProfile"), QStringLiteral("No subscription type chosen"));
    QCOMPARE(status("StatusConnection"), QStringLiteral("Not connected"));
}

void TestMainWindow::trayMenuComesFromTheSameFile()
{
    START(kDemoDevices);
    auto* tray = m_window->findChild<QMenu*>(QStringLiteral("TrayMenu"));
    QVERIFY(tray);
    QCOMPARE(entryIds(tray), QStringList({"IDS_MENU_SHOW", "-", "IDS_MENU_CONNECT", "IDS_MENU_DISCONNECT", "-",
                                          "IDS_MENU_QUIT"}));
    QCOMPARE(entry(tray, "IDS_MENU_SHOW")->text(), QStringLiteral("&Show Canopy"));
    // It connects like the menu bar's entry: the status bar follows.
    QVERIFY(!entry(tray, "IDS_MENU_DISCONNECT")->isEnabled());
    entry(tray, "IDS_MENU_CONNECT")->trigger();
    // The devices file has no modem behind it: the connection says it is simulated.
    QVERIFY2(QRegularExpression(QStringLiteral("^Connected \\(simulated\\) \\d\\d:\\d\\d:\\d\\d$"))
                 .match(status("StatusConnection"))
                 .hasMatch(),
             qPrintable(status("StatusConnection")));
    QVERIFY(!entry(tray, "IDS_MENU_CONNECT")->isEnabled());
    QVERIFY(entry(menu("IDS_MENU_CONNECTION"), "IDS_MENU_DISCONNECT")->isEnabled());
    QCOMPARE(button("IDS_MENU_CONNECT")->toolTip(), QStringLiteral("Disconnect (Ctrl+D)"));
    button("IDS_MENU_CONNECT")->click();
    QCOMPARE(status("StatusConnection"), QStringLiteral("Not connected"));
}

void TestMainWindow::languageSwitchFromTheMenu()
{
    START(kDemoDevices);
    const QString network = listedName(QStringLiteral("262"), QStringLiteral("01"), QStringLiteral("de-de"));
    entry(menu("IDS_MENU_TOOLS"), "IDS_MENU_LANG_DE")->trigger();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Canopy Verbindungsmanager"));
    QCOMPARE(m_window->menuBar()->actions().first()->text(), QStringLiteral("&Datei"));
    QAction* quit = entry(menu("IDS_MENU_FILE"), "IDS_MENU_QUIT");
    QCOMPARE(quit->text(), QStringLiteral("&Beenden"));
    // German files write "Strg+" for the Control key.
    QCOMPARE(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(entry(menu("IDS_MENU_HELP"), "IDS_MENU_ABOUT_OPERATOR")->text(),
             QStringLiteral("Über den Dienst Ihres &Netzbetreibers"));
    QCOMPARE(status("StatusDevice"), QStringLiteral("Modem: E3372"));
    // The network's name follows the language where the status bar's texts have it.
    QVERIFY2(network != listedName(QStringLiteral("262"), QStringLiteral("01")), "a German name for 262 01");
    QCOMPARE(status("StatusNetwork"), QStringLiteral("Netz: ") + network);
    // Qt's own key names are German too.
    QCOMPARE(button("IDS_MENU_SEARCH")->toolTip(), QStringLiteral("Suchen (Strg+F)"));
    QCOMPARE(CommonUtils::GetSettings(QStringLiteral("language"), QStringLiteral("active")), QStringLiteral("_de-de"));
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);

    // Arabic turns the layout and the toolbar's images around.
    const QImage before = button("IDS_MENU_CONNECT")->icon().pixmap(24, 24).toImage();
    entry(menu("IDS_MENU_TOOLS"), "IDS_MENU_LANG_AR")->trigger();
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    QCOMPARE(m_window->menuBar()->actions().first()->text(), QStringLiteral("&ملف"));
    const QImage after = button("IDS_MENU_CONNECT")->icon().pixmap(24, 24).toImage();
    QCOMPARE(after.convertToFormat(QImage::Format_ARGB32),
             before.mirrored(true, false).convertToFormat(QImage::Format_ARGB32));

    entry(menu("IDS_MENU_TOOLS"), "IDS_MENU_LANG_EN")->trigger();
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(m_window->menuBar()->actions().first()->text(), QStringLiteral("&File"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Canopy Connection Manager"));
}

// English, German, Arabic and back from the Tools menu: the subscription
// panel's texts and direction (its question on the radio buttons' side),
// Qt's own texts (an edit's context menu, a shortcut's key names), the
// title bar's system menu, and a UI plug-in's ChangeLang and its page's
// LanguageChange and direction, after every switch.
void TestMainWindow::languageSwitchReachesPluginsWidgetsAndQt()
{
    InstalledFixture fixture;
    QVERIFY(fixture.installed());
    START(kDemoDevices);
    IPluginContainer* container = Startup::GetPluginContainer();
    auto* plugin = qobject_cast<IUIPlugin*>(container->GetPlugin(QStringLiteral("FixUI"), 0));
    QVERIFY(plugin);
    auto* pageArea = m_window->findChild<QWidget*>(QStringLiteral("PageArea"));
    QRect rect(0, 180, 120, 30);
    QVERIFY(plugin->ShowWindow(pageArea, rect));
    auto* page = pageArea->findChild<QWidget*>(QStringLiteral("FixtureWidget_FixUI"));
    QVERIFY(page);
    SystemMenu* systemMenu = SystemMenu::Of(m_window);  // made in English
    auto* ok = m_window->findChild<QPushButton*>(QStringLiteral("SelectionUIService_UserOKBtn"));
    QVERIFY(ok);
    QWidget* panel = ok->parentWidget();
    auto* prompt = panel->findChild<QLabel*>();
    const QList<QRadioButton*> radios = panel->findChildren<QRadioButton*>();
    QVERIFY(prompt);
    QCOMPARE(radios.size(), 3);
    entry(menu("IDS_MENU_TOOLS"), "IDS_MENU_SEARCH")->trigger();
    auto* search = m_window->findChild<SearchLineEdit*>();
    QVERIFY(search);

    struct Step {
        const char* command;
        const char* lang;
        Qt::LayoutDirection direction;
        const char* shortcut;  // Ctrl+F as Qt names it
        const char* undo;      // the first entry of an edit's context menu
    };
    const Step steps[] = {
        {"IDS_MENU_LANG_DE", "de-de", Qt::LeftToRight, "Strg+F", "&Rückgängig\tStrg+Z"},
        {"IDS_MENU_LANG_AR", "ar-sa", Qt::RightToLeft, "Ctrl+F", "&تراجع\tCtrl+Z"},
        {"IDS_MENU_LANG_EN", "en-us", Qt::LeftToRight, "Ctrl+F", "&Undo\tCtrl+Z"},
    };
    const QList<QPair<SystemMenu::Item, const char*>> systemItems = {
        {SystemMenu::Restore, "IDS_SYSMENU_RESTORE"},   {SystemMenu::Move, "IDS_SYSMENU_MOVE"},
        {SystemMenu::Size, "IDS_SYSMENU_SIZE"},         {SystemMenu::Minimize, "IDS_SYSMENU_MINIMIZE"},
        {SystemMenu::Maximize, "IDS_SYSMENU_MAXIMIZE"}, {SystemMenu::Close, "IDS_SYSMENU_CLOSE"}};
    for (const Step& step : steps) {
        const QString lang = QLatin1String(step.lang);
        const QStringList before = ContainerFiles::calls(m_env->userData());
        entry(menu("IDS_MENU_TOOLS"), step.command)->trigger();
        const QString where = QStringLiteral("after switching to ") + lang;
        const QByteArray at = where.toUtf8();

        QCOMPARE(prompt->text(), langText("Tierpick", lang, "IDS_SELECT"));
        QCOMPARE(radios[0]->text(), langText("Tierpick", lang, "IDS_PREPAIDSELECT"));
        QCOMPARE(radios[1]->text(), langText("Tierpick", lang, "IDS_POSTPAIDSELECT"));
        QCOMPARE(radios[2]->text(), langText("Tierpick", lang, "IDS_BUISNESSSELECT"));
        QCOMPARE(ok->text(), langText("Tierpick", lang, "IDS_OK"));
        QCOMPARE(panel->layoutDirection(), step.direction);
        const PaintedInk::Margins ink = PaintedInk::margins(prompt->grab().toImage());
        QVERIFY2(step.direction == Qt::RightToLeft ? ink.right < ink.left : ink.left < ink.right, at.constData());

        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_F).toString(QKeySequence::NativeText), QLatin1String(step.shortcut));
        std::unique_ptr<QMenu> editMenu(search->createStandardContextMenu());
        QCOMPARE(editMenu->actions().first()->text(), QString::fromUtf8(step.undo));

        for (const auto& item : systemItems) {
            const QString expected = langText("CanopyPlugin", lang, item.second);
            QVERIFY2(!expected.isEmpty(), item.second);
            QCOMPARE(systemMenu->Action(item.first)->text(), expected);
        }

        const QStringList calls = ContainerFiles::calls(m_env->userData()).mid(before.size());
        QVERIFY2(calls.contains("FixUI:ChangeLang=" + lang), qPrintable(calls.join(' ')));
        QVERIFY2(calls.contains("FixUI:LanguageChange"), qPrintable(calls.join(' ')));
        QCOMPARE(page->layoutDirection(), step.direction);
    }
}

// Metrics and hints that tell the built-in styles apart. They pass through
// the style sheet's style, which wraps the application's own (clearing the
// sheet to reach that one would disturb the widgets' style caches).
QList<int> styleTraits(const QStyle* style)
{
    QList<int> traits;
    for (QStyle::PixelMetric metric : {QStyle::PM_DefaultFrameWidth, QStyle::PM_SplitterWidth, QStyle::PM_ScrollBarExtent,
                                       QStyle::PM_SliderThickness, QStyle::PM_ToolBarHandleExtent,
                                       QStyle::PM_MenuBarItemSpacing, QStyle::PM_ExclusiveIndicatorWidth})
        traits << style->pixelMetric(metric);
    // With an option: the skin's style answers no hint without one.
    const QStyleOption option;
    for (QStyle::StyleHint hint : {QStyle::SH_ScrollBar_MiddleClickAbsolutePosition, QStyle::SH_DialogButtonLayout,
                                   QStyle::SH_Slider_SnapToValue})
        traits << style->styleHint(hint, &option);
    return traits;
}

QList<int> factoryTraits(const char* key)
{
    std::unique_ptr<QStyle> style(QStyleFactory::create(QLatin1String(key)));
    return style ? styleTraits(style.get()) : QList<int>();
}

void TestMainWindow::skinAtStartAndStylesFromTheMenu()
{
    START(kDemoDevices);
    // The default skin's sheet, its lines joined as they are read.
    QFile file(CommonUtils::GetPluginLibraryPath() + QStringLiteral("/skin/default.qss"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QString skin;
    while (!file.atEnd())
        skin += QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n'));
    QVERIFY(qApp->styleSheet().startsWith(skin));
    const QString sheet = qApp->styleSheet();
    const QList<int> skinStyle = styleTraits(qApp->style());
    QCOMPARE(skinStyle, factoryTraits("Windows")); // the skin's style draws over Windows

    QMenu* looks = entry(menu("IDS_MENU_TOOLS"), "IDS_MENU_STYLE")->menu();
    QVERIFY(looks);
    // The styles this Qt can create: Qt 5's style plug-ins (CDE, Motif,
    // Plastique, Cleanlooks) have no counterpart on Qt 6, whose entries are
    // neither shown nor found by the command search.
    const QStringList pluginStyles = {"IDS_MENU_STYLE_CDE", "IDS_MENU_STYLE_MOTIF", "IDS_MENU_STYLE_PLASTIQUE",
                                      "IDS_MENU_STYLE_CLEANLOOKS"};
    const bool pluginStylesExist = QT_VERSION < QT_VERSION_CHECK(6, 0, 0);
    QCOMPARE(entryIds(looks), QStringList({"IDS_MENU_STYLE_SKIN", "-", "IDS_MENU_STYLE_WINDOWS"}) + pluginStyles);
    for (const QString& id : pluginStyles) {
        QCOMPARE(entry(looks, id)->isVisible(), pluginStylesExist);
        QCOMPARE(entry(looks, id)->isEnabled(), pluginStylesExist);
    }
    QVERIFY(entry(looks, "IDS_MENU_STYLE_WINDOWS")->isVisible());
    QCOMPARE(entry(looks, "IDS_MENU_STYLE_SKIN")->text(), QStringLiteral("Canopy &skin"));
    entry(looks, "IDS_MENU_STYLE_WINDOWS")->trigger();
    QCOMPARE(AppStyle::current()->objectName(), QStringLiteral("windows"));
    QVERIFY(!dynamic_cast<WinClassic*>(AppStyle::current()));
    QCOMPARE(qApp->styleSheet(), sheet); // the sheet stays
    if (pluginStylesExist) {
        entry(looks, "IDS_MENU_STYLE_PLASTIQUE")->trigger();
        QCOMPARE(styleTraits(qApp->style()), factoryTraits("Plastique"));
        QCOMPARE(qApp->styleSheet(), sheet);
        entry(looks, "IDS_MENU_STYLE_MOTIF")->trigger();
        QCOMPARE(styleTraits(qApp->style()), factoryTraits("Motif"));
        QVERIFY(factoryTraits("Motif") != skinStyle);
    }
    // The skin comes back with its own style, the title bars' look after it.
    entry(looks, "IDS_MENU_STYLE_SKIN")->trigger();
    QCOMPARE(styleTraits(qApp->style()), skinStyle);
    QCOMPARE(qApp->styleSheet(), sheet);
}

namespace {
// The bar's picture as a style paints it, and where that style puts a part.
QImage paintedBy(QScrollBar* bar, QStyle* style)
{
    bar->setStyle(style);
    const QImage image = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    bar->setStyle(nullptr);
    return image;
}

QRect partRect(const QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// A skin image drawn into a button's rectangle the way the style draws it.
QImage imageIn(const QString& name, const QSize& size)
{
    QImage target(size, QImage::Format_RGB32);
    target.fill(Qt::black);
    QPainter painter(&target);
    painter.drawPixmap(target.rect(),
                       QPixmap(CommonUtils::GetPluginLibraryPath() + QStringLiteral("/skin/default/images/") + name));
    return target;
}
}

// Records the addresses handed to the desktop services.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QStringList urls;
public slots:
    void open(const QUrl& url) { urls << url.toString(); }
};

// The Help menu's website entry and the About dialog's web link go through
// the browser launch; with a desktop that names no browser (empty XDG
// folders, set before the process first asks for one) it falls back to the
// desktop services, recorded here.
void TestMainWindow::websiteAndAboutLinksOpenInTheBrowser()
{
    QTemporaryDir desktop;
    struct Desktop {
        const char* vars[4] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
        QByteArray old[4];
        bool had[4];
        explicit Desktop(const QByteArray& path)
        {
            for (int i = 0; i < 4; ++i) {
                had[i] = qEnvironmentVariableIsSet(vars[i]);
                old[i] = qgetenv(vars[i]);
                qputenv(vars[i], path);
            }
        }
        ~Desktop()
        {
            for (int i = 0; i < 4; ++i)
                had[i] ? qputenv(vars[i], old[i]) : qunsetenv(vars[i]);
            QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        }
    } fake(desktop.path().toLocal8Bit());
    OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &opened, "open");
    START(kDemoDevices);
    LogCapture log;
    entry(menu("IDS_MENU_HELP"), "IDS_MENU_WEBSITE")->trigger();
    QCOMPARE(opened.urls, QStringList({QStringLiteral("http://www.canopy.test/")}));
    QCOMPARE(log.matching(QStringLiteral("LaunchBrowser: Entered")).size(), 1);

    entry(menu("IDS_MENU_HELP"), "IDS_MENU_ABOUT_OPERATOR")->trigger();
    auto* dialog = m_window->findChild<QWidget*>(QStringLiteral("AboutDialog"));
    QVERIFY(dialog);
    auto* web = dialog->findChild<QLabel*>(QStringLiteral("IDS_CANOPY_ABOUT_WEB"));
    QVERIFY(web);
    emit web->linkActivated(QStringLiteral("http://www.canopy.test"));
    QCOMPARE(opened.urls.last(), QStringLiteral("http://www.canopy.test"));
    QCOMPARE(log.matching(QStringLiteral("LaunchBrowser: Entered")).size(), 2);
}

// The About dialog's notes are longer than their box: its vertical scroll
// bar shows, and its arrow buttons are the shipped skin's images, where the
// plain Windows style paints something else.
void TestMainWindow::aboutNotesScrollWithTheSkinnedBar()
{
    START(kDemoDevices);
    QAction* about = entry(menu("IDS_MENU_HELP"), "IDS_MENU_ABOUT_OPERATOR");
    QVERIFY(about);
    about->trigger();
    auto* dialog = m_window->findChild<QWidget*>(QStringLiteral("AboutDialog"));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* notes = dialog->findChild<QTextBrowser*>(QStringLiteral("AboutNotes"));
    QVERIFY(notes);
    QCOMPARE(notes->toPlainText(), langText(QStringLiteral("CanopyPlugin"), QStringLiteral("en-us"),
                                            QStringLiteral("IDS_CANOPY_ABOUT_NOTES")));
    QScrollBar* bar = notes->verticalScrollBar();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), kWaitMs);
    QVERIFY(bar->maximum() > 0);
    QVERIFY(!notes->horizontalScrollBar()->isVisible());
    QVERIFY(bar->width() > 8 && bar->height() > 3 * bar->width());

    // Painted by the application's style: the sheet's style over the skin's.
    const QImage skinned = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(windows);
    const QImage plain = paintedBy(bar, windows.get());
    QCOMPARE(skinned.size(), plain.size());

    struct Button {
        QStyle::SubControl part;
        QString image;
    };
    const Button buttons[] = {{QStyle::SC_ScrollBarSubLine, g_strImageVUArrow},
                              {QStyle::SC_ScrollBarAddLine, g_strImageVDArrow}};
    for (const Button& button : buttons) {
        const QRect rect = partRect(bar, button.part);
        QVERIFY2(rect.isValid() && skinned.rect().contains(rect), qPrintable(button.image));
        const QImage expected = imageIn(button.image, rect.size());
        // The arrow's middle and a point of the tile beside it, both inside
        // the image's opaque part.
        const QPoint samples[] = {QPoint(rect.width() / 2, rect.height() / 2 - 1),
                                  QPoint(rect.width() / 4, rect.height() * 3 / 4)};
        int differsFromPlain = 0;
        for (const QPoint& at : samples) {
            const QRgb want = expected.pixel(at);
            const QRgb got = skinned.pixel(rect.topLeft() + at);
            QVERIFY2(got == want, qPrintable(QStringLiteral("%1 at %2,%3: %4 instead of %5")
                                                 .arg(button.image).arg(at.x()).arg(at.y())
                                                 .arg(got, 8, 16).arg(want, 8, 16)));
            if (plain.pixel(rect.topLeft() + at) != want)
                ++differsFromPlain;
        }
        QVERIFY2(differsFromPlain > 0, qPrintable(button.image));
    }
}

void TestMainWindow::searchBoxOpensWithCtrlFAndRunsACommand()
{
    START(kDemoDevices);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto* edit = m_window->findChild<SearchLineEdit*>();
    QVERIFY(!edit || !edit->isVisible());
    QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
    edit = m_window->findChild<SearchLineEdit*>();
    QVERIFY(edit);
    QVERIFY(QTest::qWaitFor([edit] { return edit->isVisible() && edit->hasFocus(); }, kWaitMs));
    QTest::keyClicks(edit, QStringLiteral("deutsch"));
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Found: Deutsch (Enter runs it)"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_window->menuBar()->actions().first()->text(), QStringLiteral("&Datei"));
    QVERIFY(!edit->isVisible());

    // Again, then Ctrl+F in the box closes it.
    QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([edit] { return edit->isVisible() && edit->hasFocus(); }, kWaitMs));
    QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(!edit->isVisible());
}

void TestMainWindow::subscriptionPanelOpensAgain()
{
    START(kDemoDevices);
    auto* ok = m_window->findChild<QPushButton*>(QStringLiteral("SelectionUIService_UserOKBtn"));
    QVERIFY(ok);
    QVERIFY(ok->isVisible());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!ok->isVisible());
    QCOMPARE(status("StatusProfile"), QStringLiteral("Connection profile: Prepaid Internet"));

    entry(menu("IDS_MENU_CONNECTION"), "IDS_MENU_SUBSCRIPTION")->trigger();
    QVERIFY(ok->isVisible());
    // Shown again while the user chooses, also when the window is resized.
    m_window->resize(m_window->width() + 40, m_window->height() + 30);
    QVERIFY(QTest::qWaitFor([this] { return m_window->findChild<QWidget*>(QStringLiteral("PageArea"))->width() > 0; },
                            kWaitMs));
    QVERIFY(ok->isVisible());
    const QList<QRadioButton*> radios = ok->parentWidget()->findChildren<QRadioButton*>();
    QCOMPARE(radios.size(), 3);
    radios[2]->setChecked(true);
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!ok->isVisible());
    QCOMPARE(status("StatusProfile"), QStringLiteral("Connection profile: Business APN"));
}

void TestMainWindow::longStatusTextsAreElided_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short profile") << "Prepaid Internet" << false;
    QTest::newRow("long profile")
        << "Prepaid Internet with the weekend flat rate, the roaming option and the data pass for the holidays" << true;
}

void TestMainWindow::longStatusTextsAreElided()
{
    QFETCH(QString, profile);
    QFETCH(bool, elided);
    CommonUtils::SetSettings(QStringLiteral("prepaid"), QStringLiteral("enable"), QStringLiteral("1"));
    CommonUtils::SetSettings(QStringLiteral("NetConnect"), QStringLiteral("ActiveProfile"), profile);
    START(kDemoDevices);
    auto* label = m_window->statusBar()->findChild<QLabel*>(QStringLiteral("StatusProfile"));
    QVERIFY(label);
    const QString full = QStringLiteral("Connection profile: ") + profile;
    QCOMPARE(label->text() != full, elided);
    QCOMPARE(label->toolTip(), elided ? full : QString());
    if (elided) {
        QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
        // The long text does not widen the window: the field insists on
        // less room than the whole text takes.
        QVERIFY(label->minimumSizeHint().width() < label->fontMetrics().horizontalAdvance(full));
    }
    // Wide enough again, the field shows the whole text.
    m_window->resize(label->fontMetrics().horizontalAdvance(full) + 600, m_window->height());
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), full, kWaitMs);
    QCOMPARE(label->toolTip(), QString());
}

namespace {
// What the first paint of the main window, or of a widget inside it, found.
class FirstPaintLook : public QObject {
public:
    FirstPaintLook() { QCoreApplication::instance()->installEventFilter(this); }
    bool painted = false;
    bool fading = false;
    bool settled = false;
    QString device;
    QPointer<QToolButton> connect;
    bool call = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (painted || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window->objectName() != QLatin1String("CanopyMainWindow"))
            return false;
        painted = true;
        for (const FaderWidget* fader : window->findChildren<FaderWidget*>())
            fading = fading || fader->isVisible();
        auto* main = static_cast<QMainWindow*>(window);
        settled = main->property("settled").toBool();
        device = DemoWindow::status(main, "StatusDevice");
        connect = DemoWindow::button(main, "IDS_MENU_CONNECT");
        call = DemoWindow::button(main, "IDS_TOOL_CALL") != nullptr;
        return false;
    }
};
}

// The window's first picture is the window itself, not a white overlay
// fading away; once it shows the device step's outcome it says so.
void TestMainWindow::windowIsSettledWhenFirstPainted()
{
    FirstPaintLook look;
    START(kDemoDevices);
    QTRY_VERIFY_WITH_TIMEOUT(look.painted, kWaitMs);
    QVERIFY(!look.fading);
    QVERIFY(m_window->property("settled").toBool());
    // Shown again (the subscription panel's OK hands back), still no fader.
    QTest::mouseClick(m_window->findChild<QPushButton*>(QStringLiteral("SelectionUIService_UserOKBtn")), Qt::LeftButton);
    for (const FaderWidget* fader : m_window->findChildren<FaderWidget*>())
        QVERIFY(!fader->isVisible());
}

// A page plug-in whose Init takes long keeps the container held during the
// main frame's Init, so the device step's rules wait until after it: the
// first picture still shows the step's outcome with the bars built for the
// device (the E3372's call button), and the bars are not built again.
void TestMainWindow::firstPaintShowsTheDeviceStepsOutcome()
{
    InstalledFixture fixture;
    QVERIFY(fixture.installed());
    qputenv("CANOPY_FIXTURE_ACTIONS", "FixUI.Init=sleep:300");
    // At the speed of a start without debug lines.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    FirstPaintLook look;
    m_env->writeFile(QStringLiteral("devices.conf"), kDemoDevices);
    m_window = DemoWindow::start(m_startup, kWaitMs);
    qunsetenv("CANOPY_FIXTURE_ACTIONS");
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(m_window);
    QTRY_VERIFY_WITH_TIMEOUT(look.painted, kWaitMs);
    QVERIFY(look.settled);
    QCOMPARE(look.device, QStringLiteral("Modem: E3372"));
    QVERIFY(look.call);
    QVERIFY(look.connect);
    QCOMPARE(DemoWindow::button(m_window, "IDS_MENU_CONNECT"), look.connect.data());
}

namespace {
// From the first paint of the main window on: the geometry every widget of
// the window had then, the widgets that moved or were resized since, and
// how often the toolbar's buttons were painted again in a later paint pass.
class LayoutAfterFirstPaint : public QObject {
public:
    LayoutAfterFirstPaint() { QCoreApplication::instance()->installEventFilter(this); }
    bool painted = false;
    QStringList changed;
    int toolbarPaints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (!watched->isWidgetType()
            || (type != QEvent::Paint && type != QEvent::Move && type != QEvent::Resize
                && type != QEvent::UpdateRequest))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* window = widget->window();
        if (window->objectName() != QLatin1String("CanopyMainWindow"))
            return false;
        // A paint pass of the window's widgets begins with the window's update request.
        if (type == QEvent::UpdateRequest) {
            m_bLaterPass = painted;
            return false;
        }
        if (!painted) {
            if (type != QEvent::Paint)
                return false;
            painted = true;
            for (QWidget* child : window->findChildren<QWidget*>()) {
                if (child->isVisible())
                    m_geometry.insert(child, child->geometry());
            }
            m_geometry.insert(window, window->geometry());
            return false;
        }
        if (type == QEvent::Paint) {
            for (QWidget* w = widget; w && m_bLaterPass; w = w->parentWidget()) {
                if (w->objectName() == QLatin1String("ToolBar_CanopyPlugin")) {
                    ++toolbarPaints;
                    break;
                }
            }
            return false;
        }
        const auto known = m_geometry.constFind(widget);
        if (known != m_geometry.constEnd() && *known != widget->geometry())
            changed << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('#') + widget->objectName();
        return false;
    }

private:
    QHash<QWidget*, QRect> m_geometry;
    bool m_bLaterPass = false;  // a paint pass after the first one
};
}

// The first picture has the window's final layout: between the first paint
// and the end of the start (the chime of the device found, which waits for
// the window's activation) no widget of the window moves or changes its
// size, and the toolbar is not drawn again.
void TestMainWindow::firstPaintHasTheFinalLayout()
{
    LogCapture log;
    LayoutAfterFirstPaint look;
    START(kDemoDevices);
    QTRY_VERIFY_WITH_TIMEOUT(look.painted, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(log.matching(QStringLiteral("KwSoundWin: sendString: hwnd = ")).size(), 1, kWaitMs);
    QCoreApplication::sendPostedEvents();
    QVERIFY2(look.changed.isEmpty(), qPrintable(look.changed.join(QLatin1String(", "))));
    QCOMPARE(look.toolbarPaints, 0);
}

// Quit asks first: No keeps the window, Yes closes it.
void TestMainWindow::quitClosesTheWindow()
{
    START(kDemoDevices);
    {
        MessageAnswer no(QStringLiteral("IDS_CANOPY_NO"));
        entry(menu("IDS_MENU_FILE"), "IDS_MENU_QUIT")->trigger();
        QVERIFY(no.clicked());
        QVERIFY(m_window->isVisible());
    }
    MessageAnswer yes(QStringLiteral("IDS_CANOPY_YES"));
    entry(menu("IDS_MENU_FILE"), "IDS_MENU_QUIT")->trigger();
    QVERIFY(yes.clicked());
    QVERIFY(!m_window->isVisible());
}

QTEST_MAIN(TestMainWindow)
// The chime written at build time plays once when the device is found, and
// not at all without a device.
void TestMainWindow::deviceArrivalPlaysTheChime_data()
{
    QTest::addColumn<QByteArray>("devices");
    QTest::addColumn<int>("opened");
    QTest::newRow("device") << QByteArray(kDemoDevices) << 1;
    QTest::newRow("no device") << QByteArray() << 0;
}

void TestMainWindow::deviceArrivalPlaysTheChime()
{
    QFETCH(QByteArray, devices);
    QFETCH(int, opened);
    LogCapture log;
    START(devices);
    // The chime of a device found before the window's first paint follows it.
    QTRY_COMPARE_WITH_TIMEOUT(log.matching(QStringLiteral("KwSoundWin: sendString: hwnd = ")).size(), opened, kWaitMs);
    QCOMPARE(log.matching(QStringLiteral("KwSoundWin: sendString: err(")).size(), 0);
}

// Several modems in the devices file: the window names the one in use, the
// last used one while it is among them, else the first, and how many there
// are; its rules apply, and it becomes the last used one. When one leaves
// (as ModemManager reports it), the window follows.
void TestMainWindow::severalModemsShowTheOneInUse_data()
{
    QTest::addColumn<QStringList>("models");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("callButton");
    QTest::addColumn<QString>("leaving");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<bool>("callAfter");
    // The E3372's and the EC25's rules add the call plug-in; the K5160's do not.
    QTest::newRow("two, none stored: the first; it leaves")
        << QStringList{"E3372", "K5160"} << "" << "Modem: E3372 (2 modems)" << true << "E3372" << "Modem: K5160"
        << false;
    QTest::newRow("two, the second stored: the second; the other leaves")
        << QStringList{"E3372", "K5160"} << "K5160" << "Modem: K5160 (2 modems)" << false << "E3372" << "Modem: K5160"
        << false;
    QTest::newRow("two, the stored one not among them: the first")
        << QStringList{"E3372", "K5160"} << "EC25" << "Modem: E3372 (2 modems)" << true << "K5160" << "Modem: E3372"
        << true;
    QTest::newRow("three, the last stored; another leaves")
        << QStringList{"K5160", "E3372", "EC25"} << "EC25" << "Modem: EC25 (3 modems)" << true << "K5160"
        << "Modem: EC25 (2 modems)" << true;
}

void TestMainWindow::severalModemsShowTheOneInUse()
{
    QFETCH(QStringList, models);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, callButton);
    QFETCH(QString, leaving);
    QFETCH(QString, shownAfter);
    QFETCH(bool, callAfter);
    if (!stored.isEmpty())
        CommonUtils::SetSettings(QStringLiteral("DeviceMgr"), QStringLiteral("LastUsedDevice"), stored);
    START(devicesFile(models));
    QCOMPARE(status("StatusDevice"), shown);
    QCOMPARE(button("IDS_TOOL_CALL") != nullptr, callButton);
    // "Modem: <model> ..." names the one in use.
    QCOMPARE(lastUsedDevice(), shown.section(QLatin1Char(' '), 1, 1));

    models.removeOne(leaving);
    reportDevices(models, DVKT_EVENT_DEV_REMOVED);
    QTRY_COMPARE_WITH_TIMEOUT(status("StatusDevice"), shownAfter, kWaitMs);
    QCOMPARE(button("IDS_TOOL_CALL") != nullptr, callAfter);
    QCOMPARE(lastUsedDevice(), shownAfter.section(QLatin1Char(' '), 1, 1));
}

// A burst of device events raised at once, alternating between two sets of
// present devices and ending with the second: the device manager follows
// them with a few updates, the window rebuilds its bars only when what they
// show changed, and the settings file is written only when the last used
// device changed.
void TestMainWindow::burstOfDeviceEventsCostsAFewUpdates_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("callButton");
    QTest::addColumn<bool>("settingsWritten");
    QTest::newRow("the modem leaves and comes back")
        << QStringList() << QStringList{"E3372"} << "Modem: E3372" << true << false;
    QTest::newRow("its state changes") << QStringList{"E3372"} << QStringList{"E3372"} << "Modem: E3372" << true << false;
    QTest::newRow("the model changes to and fro")
        << QStringList{"E3372"} << QStringList{"K5160"} << "Modem: K5160" << false << true;
}

void TestMainWindow::burstOfDeviceEventsCostsAFewUpdates()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QString, shown);
    QFETCH(bool, callButton);
    QFETCH(bool, settingsWritten);
    START(kDemoDevices);
    QCOMPARE(status("StatusDevice"), QStringLiteral("Modem: E3372"));
    QObject* deviceMgr =
        Startup::GetPluginContainer()->GetPlugin(QLatin1String(Clsid::DeviceManager), InterfaceNo::Service);
    QVERIFY(deviceMgr);
    QSignalSpy followed(deviceMgr, SIGNAL(deviceChanged(QString)));
    const QString settings = m_env->userData() + QStringLiteral("settings.ini");
    const QString before = fileStamp(settings);
    QVERIFY(before != QLatin1String("missing"));
    LogCapture log;

    QStringList present{"E3372"};
    for (int i = 0; i < kBurstEvents; ++i) {
        const QStringList& next = i % 2 ? second : first;
        const int code = next.isEmpty() ? DVKT_EVENT_DEV_REMOVED
            : present.isEmpty()         ? DVKT_EVENT_DEV_DETECTED
                                        : DVKT_EVENT_DEV_CHANGED;
        reportDevices(next, code);
        present = next;
    }
    DVKT_Control_FlushEvents();
    QTRY_VERIFY_WITH_TIMEOUT(!followed.isEmpty(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(status("StatusDevice"), shown, kWaitMs);
    QTest::qWait(kMergeSettleMs);

    QVERIFY2(followed.size() <= kFewUpdates, qPrintable(QString::number(followed.size())));
    QCOMPARE(followed.last().value(0).toString(), second.value(0));
    const int builds = log.matching(QLatin1String(kToolBarBuilt)).size();
    QVERIFY2(builds <= kFewUpdates, qPrintable(QString::number(builds)));
    QCOMPARE(button("IDS_TOOL_CALL") != nullptr, callButton);
    QCOMPARE(lastUsedDevice(), second.value(0));
    QCOMPARE(fileStamp(settings) != before, settingsWritten);
}

#include "tst_mainwindow.moc"
