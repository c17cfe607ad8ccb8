// Outside UI plug-ins in the demo's main window, started from a copy of the
// application folder: fixture plug-ins registered through a drop-in ship a
// menu file, a toolbar file, a language file and images in their folders;
// their entries and buttons show in the window, run the plug-in's commands
// and follow the device's rules and the operator's customization. Checked through the widgets and
// what the plug-ins record.
#include "CommonUtils.h"
#include "ContainerFiles.h"
#include "DemoWindow.h"
#include "IPluginContainer.h"
#include "InstalledTexts.h"
#include "LogCapture.h"
#include "SearchLineEdit.h"
#include "Startup.h"
#include "TestEnv.h"
#include "sdk_control.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
const int kWaitMs = 30000;
const char kDemoDevices[] = "device=E3372\ncustomize=canopy-demo\noperator=26201\n";

// The first fixture's menu file: an entry under Tools, a menu of its own
// and an entry in the tray menu.
const char kMenuA[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<dvktdoc>
  <menu name="IDS_MENU_TOOLS" parent="null">
    <item type="ITEM" id="IDS_FIXCMDA_TOOL">Tool</item>
    <item type="ITEM" id="IDS_FIXCMDA_NEAR" after="IDS_MENU_SEARCH">Near</item>
    <item type="ITEM" id="IDS_FIXCMDA_NEXT" after="IDS_MENU_SEARCH">Next</item>
  </menu>
  <menu name="IDS_FIXCMDA_MENU" parent="null">
    <item type="ITEM" id="IDS_FIXCMDA_RUN">Run</item>
    <item type="SEPERATOR"/>
    <item type="ITEM" id="IDS_FIXCMDA_THROW">Throw</item>
  </menu>
  <menu name="TrayMenu" parent="null">
    <item type="ITEM" id="IDS_FIXCMDA_TRAY">Tray</item>
  </menu>
</dvktdoc>
)";
const char kLangA[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<language>
  <item name="IDS_FIXCMDA_TOOL">Fixture &amp;tool</item>
  <item name="IDS_FIXCMDA_MENU">Fi&amp;xture</item>
  <item name="IDS_FIXCMDA_RUN">Run the fixture(Ctrl+J)</item>
  <item name="IDS_FIXCMDA_THROW">Fail in the fixture</item>
  <item name="IDS_FIXCMDA_TRAY">Fixture in the tray</item>
  <item name="IDS_FIXCMDA_BUTTON">Fixture button</item>
  <item name="IDS_FIXCMDA_NEAR">Near search</item>
  <item name="IDS_FIXCMDA_NEXT">Next to it</item>
  <item name="IDS_FIXCMDA_BESIDE">Beside connect</item>
  <item name="IDS_PAGE_TITLE">Fixture page</item>
</language>
)";
// The second fixture's: one entry of its own, one that the first one has
// and one that the main frame has.
const char kMenuB[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<dvktdoc>
  <menu name="IDS_MENU_TOOLS" parent="null">
    <item type="ITEM" id="IDS_FIXCMDA_TOOL">Tool</item>
    <item type="ITEM" id="IDS_MENU_QUIT">Quit</item>
    <item type="ITEM" id="IDS_FIXCMDB_OWN">Own</item>
  </menu>
</dvktdoc>
)";
// A toolbar file with one button at the end and, optionally, one after
// another button (the main frame's connect button unless named); the images
// are in the plug-in's folder.
QByteArray toolbarFile(const char* resource, const char* beside = nullptr, const char* after = "IDS_MENU_CONNECT")
{
    QByteArray items = QByteArray("    <item id=\"1\" resource=\"") + resource
        + "\" enabled=\"images/on.png\" disabled=\"images/off.png\"/>\n";
    if (beside)
        items += QByteArray("    <item id=\"2\" resource=\"") + beside
            + "\" enabled=\"images/on.png\" disabled=\"images/off.png\" after=\"" + after + "\"/>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ToolBars>\n  <ToolBar count=\"" + QByteArray::number(beside ? 2 : 1)
        + "\">\n" + items + "  </ToolBar>\n</ToolBars>\n";
}

