// Building QMenus from menu definition files: actions in file order with
// their captions, separators (and the one after the search entry), submenus
// of popups, the reported actions and who owns what.
#include "CommonUtils.h"
#include "LogCapture.h"
#include "MenuFiles.h"
#include "QBuildMenu.h"
#include "TestEnv.h"
#include "sdk_control.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QtTest>
#include <memory>

namespace {
// The builder's lines carry the parser's source name.
const char kSrc[] = "src/core/PopupMenu/MenuParse";

// The nested File menu stands last in Main because the parser drops entries written after a nested
// end tag. Recent is written inside File but ends up at the top level, after Quit, and the
// expected strings of several tests depend on that.
const char kMainMenu[] = R"(
  <menu name="Main" parent="null">
    <item type="ITEM" id="IDS_OPEN">&amp;Open</item>
    <item type="SEPERATOR"/>
    <item type="POPUP" id="IDS_FILE">File</item>
    <item type="ITEM" id="IDS_QUIT">Quit</item>
    <menu name="File" parent="File">
      <item type="ITEM" id="IDS_NEW">New</item>
      <item type="SEPERATOR"/>
      <item type="POPUP" id="IDS_RECENT">Recent</item>
      <item type="ITEM" id="IDS_CLOSE">Close</item>
    </menu>
  </menu>
  <menu name="Tray" parent="null">
    <item type="ITEM" id="IDS_SHOW">Show</item>
  </menu>
)";

// A popup carries an empty parent, so its text ends in a bare "@", as in "File#IDS_FILE@", while a
// top-level item ends in "@null". A missing action gives a placeholder text instead of being
// dereferenced.
QString describe(const QList<MENU::QActionInfo>& actions)
{
    QStringList out;
    for (const MENU::QActionInfo& info : actions)
        out << (info.m_pAction ? info.m_pAction->text() : QStringLiteral("<null>")) + QLatin1Char('#') +
                   info.m_strMenuTextID + QLatin1Char('@') + info.m_strPopupParent;
    return out.join(QLatin1String(", "));
}

// Every action of the menu and its submenus that is not a separator.
QList<QAction*> itemActions(const QMenu* menu)
{
    // Goes depth first: a popup's own action comes before the contents of its submenu, and those
    // before the next sibling. The builder reports its actions in the same order, so both lists
    // can be compared element by element.
    QList<QAction*> out;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        out << action;
        if (action->menu())
            out << itemActions(action->menu());
    }
    return out;
}

// Keeps the order and the pointers as they are, so a comparison with itemActions checks for the
// very same objects and not just for equal captions.
QList<QAction*> reported(const QList<MENU::QActionInfo>& actions)
{
    QList<QAction*> out;
    for (const MENU::QActionInfo& info : actions)
        out << info.m_pAction;
    return out;
}

// The caller owns the entry. A popup gets an empty parent and other types get "null", as the
// parser does for top-level entries.
MENU::MenuXmlInfo* newEntry(int type, const QString& name, const QString& id)
{
    MENU::MenuXmlInfo* entry = new MENU::MenuXmlInfo;
    entry->SetMenuType(type);
    entry->SetMenuName(name);
    entry->SetMenuTextID(id);
    entry->SetPopupParent(type == MENU::POPUP ? QString() : QStringLiteral("null"));
    return entry;
}

// A top-level menu made by hand, freed with its entries.
struct HandMenu {
    MENU::STMENUINFO info;
    QList<MENU::MenuXmlInfo*> entries;
    // The list pointer refers to the member beside it, so an instance must not be copied: the copy
    // would point at the first one's list and delete the same entries again.
    HandMenu() { info.m_pMenuXmlInfoList = &entries; }
    // qDeleteAll accepts null pointers, which matters because popupWithoutListEndsBuilding puts
    // one among the entries.
    ~HandMenu() { qDeleteAll(entries); }
};
}