// The images of a plug-in's button: left and right halves of different
// colours (so that a mirrored one differs), the disabled one grey.
QImage buttonImage(bool enabled)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(enabled ? Qt::red : Qt::gray);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = image.width() / 2; x < image.width(); ++x)
            image.setPixel(x, y, enabled ? qRgb(0, 0, 255) : qRgb(40, 40, 40));
    }
    return image;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage shown(const QToolButton* button, QIcon::Mode mode)
{
    return button->icon().pixmap(button->iconSize(), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

const char kLangB[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<language>
  <item name="IDS_FIXCMDB_OWN">Second fixture</item>
  <item name="IDS_FIXCMDB_BUTTON">Second fixture's button</item>
</language>
)";

QString appFile(const QString& relative)
{
    return CommonUtils::GetPluginLibraryPath() + QLatin1Char('/') + relative;
}

bool writeAppFile(const QString& relative, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(appFile(relative)).absolutePath());
    QFile file(appFile(relative));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A fixture plug-in's library and the files of its folder in the
// application folder while this lives.
class InstalledPlugin {
public:
    InstalledPlugin(const QString& name, const QByteArray& menu, const QByteArray& toolbar, const QByteArray& lang)
        : m_name(name)
    {
        m_ok = QFile::copy(QStringLiteral(CANOPY_TEST_DIR "/") + name + ".so", appFile(name + ".so"))
            && writeAppFile(folder() + "Menu.xml", menu) && writeAppFile(folder() + "ToolBar.xml", toolbar)
            && writeAppFile(folder() + "images/on.png", png(buttonImage(true)))
            && writeAppFile(folder() + "images/off.png", png(buttonImage(false)))
            && writeAppFile(folder() + name + "_en-us.lang", lang);
    }
    ~InstalledPlugin()
    {
        QFile::remove(appFile(m_name + ".so"));
        QDir(appFile(folder())).removeRecursively();
    }
    bool installed() const { return m_ok; }
    // A language file besides the English one.
    bool addLanguage(const QString& lang, const QByteArray& content)
    {
        return writeAppFile(folder() + m_name + '_' + lang + ".lang", content);
    }
    // Its record, active and loaded at start, for a drop-in.
    QString record() const { return ContainerFiles::plugin(m_name, clsid(), m_name, 0, true, true); }
    QString clsid() const { return "FIXTURE-" + m_name; }

private:
    QString folder() const { return "plugins/" + m_name + '/'; }
    QString m_name;
    bool m_ok = false;
};

// A drop-in registering the plug-ins for every device, except where
// `rules` removes them, while this lives.
class DropIn {
public:
    DropIn(const QList<const InstalledPlugin*>& plugins, const QString& rules = QString())
    {
        QString records;
        QString common;
        for (const InstalledPlugin* plugin : plugins) {
            records += plugin->record();
            common += "<item clsid=\"" + plugin->clsid() + "\"/>";
        }
        m_ok = writeAppFile(kFile, ContainerFiles::dropIn(records, "<common>" + common + "</common>" + rules));
    }
    ~DropIn() { QFile::remove(appFile(kFile)); }
    bool installed() const { return m_ok; }

private:
    static constexpr const char* kFile = "config/plugins.d/Contributions.xml";
    bool m_ok = false;
};

// The main frame's menu file with an extra line before the end of the demo
// operator's section, put back when this ends.
class CustomizedMainMenu {
public:
    explicit CustomizedMainMenu(const QByteArray& line)
    {
        QFile file(appFile(kFile));
        if (!file.open(QIODevice::ReadOnly))
            return;
        m_original = file.readAll();
        file.close();
        QByteArray changed = m_original;
        const int section = changed.indexOf("<customize name=\"canopy-demo\">");
        const int end = changed.indexOf("</customize>", section);
        m_ok = section >= 0 && end > section && writeAppFile(kFile, changed.insert(end, line));
    }
    ~CustomizedMainMenu()
    {
        if (!m_original.isEmpty())
            writeAppFile(kFile, m_original);
    }
    bool changed() const { return m_ok; }

private:
    static constexpr const char* kFile = "plugins/CanopyPlugin/MainMenu.xml";
    QByteArray m_original;
    bool m_ok = false;
};

void reportDevice(const char* model)
{
    const char* models[] = {model};
    DVKT_Control_SetDevices(models, 1);
    DVKT_Control_RaiseEvent(DVKT_SOURCE_DEV_MGR, DVKT_EVENT_DEV_CHANGED);
}

QAction* entry(const QMenu* menu, const QString& id)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == id)
            return action;
        if (QAction* inner = entry(action->menu(), id))
            return inner;
    }
    return nullptr;
}

int countOf(const QMenu* menu, const QString& id)
{
    int n = 0;
    for (const QAction* action : menu->actions())
        n += action->objectName() == id ? 1 : 0;
    return n;
}

QString commandLine(const char* plugin, const char* call)
{
    return QStringLiteral("%1:%2").arg(QLatin1String(plugin), QLatin1String(call));
}
}

class TestContributions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entriesShowWithThePluginsTexts();
    void triggeringAnEntryRunsItsPlugin_data();
    void triggeringAnEntryRunsItsPlugin();
    void searchFindsAContributedCommand();
    void toolbarButtonFollowsTheMainFramesOwn();
    void languageDirectionMirrorsTheButton();
    void entriesFollowTheOwnersState();
    void checkedStateShowsOnEntriesAndButtons();
    void pageTitlesFollowTheLanguage();
    void aBuildReadsEachLanguageFileOnce();
    void editedMenuFileShowsAtTheNextBuild();
    void editedLanguageFileShowsAtTheNextBuild();
    void unchangedMenusStayAtTheNextBuild();
    void deviceRulesDecideAtTheRebuild_data();
    void deviceRulesDecideAtTheRebuild();
    void operatorCustomizationRemovesAnEntry();
    void clashingIdsAreRefused();
    void buttonFollowsALaterPluginsButton();
    void throwingCommandIsCaught();
    void pagesThroughTheViewMenuAndTheSelector();
    void chosenPageShowsAgainAtTheNextStart();
    void commandOfAnUnloadedPluginDoesNothing();

private:
    void start();
    QMenu* menu(const QString& name) const;
    QStringList calls() const;

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Startup> m_startup;
    QMainWindow* m_window = nullptr;
    std::unique_ptr<InstalledPlugin> m_a;
};

void TestContributions::init()
{
    m_env.reset(new TestEnv);
    m_a.reset(
        new InstalledPlugin("FixCmdA", kMenuA, toolbarFile("IDS_FIXCMDA_BUTTON", "IDS_FIXCMDA_BESIDE"), kLangA));
    QVERIFY(m_a->installed());
}

void TestContributions::cleanup()
{
    DemoWindow::stop(m_window, m_startup);
    m_a.reset();
    m_env.reset();
}

void TestContributions::start()
{
    m_env->writeFile(QStringLiteral("devices.conf"), kDemoDevices);
    m_window = DemoWindow::start(m_startup, kWaitMs);
}

QMenu* TestContributions::menu(const QString& name) const
{
    if (name == QLatin1String("TrayMenu"))
        return m_window->findChild<QMenu*>(name);
    for (QAction* action : m_window->menuBar()->actions()) {
        if (action->menu() && action->menu()->objectName() == name)
            return action->menu();
    }
    return nullptr;
}

QStringList TestContributions::calls() const
{
    QFile file(m_env->userData() + QStringLiteral("command_calls.log"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Under Tools after the main frame's entries, a menu of its own before
// Help, and in the tray menu; texts and shortcuts from its language file.
void TestContributions::entriesShowWithThePluginsTexts()
{
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    QStringList titles;
    for (const QAction* action : m_window->menuBar()->actions())
        titles << action->text();
    // The View menu, for the plug-in's page, stays next to Help.
    QCOMPARE(titles, QStringList({"&File", "&Connection", "&Tools", "Fi&xture", "&View", "&Help"}));
    QMenu* tools = menu("IDS_MENU_TOOLS");
    QVERIFY(tools);
    QStringList ids;
    for (const QAction* action : tools->actions())
        ids << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    // Entries named to follow another go there, in their file's order.
    QCOMPARE(ids, QStringList({"IDS_MENU_SEARCH", "IDS_FIXCMDA_NEAR", "IDS_FIXCMDA_NEXT", "-", "IDS_MENU_LANGUAGE",
                               "IDS_MENU_STYLE", "IDS_FIXCMDA_TOOL"}));
    QCOMPARE(tools->actions().last()->text(), QStringLiteral("Fixture &tool"));
    QAction* run = entry(menu("IDS_FIXCMDA_MENU"), "IDS_FIXCMDA_RUN");
    QVERIFY(run);
    QCOMPARE(run->text(), QStringLiteral("Run the fixture"));
    QCOMPARE(run->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    QCOMPARE(menu("IDS_FIXCMDA_MENU")->actions().size(), 3);
    QVERIFY(menu("IDS_FIXCMDA_MENU")->actions().at(1)->isSeparator());
    QAction* tray = entry(menu("TrayMenu"), "IDS_FIXCMDA_TRAY");
    QVERIFY(tray);
    QCOMPARE(tray->text(), QStringLiteral("Fixture in the tray"));
}

void TestContributions::triggeringAnEntryRunsItsPlugin_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("id");
    QTest::newRow("under Tools") << "IDS_MENU_TOOLS" << "IDS_FIXCMDA_TOOL";
    QTest::newRow("its own menu") << "IDS_FIXCMDA_MENU" << "IDS_FIXCMDA_RUN";
    QTest::newRow("the tray menu") << "TrayMenu" << "IDS_FIXCMDA_TRAY";
}

void TestContributions::triggeringAnEntryRunsItsPlugin()
{
    QFETCH(QString, menu);
    QFETCH(QString, id);
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    QAction* action = entry(this->menu(menu), id);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(calls().filter(":Run="), QStringList({"FixCmdA:Run=" + id}));
    // The main frame's own commands still go to the main frame.
    entry(this->menu("IDS_MENU_CONNECTION"), "IDS_MENU_CONNECT")->trigger();
    QVERIFY(DemoWindow::status(m_window, "StatusConnection").startsWith(QStringLiteral("Connected (simulated) ")));
    QCOMPARE(calls().filter(":Run=").size(), 1);
}

void TestContributions::searchFindsAContributedCommand()
{
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
    auto* edit = m_window->findChild<SearchLineEdit*>();
    QVERIFY(edit);
    QVERIFY(QTest::qWaitFor([edit] { return edit->isVisible() && edit->hasFocus(); }, kWaitMs));
    QTest::keyClicks(edit, QStringLiteral("run the fix"));
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Found: Run the fixture (Enter runs it)"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(calls().filter(":Run="), QStringList({commandLine("FixCmdA", "Run=IDS_FIXCMDA_RUN")}));
}

// After the main frame's buttons, with the plug-in's images and tooltip;
// a click runs its command; the owner's state disables it with its
// disabled image.
void TestContributions::toolbarButtonFollowsTheMainFramesOwn()
{
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    QToolButton* button = DemoWindow::button(m_window, "IDS_FIXCMDA_BUTTON");
    QToolButton* search = DemoWindow::button(m_window, "IDS_MENU_SEARCH");
    QVERIFY(button && search);
    QTRY_VERIFY_WITH_TIMEOUT(button->isVisible(), kWaitMs);
    QVERIFY(button->x() > search->x());
    // The one named to follow the connect button comes right after it.
    QToolButton* beside = DemoWindow::button(m_window, "IDS_FIXCMDA_BESIDE");
    QToolButton* connect = DemoWindow::button(m_window, "IDS_MENU_CONNECT");
    QToolButton* sms = DemoWindow::button(m_window, "IDS_TOOL_SMS");
    QVERIFY(beside && connect && sms);
    QVERIFY(connect->x() < beside->x() && beside->x() < sms->x());
    QCOMPARE(beside->toolTip(), QStringLiteral("Beside connect"));
    QCOMPARE(button->toolTip(), QStringLiteral("Fixture button"));
    QCOMPARE(shown(button, QIcon::Normal), buttonImage(true));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(calls().filter(":Run="), QStringList({"FixCmdA:Run=IDS_FIXCMDA_BUTTON"}));

    CommonUtils::SetSettings(QStringLiteral("FixCmdA"), QStringLiteral("disabled"),
                             QStringLiteral("IDS_FIXCMDA_BUTTON"));
    entry(menu("IDS_MENU_CONNECTION"), "IDS_MENU_CONNECT")->trigger();
    QVERIFY(!button->isEnabled());
    QCOMPARE(shown(button, QIcon::Disabled), buttonImage(false));
}

// A right-to-left language turns the plug-in's image around as the main
// frame's own.
void TestContributions::languageDirectionMirrorsTheButton()
{
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    entry(menu("IDS_MENU_TOOLS"), "IDS_MENU_LANG_AR")->trigger();
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    QToolButton* button = DemoWindow::button(m_window, "IDS_FIXCMDA_BUTTON");
    QVERIFY(button);
    QCOMPARE(shown(button, QIcon::Normal), buttonImage(true).mirrored(true, false));
    entry(menu("IDS_MENU_TOOLS"), "IDS_MENU_LANG_EN")->trigger();
    QCOMPARE(shown(button, QIcon::Normal), buttonImage(true));
}

// The owner's state is asked before a menu shows and when the connection
// changes.
void TestContributions::entriesFollowTheOwnersState()
{
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    QMenu* own = menu("IDS_FIXCMDA_MENU");
    QAction* run = entry(own, "IDS_FIXCMDA_RUN");
    QAction* tool = entry(menu("IDS_MENU_TOOLS"), "IDS_FIXCMDA_TOOL");
    QVERIFY(run && tool);
    QVERIFY(run->isEnabled() && tool->isVisible());

    CommonUtils::SetSettings(QStringLiteral("FixCmdA"), QStringLiteral("disabled"), QStringLiteral("IDS_FIXCMDA_RUN"));
    CommonUtils::SetSettings(QStringLiteral("FixCmdA"), QStringLiteral("hidden"), QStringLiteral("IDS_FIXCMDA_TOOL"));
    emit own->aboutToShow();
    QVERIFY(!run->isEnabled());
    QVERIFY(!tool->isVisible());

    CommonUtils::SetSettings(QStringLiteral("FixCmdA"), QStringLiteral("disabled"), QString());
    entry(menu("IDS_MENU_CONNECTION"), "IDS_MENU_CONNECT")->trigger();
    QVERIFY(run->isEnabled());
    QVERIFY(!tool->isVisible());
}

// Each command's checked state, as its owner tells it, shows on its entry
// and its buttons before a menu shows, and again right after the command
// ran: a click toggles a checkable entry or button by itself.
void TestContributions::checkedStateShowsOnEntriesAndButtons()
{
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    QMenu* own = menu("IDS_FIXCMDA_MENU");
    QAction* run = entry(own, "IDS_FIXCMDA_RUN");
    QToolButton* button = DemoWindow::button(m_window, "IDS_FIXCMDA_BUTTON");
    QToolButton* beside = DemoWindow::button(m_window, "IDS_FIXCMDA_BESIDE");
    QVERIFY(run && button && beside);
    QVERIFY(!run->isChecked() && !button->isChecked() && !beside->isChecked());
    const auto setChecked = [](const char* ids) {
        CommonUtils::SetSettings(QStringLiteral("FixCmdA"), QStringLiteral("checked"), QLatin1String(ids));
    };
    struct Step {
        const char* checked;
        bool run, button, beside;
    };
    const Step steps[] = {
        {"IDS_FIXCMDA_RUN,IDS_FIXCMDA_BUTTON,IDS_FIXCMDA_BESIDE", true, true, true},
        {"IDS_FIXCMDA_RUN", true, false, false},
        {"IDS_FIXCMDA_BESIDE", false, false, true},
        {"", false, false, false},
    };
    for (const Step& step : steps) {
        setChecked(step.checked);
        emit own->aboutToShow();
        QVERIFY2(run->isChecked() == step.run, step.checked);
        QVERIFY2(button->isChecked() == step.button, step.checked);
        QVERIFY2(beside->isChecked() == step.beside, step.checked);
    }
    QVERIFY(run->isCheckable() && button->isCheckable());

    // The owner keeps them unchecked.
    QTRY_VERIFY_WITH_TIMEOUT(button->isVisible(), kWaitMs);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(calls().filter(":Run="), QStringList({"FixCmdA:Run=IDS_FIXCMDA_BUTTON"}));
    QVERIFY(!button->isChecked());
    run->trigger();
    QVERIFY(!run->isChecked());
    // The owner keeps this one checked.
    setChecked("IDS_FIXCMDA_BESIDE");
    emit own->aboutToShow();
    QVERIFY(beside->isChecked());
    QTest::mouseClick(beside, Qt::LeftButton);
    QVERIFY(beside->isChecked());
}

// The View menu and the page selector name the pages in the language
// switched to, the plug-in's page by the plug-in's own texts.
void TestContributions::pageTitlesFollowTheLanguage()
{
    const QByteArray lang = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n"
                            "  <item name=\"IDS_PAGE_TITLE\">%1</item>\n</language>\n";
    QVERIFY(m_a->addLanguage("de-de", QString::fromUtf8(lang).arg(QStringLiteral("Testseite")).toUtf8()));
    QVERIFY(m_a->addLanguage("ar-sa", QString::fromUtf8(lang).arg(QStringLiteral("صفحة الاختبار")).toUtf8()));
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    QMenu* view = menu("IDS_MENU_VIEW");
    auto* selector = m_window->findChild<QComboBox*>(QStringLiteral("PageSelector"));
    QVERIFY(view && selector);
    struct Step {
        const char* command;
        const char* lang;
        const char* page;
    };
    const Step steps[] = {
        {"IDS_MENU_LANG_DE", "de-de", "Testseite"},
        {"IDS_MENU_LANG_AR", "ar-sa", "صفحة الاختبار"},
        {"IDS_MENU_LANG_EN", "en-us", "Fixture page"},
    };
    for (const Step& step : steps) {
        entry(menu("IDS_MENU_TOOLS"), step.command)->trigger();
        const QString lang = QLatin1String(step.lang);
        // The installation's messages and balance pages (main registry) come
        // before the fixture's, its traffic page (a drop-in) after it.
        const QStringList titles = {InstalledTexts::langText("CanopyPlugin", lang, "IDS_CANOPY_PAGE_SUBSCRIPTION"),
                                    InstalledTexts::langText("Messages", lang, "IDS_PAGE_TITLE"),
                                    InstalledTexts::langText("Ussd", lang, "IDS_PAGE_TITLE"),
                                    QString::fromUtf8(step.page),
                                    InstalledTexts::langText("Traffic", lang, "IDS_PAGE_TITLE")};
        QVERIFY2(!titles.first().isEmpty(), step.lang);
        QStringList entries;
        for (const QAction* action : view->actions())
            entries << action->text();
        QCOMPARE(entries, titles);
        QStringList items;
        for (int i = 0; i < selector->count(); ++i)
            items << selector->itemText(i);
        QCOMPARE(items, titles);
        QCOMPARE(view->title(), InstalledTexts::langText("CanopyPlugin", lang, "IDS_MENU_VIEW"));
        QCOMPARE(selector->accessibleName(), InstalledTexts::langText("CanopyPlugin", lang, "IDS_CANOPY_PAGES"));
    }
}

// The menus and the toolbar of one build take the plug-in's texts from one
// reading of its language file, and a later build reads it only when it
// changed: the start's builds read it once. The toolbar's file reader says
// when it starts, once for the main frame's file, once for the plug-in's
// and once for the installation's contacts plug-in's.
void TestContributions::aBuildReadsEachLanguageFileOnce()
{
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    LogCapture log;
    START();
    const int builds = log.matching(QStringLiteral("GetXmlData: Enter")).size() / 3;
    QVERIFY(builds > 1);
    const QStringList reads = log.matching(QStringLiteral("LoadLangFile: loading "))
                                  .filter(QStringLiteral("/plugins/FixCmdA/FixCmdA_en-us.lang"));
    QCOMPARE(reads.size(), 1);
}

// A language file edited since the last build is read again at the next.
void TestContributions::editedLanguageFileShowsAtTheNextBuild()
{
    CommonUtils::SetSettings(QStringLiteral("callui"), QStringLiteral("callvoice"), QStringLiteral("1"));
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    const QAction* tool = entry(menu("IDS_MENU_TOOLS"), "IDS_FIXCMDA_TOOL");
    QVERIFY(tool);
    const QString before = tool->text();
    QVERIFY2(before.contains(QLatin1String("Fixture")), qPrintable(before));
    const QByteArray edited = QByteArray(kLangA).replace("Fixture &amp;tool", "Mixture &amp;tool");
    QCOMPARE(edited.size(), int(qstrlen(kLangA)));
    QVERIFY(writeAppFile(QStringLiteral("plugins/FixCmdA/FixCmdA_en-us.lang"), edited));

    reportDevice("K5160");
    QTRY_VERIFY_WITH_TIMEOUT(!DemoWindow::button(m_window, "IDS_TOOL_CALL"), kWaitMs);
    tool = entry(menu("IDS_MENU_TOOLS"), "IDS_FIXCMDA_TOOL");
    QVERIFY(tool);
    QCOMPARE(tool->text(), QString(before).replace(QLatin1String("Fixture"), QLatin1String("Mixture")));
}

// A build whose menu files and customization are those of the last one
// keeps its menus (the toolbar is built again: the data-only modem drops
// the call plug-in); the View menu stays once, before Help.
void TestContributions::unchangedMenusStayAtTheNextBuild()
{
    CommonUtils::SetSettings(QStringLiteral("callui"), QStringLiteral("callvoice"), QStringLiteral("1"));
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    const QPointer<QMenu> tools = menu(QStringLiteral("IDS_MENU_TOOLS"));
    QVERIFY(tools);
    QVERIFY(DemoWindow::button(m_window, "IDS_TOOL_CALL"));
    auto menuNames = [this] {
        QStringList names;
        for (QAction* action : m_window->menuBar()->actions())
            names << (action->menu() ? action->menu()->objectName() : QString());
        return names;
    };
    const QStringList before = menuNames();
    QCOMPARE(before.count(QStringLiteral("IDS_MENU_VIEW")), 1);
    QCOMPARE(before.indexOf(QStringLiteral("IDS_MENU_VIEW")) + 1, before.indexOf(QStringLiteral("IDS_MENU_HELP")));

    reportDevice("K5160");
    QTRY_VERIFY_WITH_TIMEOUT(!DemoWindow::button(m_window, "IDS_TOOL_CALL"), kWaitMs);
    QVERIFY(tools);
    QCOMPARE(menu(QStringLiteral("IDS_MENU_TOOLS")), tools.data());
    QVERIFY(entry(tools, "IDS_FIXCMDA_TOOL"));
    QCOMPARE(menuNames(), before);
}

// The menu file as it stands at each build: one edited in place to the same
// size, with another id, shows its new entry after the next device change
// that rebuilds the bars (the data-only modem drops the call plug-in).
void TestContributions::editedMenuFileShowsAtTheNextBuild()
{
    CommonUtils::SetSettings(QStringLiteral("callui"), QStringLiteral("callvoice"), QStringLiteral("1"));
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    QVERIFY(entry(menu("IDS_MENU_TOOLS"), "IDS_FIXCMDA_TOOL"));
    const QByteArray edited = QByteArray(kMenuA).replace("IDS_FIXCMDA_TOOL", "IDS_FIXCMDA_LOOT");
    QCOMPARE(edited.size(), int(qstrlen(kMenuA)));
    QVERIFY(writeAppFile(QStringLiteral("plugins/FixCmdA/Menu.xml"), edited));

    reportDevice("K5160");
    QTRY_VERIFY_WITH_TIMEOUT(!DemoWindow::button(m_window, "IDS_TOOL_CALL"), kWaitMs);
    QVERIFY(entry(menu("IDS_MENU_TOOLS"), "IDS_FIXCMDA_LOOT"));
    QVERIFY(!entry(menu("IDS_MENU_TOOLS"), "IDS_FIXCMDA_TOOL"));
    QVERIFY(entry(menu("IDS_FIXCMDA_MENU"), "IDS_FIXCMDA_RUN"));
}

// A device change that rebuilds the bars (the data-only modem's rules drop
// the call plug-in) keeps the entries, unless its rules disable their
// plug-in.
void TestContributions::deviceRulesDecideAtTheRebuild_data()
{
    QTest::addColumn<QString>("disabledOn");
    QTest::addColumn<bool>("kept");
    QTest::newRow("rules that keep it") << "EC25" << true;
    QTest::newRow("rules that disable it") << "K5160" << false;
}

void TestContributions::deviceRulesDecideAtTheRebuild()
{
    QFETCH(QString, disabledOn);
    QFETCH(bool, kept);
    CommonUtils::SetSettings(QStringLiteral("callui"), QStringLiteral("callvoice"), QStringLiteral("1"));
    DropIn dropIn({m_a.get()}, QStringLiteral("<device name=\"%1\"><plugin><remove clsid=\"%2\"/></plugin></device>")
                                   .arg(disabledOn, m_a->clsid()));
    QVERIFY(dropIn.installed());
    START();
    QVERIFY(entry(menu("IDS_MENU_TOOLS"), "IDS_FIXCMDA_TOOL"));
    QVERIFY(DemoWindow::button(m_window, "IDS_FIXCMDA_BUTTON"));
    QVERIFY(DemoWindow::button(m_window, "IDS_TOOL_CALL"));

    reportDevice("K5160");
    QTRY_COMPARE_WITH_TIMEOUT(DemoWindow::status(m_window, "StatusDevice"), QStringLiteral("Modem: K5160"), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!DemoWindow::button(m_window, "IDS_TOOL_CALL"), kWaitMs);
    QCOMPARE(entry(menu("IDS_MENU_TOOLS"), "IDS_FIXCMDA_TOOL") != nullptr, kept);
    QCOMPARE(menu("IDS_FIXCMDA_MENU") != nullptr, kept);
    QCOMPARE(entry(menu("TrayMenu"), "IDS_FIXCMDA_TRAY") != nullptr, kept);
    QCOMPARE(DemoWindow::button(m_window, "IDS_FIXCMDA_BUTTON") != nullptr, kept);
}

// The operator's section of the main frame's menu file applies after the
// plug-ins' entries are in.
void TestContributions::operatorCustomizationRemovesAnEntry()
{
    CustomizedMainMenu customized(R"(<menu name="IDS_MENU_TOOLS" parent="null">
      <item type="ITEM" action="rem" id="IDS_FIXCMDA_TOOL"/></menu>
)");
    QVERIFY(customized.changed());
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    QMenu* tools = menu("IDS_MENU_TOOLS");
    QVERIFY(tools);
    QVERIFY(!entry(tools, "IDS_FIXCMDA_TOOL"));
    QVERIFY(entry(tools, "IDS_MENU_SEARCH"));
    QVERIFY(entry(menu("IDS_FIXCMDA_MENU"), "IDS_FIXCMDA_RUN"));
}

// The second plug-in's entries whose ids the first one or the main frame
// have are left out, with a warning naming both files; its own one is in.
void TestContributions::clashingIdsAreRefused()
{
    InstalledPlugin b("FixCmdB", kMenuB, toolbarFile("IDS_MENU_CONNECT"), kLangB);
    QVERIFY(b.installed());
    DropIn dropIn({m_a.get(), &b});
    QVERIFY(dropIn.installed());
    LogCapture log;
    START();
    QMenu* tools = menu("IDS_MENU_TOOLS");
    QVERIFY(tools);
    QCOMPARE(countOf(tools, "IDS_FIXCMDA_TOOL"), 1);
    QCOMPARE(countOf(tools, "IDS_MENU_QUIT"), 0);
    QCOMPARE(entry(tools, "IDS_FIXCMDB_OWN")->text(), QStringLiteral("Second fixture"));
    const QString prefix = QStringLiteral("src/plugins/CanopyPlugin/IdClaims: claim: ");
    QVERIFY(log.has(QtWarningMsg, prefix + "IDS_FIXCMDA_TOOL of plugins/FixCmdB/Menu.xml is taken by "
                                           "plugins/FixCmdA/Menu.xml: left out"));
    QVERIFY(log.has(QtWarningMsg, prefix + "IDS_MENU_QUIT of plugins/FixCmdB/Menu.xml is taken by "
                                           "plugins/CanopyPlugin/MainMenu.xml: left out"));
    QVERIFY(log.has(QtWarningMsg, prefix + "IDS_MENU_CONNECT of plugins/FixCmdB/ToolBar.xml is taken by "
                                           "plugins/CanopyPlugin/ToolBar.xml: left out"));
    // One connect button, the main frame's.
    auto* buttons = m_window->findChild<QWidget*>(QStringLiteral("ToolBar_CanopyPlugin"));
    QVERIFY(buttons);
    QCOMPARE(buttons->findChildren<QToolButton*>(QStringLiteral("IDS_MENU_CONNECT")).size(), 1);
    QCOMPARE(DemoWindow::button(m_window, "IDS_MENU_CONNECT")->toolTip(), QStringLiteral("Connect (Ctrl+K)"));

    entry(tools, "IDS_FIXCMDA_TOOL")->trigger();
    entry(tools, "IDS_FIXCMDB_OWN")->trigger();
    QCOMPARE(calls().filter(":Run="),
             QStringList({"FixCmdA:Run=IDS_FIXCMDA_TOOL", "FixCmdB:Run=IDS_FIXCMDB_OWN"}));
}

// A button named to follow a button of a plug-in further down the registry
// stands right after that one, whatever the order of the records.
void TestContributions::buttonFollowsALaterPluginsButton()
{
    // Two that follow the first plug-in's button, which keep their order.
    QByteArray toolbar = toolbarFile("IDS_FIXCMDB_TOOL", "IDS_FIXCMDB_NEXT", "IDS_FIXCMDA_BUTTON");
    toolbar.replace("count=\"2\"", "count=\"3\"")
        .replace("  </ToolBar>", "    <item id=\"3\" resource=\"IDS_FIXCMDB_THIRD\" enabled=\"images/on.png\" "
                                 "disabled=\"images/off.png\" after=\"IDS_FIXCMDA_BUTTON\"/>\n  </ToolBar>");
    InstalledPlugin b("FixCmdB", kMenuB, toolbar, kLangB);
    QVERIFY(b.installed());
    DropIn dropIn({&b, m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    auto* bar = m_window->findChild<QWidget*>(QStringLiteral("ToolBar_CanopyPlugin"));
    QVERIFY(bar);
    QToolButton* own = DemoWindow::button(m_window, "IDS_FIXCMDB_TOOL");
    QVERIFY(own);
    QTRY_VERIFY_WITH_TIMEOUT(own->isVisible(), kWaitMs);
    QList<QToolButton*> buttons = bar->findChildren<QToolButton*>();
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(), [](QToolButton* b) { return !b->isVisible(); }),
                  buttons.end());
    std::sort(buttons.begin(), buttons.end(), [](QToolButton* l, QToolButton* r) { return l->x() < r->x(); });
    QStringList order;
    for (QToolButton* button : qAsConst(buttons))
        order << button->objectName();
    const int target = order.indexOf(QStringLiteral("IDS_FIXCMDA_BUTTON"));
    QVERIFY2(target >= 0 && order.value(target + 1) == QLatin1String("IDS_FIXCMDB_NEXT")
                 && order.value(target + 2) == QLatin1String("IDS_FIXCMDB_THIRD"),
             qPrintable(order.join(' ')));
    // The first plug-in's own button still ends the bar after the second's.
    QVERIFY(order.indexOf(QStringLiteral("IDS_FIXCMDB_TOOL")) < target);
}

void TestContributions::throwingCommandIsCaught()
{
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    LogCapture log;
    entry(menu("IDS_FIXCMDA_MENU"), "IDS_FIXCMDA_THROW")->trigger();
    QVERIFY(log.has(QtWarningMsg, "src/plugins/CanopyPlugin/CommandTable: run: IDS_FIXCMDA_THROW of FixCmdA failed: "
                                  "the fixture's command fails"));
    // The host goes on: the window and the plug-in's other commands work.
    QVERIFY(m_window->isVisible());
    entry(menu("IDS_FIXCMDA_MENU"), "IDS_FIXCMDA_RUN")->trigger();
    QCOMPARE(calls().filter(":Run="),
             QStringList({"FixCmdA:Run=IDS_FIXCMDA_THROW", "FixCmdA:Run=IDS_FIXCMDA_RUN"}));
}

// The subscription panel and the plug-in's page, one at a time: chosen from
// the View menu or the page selector (from the keyboard), embedded with
// ShowWindow, hidden with Hide and sized with FitSize.
void TestContributions::pagesThroughTheViewMenuAndTheSelector()
{
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    QMenu* view = menu("IDS_MENU_VIEW");
    QVERIFY(view);
    QStringList entries;
    for (const QAction* action : view->actions())
        entries << action->text();
    QCOMPARE(entries, QStringList({"Subscription type", "Messages", "Balance", "Fixture page", "Traffic"}));
    auto* selector = m_window->findChild<QComboBox*>(QStringLiteral("PageSelector"));
    QVERIFY(selector);
    QVERIFY(selector->isVisible());
    QCOMPARE(selector->accessibleName(), QStringLiteral("Pages"));
    QVERIFY(selector->focusPolicy() & Qt::TabFocus);
    QCOMPARE(selector->currentText(), QStringLiteral("Subscription type"));
    auto* ok = m_window->findChild<QPushButton*>(QStringLiteral("SelectionUIService_UserOKBtn"));
    QVERIFY(ok && ok->isVisible());

    view->actions().at(3)->trigger();
    auto* area = m_window->findChild<QWidget*>(QStringLiteral("PageArea"));
    auto* page = area->findChild<QLabel*>(QStringLiteral("Page_FixCmdA"));
    QVERIFY(page);
    QVERIFY(page->isVisible());
    QVERIFY(!ok->isVisible());
    QCOMPARE(page->size(), area->size());
    QCOMPARE(selector->currentText(), QStringLiteral("Fixture page"));
    QVERIFY(view->actions().at(3)->isChecked());

    m_window->resize(m_window->width() + 60, m_window->height() + 40);
    QTRY_COMPARE_WITH_TIMEOUT(page->size(), area->size(), kWaitMs);
    QVERIFY(calls().contains("FixCmdA:FitSize"));

    selector->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(selector, Qt::Key_Up);
    QCOMPARE(selector->currentText(), QStringLiteral("Subscription type"));
    QVERIFY(!page->isVisible());
    QVERIFY(ok->isVisible());
    QCOMPARE(calls().filter(QRegularExpression("FixCmdA:(ShowWindow|Hide)")),
             QStringList({"FixCmdA:ShowWindow", "FixCmdA:Hide"}));
}

void TestContributions::chosenPageShowsAgainAtTheNextStart()
{
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    QMenu* view = menu("IDS_MENU_VIEW");
    QVERIFY(view);
    view->actions().at(3)->trigger();
    DemoWindow::stop(m_window, m_startup);

    START();
    auto* page = m_window->findChild<QLabel*>(QStringLiteral("Page_FixCmdA"));
    QVERIFY(page);
    QVERIFY(page->isVisible());
    QCOMPARE(m_window->findChild<QComboBox*>(QStringLiteral("PageSelector"))->currentText(),
             QStringLiteral("Fixture page"));
    // The subscription panel is not shown meanwhile.
    auto* ok = m_window->findChild<QPushButton*>(QStringLiteral("SelectionUIService_UserOKBtn"));
    QVERIFY(!ok || !ok->isVisible());
}

void TestContributions::commandOfAnUnloadedPluginDoesNothing()
{
    DropIn dropIn({m_a.get()});
    QVERIFY(dropIn.installed());
    START();
    QAction* run = entry(menu("IDS_FIXCMDA_MENU"), "IDS_FIXCMDA_RUN");
    QVERIFY(run);
    QVERIFY(Startup::GetPluginContainer()->UnloadPlugin(m_a->clsid()));
    LogCapture log;
    run->trigger();
    QCOMPARE(log.lines(QtWarningMsg).filter("IDS_FIXCMDA_RUN").size(), 1);
    QVERIFY(log.has(QtWarningMsg, "src/plugins/CanopyPlugin/CommandTable: run: IDS_FIXCMDA_RUN of FixCmdA not run: "
                                  "the plug-in is not loaded"));
    QVERIFY(calls().filter(":Run=").isEmpty());
}

QTEST_MAIN(TestContributions)
#include "tst_contributions.moc"