// Qt Test runs init and cleanup around each test function and each data row, so no row sees the
// widgets or settings of the one before.
class TestBuildMenu : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env.reset(new TestEnv);
        m_window.reset(new QWidget);
        CommonUtils::SetSMSSeperatorConfigValue(true);
    }

    void cleanup()
    {
        // cleanup runs after a failed check too, so the "off" rows of searchSeparator cannot leave
        // the setting changed for later tests.
        CommonUtils::SetSMSSeperatorConfigValue(true);
        // The window goes first, in the reverse order of init. It takes the menus and actions
        // parented to it along, so the tests need not delete them.
        m_window.reset();
        m_env.reset();
    }

    void buildsMenu()
    {
        MenuFiles files;
        files.write(MenuFiles::document(kMainMenu));
        MENU::QBuildMenu builder(MenuFiles::kFolder, MenuFiles::kFile);
        QList<MENU::QActionInfo> actions;
        QMenu* menu = builder.CreateMenuBar("Main", m_window.get(), &actions);
        QVERIFY(menu);
        QCOMPARE(menu->parent(), m_window.get());

        // A popup always joins the top-level menu, wherever it is written.
        QCOMPARE(MenuFiles::menu(menu), QString("&Open, -, File{New, -, Close}, Quit, Recent{}"));
        // Shows the order of the report: File, then its items New and Close, then Quit, and Recent
        // last because it joined the top level at the end. Separators are not reported.
        QCOMPARE(describe(actions),
                 QString("&Open#IDS_OPEN@null, File#IDS_FILE@, New#IDS_NEW@File, Close#IDS_CLOSE@File, "
                         "Quit#IDS_QUIT@null, Recent#IDS_RECENT@"));
        QCOMPARE(reported(actions), itemActions(menu));
        // The actions belong to the window passed in, not to the menu that shows them, so they
        // outlive a menu that is deleted on its own.
        for (const MENU::QActionInfo& info : actions)
            QCOMPARE(info.m_pAction->parent(), m_window.get());

        // Another top-level menu of the same file; the list grows.
        QMenu* tray = builder.CreateMenuBar("Tray", m_window.get(), &actions);
        QCOMPARE(MenuFiles::menu(tray), QString("Show"));
        // Main reported six actions and Tray adds one. The call appends to the caller's list and
        // does not clear it first.
        QCOMPARE(actions.size(), 7);
        QCOMPARE(actions.last().m_pAction, tray->actions().first());
    }

    void eachCallBuildsNewWidgets()
    {
        MenuFiles files;
        files.write(MenuFiles::document(kMainMenu));
        MENU::QBuildMenu builder(MenuFiles::kFolder, MenuFiles::kFile);
        QList<MENU::QActionInfo> first;
        QList<MENU::QActionInfo> second;
        QMenu* one = builder.CreateMenuBar("Main", m_window.get(), &first);
        QMenu* two = builder.CreateMenuBar("Main", m_window.get(), &second);
        QVERIFY(one && two && one != two);
        QCOMPARE(MenuFiles::menu(two), MenuFiles::menu(one));
        QCOMPARE(reported(second), itemActions(two));
        // Comparing pointers proves that the second build shares no action with the first,
        // although both menus read the same.
        for (QAction* action : reported(first))
            QVERIFY(!reported(second).contains(action));
    }

    // Deleting a built menu frees its submenus too.
    void submenuGoesWithItsMenu()
    {
        MenuFiles files;
        files.write(MenuFiles::document(kMainMenu));
        MENU::QBuildMenu builder(MenuFiles::kFolder, MenuFiles::kFile);
        QList<MENU::QActionInfo> actions;
        QMenu* menu = builder.CreateMenuBar("Main", m_window.get(), &actions);
        QVERIFY(menu);
        // Index 1 is File: Open is 0, and the separator between them is not in the list. The
        // QPointer turns null when the submenu is destroyed, which is how the deletion is noticed.
        QPointer<QMenu> submenu = actions.at(1).m_pAction->menu();
        QVERIFY(submenu);
        delete menu;
        QVERIFY(submenu.isNull());
    }

    void searchSeparator_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<QString>("menu");

        const QString direct = R"(<menu name="Main" parent="null">
    <item type="ITEM" id="IDS_A">A</item>
    <item type="ITEM" id="IDS_MENU_SEARCH">Search</item>
    <item type="SEPERATOR"/>
    <item type="ITEM" id="IDS_B">B</item>
    <item type="SEPERATOR"/>
    <item type="ITEM" id="IDS_C">C</item>
  </menu>
)";
        QTest::newRow("after the search entry, setting on") << direct << true << "A, Search, -, B, -, C";
        // With the setting off only the separator that follows the search entry disappears. The
        // later one between B and C stays.
        QTest::newRow("after the search entry, setting off") << direct << false << "A, Search, B, -, C";

        // The search entry is looked at until the next separator.
        const QString later = R"(<menu name="Main" parent="null">
    <item type="SEPERATOR"/>
    <item type="ITEM" id="IDS_MENU_SEARCH">Search</item>
    <item type="ITEM" id="IDS_B">B</item>
    <item type="SEPERATOR"/>
    <item type="SEPERATOR"/>
  </menu>
)";
        QTest::newRow("an entry between, setting on") << later << true << "-, Search, B, -, -";
        // B stands between Search and the separator, yet that separator is still the one dropped.
        // The separator before Search and the second one after B are kept, which leaves one "-" at
        // each end.
        QTest::newRow("an entry between, setting off") << later << false << "-, Search, B, -";

        const QString popup = R"(<menu name="Main" parent="null">
    <item type="POPUP" id="IDS_P">P</item>
    <item type="SEPERATOR"/>
  </menu>
  <menu name="PContents" parent="P">
    <item type="ITEM" id="IDS_MENU_SEARCH">Search</item>
    <item type="SEPERATOR"/>
    <item type="ITEM" id="IDS_X">X</item>
  </menu>
)";
        // A search entry inside a popup has no effect, neither on the separator next to it in the
        // popup nor on the one after P in the top-level menu.
        QTest::newRow("inside a popup, setting off") << popup << false << "P{Search, -, X}, -";

        const QString searchPopup = R"(<menu name="Main" parent="null">
    <item type="POPUP" id="IDS_MENU_SEARCH">Search</item>
    <item type="SEPERATOR"/>
    <item type="ITEM" id="IDS_X">X</item>
  </menu>
)";
        // A popup with the search id counts as the search entry as well, so the separator after it
        // is left out.
        QTest::newRow("a search popup, setting off") << searchPopup << false << "Search{}, X";
    }

    void searchSeparator()
    {
        QFETCH(QString, body);
        QFETCH(bool, setting);
        QFETCH(QString, menu);
        MenuFiles files;
        files.write(MenuFiles::document(body));
        // Has to be set before the menu is built. init puts it back to true ahead of the next row.
        CommonUtils::SetSMSSeperatorConfigValue(setting);
        MENU::QBuildMenu builder(MenuFiles::kFolder, MenuFiles::kFile);
        QList<MENU::QActionInfo> actions;
        QCOMPARE(MenuFiles::menu(builder.CreateMenuBar("Main", m_window.get(), &actions)), menu);
    }

    void customizedMenu()
    {
        MenuFiles files;
        files.write(MenuFiles::document(QString(kMainMenu) + R"(
  <customize name="Telco">
    <menu name="Main" parent="File">
      <item type="ITEM" action="rem" id="IDS_NEW"/>
      <item type="ITEM" action="add" id="IDS_TOPUP">Top up</item>
    </menu>
  </customize>
)"));
        // Must come before the builder is made, because the parser takes over the operator's name
        // at its construction.
        DVKT_Control_SetCustomizeName("Telco");
        MENU::QBuildMenu builder(MenuFiles::kFolder, MenuFiles::kFile);
        QList<MENU::QActionInfo> actions;
        QMenu* menu = builder.CreateMenuBar("Main", m_window.get(), &actions);
        // Removing New leaves the separator as the first entry of File, and nothing tidies it
        // away. Top up is added at the end of the popup.
        QCOMPARE(MenuFiles::menu(menu), QString("&Open, -, File{-, Close, Top up}, Quit, Recent{}"));
        // The reported order is Open, File, Close, Top up, so the added item has index 3. Its
        // parent is the caption of the popup it was put into.
        QCOMPARE(describe(actions).split(", ").at(3), QString("Top up#IDS_TOPUP@File"));
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withParent");

        QTest::newRow("a name the file does not define") << MenuFiles::kFolder << MenuFiles::kFile << "Absent" << true;
        QTest::newRow("an empty name") << MenuFiles::kFolder << MenuFiles::kFile << "" << true;
        QTest::newRow("no parent widget") << MenuFiles::kFolder << MenuFiles::kFile << "Main" << false;
        // Empty folder and file names give a builder that has no parser, so there is no tree to
        // look "Main" up in.
        QTest::newRow("a builder without parser") << "" << "" << "Main" << true;
        QTest::newRow("a missing file") << MenuFiles::kFolder << "Absent.xml" << "Main" << true;
    }

    void refuses()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(bool, withParent);
        MenuFiles files;
        files.write(MenuFiles::document(kMainMenu));
        MENU::QBuildMenu builder(folder, file);
        QList<MENU::QActionInfo> actions;
        // Starts after the builder is made, so the lines written while reading the file stay out
        // of the comparison.
        LogCapture log;
        QCOMPARE(builder.CreateMenuBar(name, withParent ? m_window.get() : nullptr, &actions), nullptr);
        QVERIFY(actions.isEmpty());
        // A refused call must not leave a half-built menu or a loose action behind in the window.
        QVERIFY(m_window->findChildren<QObject*>().isEmpty());
        // The single line shows that a refusal happens before AddMenuItem is entered, since that
        // method logs a line of its own.
        QCOMPARE(log.lines(), QStringList(LogCapture::expect("%s: %s:CreateMenuBar ", kSrc, "CreateMenuBar")));
    }

    void logsBuilding()
    {
        MenuFiles files;
        files.write(MenuFiles::document(kMainMenu));
        MENU::QBuildMenu builder(MenuFiles::kFolder, MenuFiles::kFile);
        QList<MENU::QActionInfo> actions;
        LogCapture log;
        QVERIFY(builder.CreateMenuBar("Main", m_window.get(), &actions));
        // AddMenuItem logs once for the whole menu. Filling the submenus of File and Recent adds
        // no further lines.
        QCOMPARE(log.lines(), QStringList({LogCapture::expect("%s: %s:CreateMenuBar ", kSrc, "CreateMenuBar"),
                                           LogCapture::expect("%s: %s:AddMenuItem ", kSrc, "AddMenuItem")}));
    }

    // ---- AddMenuItem with trees made by hand ----

    void popupWithoutListEndsBuilding()
    {
        HandMenu hand;
        // The null at index 1 is skipped without ending the build. P then sits at index 2 and B at
        // index 3.
        hand.entries << newEntry(MENU::ITEM, "A", "IDS_A") << nullptr << newEntry(MENU::POPUP, "P", "IDS_P")
                     << newEntry(MENU::ITEM, "B", "IDS_B");
        hand.entries.at(2)->SetPopupMenuList(nullptr);
        MENU::QBuildMenu builder("", "");
        QMenu menu;
        QList<MENU::QActionInfo> actions;
        // The popup without a list stops the build with false. A and P are already in the menu and
        // in the report at that point and stay there, while B is never reached.
        QVERIFY(!builder.AddMenuItem(&hand.info, &menu, m_window.get(), &actions));
        QCOMPARE(MenuFiles::menu(&menu), QString("A, P"));
        QCOMPARE(menu.actions().at(1)->menu(), nullptr);
        QCOMPARE(describe(actions), QString("A#IDS_A@null, P#IDS_P@"));
        QVERIFY(menu.findChildren<QMenu*>().isEmpty());
    }

    // Only the actions that end up in a menu are made, and each has an owner.
    void makesNoStrayActions()
    {
        HandMenu hand;
        // An entry of type NONE is built like a plain item, so N shows up in the expected menu.
        hand.entries << newEntry(MENU::ITEM, "A", "IDS_A") << newEntry(MENU::SEPERATOR, "", "")
                     << newEntry(MENU::NONE, "N", "IDS_N") << newEntry(MENU::POPUP, "P", "IDS_P");
        // A popup inside a popup's own list is not built, which is why P comes out empty. Inner
        // must not leave an unused action either.
        hand.entries.last()->GetPopupMenuList()->append(newEntry(MENU::POPUP, "Inner", "IDS_INNER"));
        MENU::QBuildMenu builder("", "");
        QList<MENU::QActionInfo> actions;

        // A missing menu is no failure: the call returns true but makes no action at all, even
        // though a parent widget is there to own them.
        QVERIFY(builder.AddMenuItem(&hand.info, nullptr, m_window.get(), &actions));
        QVERIFY(actions.isEmpty());
        QVERIFY(m_window->findChildren<QAction*>().isEmpty());

        QMenu menu;
        QVERIFY(builder.AddMenuItem(&hand.info, &menu, m_window.get(), &actions));
        QCOMPARE(MenuFiles::menu(&menu), QString("A, -, N, P{}"));
        // If an action were made for the separator or for Inner and given to the window, the
        // window would hold more actions than were reported.
        QCOMPARE(m_window->findChildren<QAction*>().size(), actions.size());

        // Without a parent widget the menu owns the actions.
        QPointer<QMenu> orphan = new QMenu;
        // A fresh list, so that its first element is the action of A from this build and not the
        // one made above.
        QList<MENU::QActionInfo> own;
        QVERIFY(builder.AddMenuItem(&hand.info, orphan, nullptr, &own));
        QPointer<QAction> action = own.first().m_pAction;
        QCOMPARE(action->parent(), orphan.data());
        delete orphan;
        QVERIFY(action.isNull());
    }

    void toleratesMissingArguments()
    {
        MenuFiles files;
        files.write(MenuFiles::document(kMainMenu));
        MENU::QBuildMenu builder(MenuFiles::kFolder, MenuFiles::kFile);
        // Without a list to report to, the menu is built just the same.
        QMenu* menu = builder.CreateMenuBar("Main", m_window.get(), nullptr);
        QCOMPARE(MenuFiles::menu(menu), QString("&Open, -, File{New, -, Close}, Quit, Recent{}"));

        QMenu other;
        QList<MENU::QActionInfo> actions;
        QVERIFY(!builder.AddMenuItem(nullptr, &other, m_window.get(), &actions));
        // Nothing attaches an entry list to this one, and AddMenuItem has to turn it down without
        // adding anything.
        MENU::STMENUINFO empty;
        QVERIFY(!builder.AddMenuItem(&empty, &other, m_window.get(), &actions));
        QVERIFY(other.actions().isEmpty());
    }

private:
    // Declared before the window, so it is also destroyed after it if cleanup has not emptied
    // both.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QWidget> m_window;
};

// Widgets need a full application object, unlike the parser tests, which run without a GUI.
QTEST_MAIN(TestBuildMenu)
#include "tst_buildmenu.moc"
