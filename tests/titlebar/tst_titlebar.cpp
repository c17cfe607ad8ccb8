// The title bar on a real X screen of 1600 x 900 (Xvfb, no window manager, so
// geometry applies as set): buttons in the four window states, dragging with
// the 3-pixel margin, maximize and restore, the shared mini-mode grid, the
// maximize setting, the system menu, and the popup dialogs hidden with the
// window.
#include "AppFolder.h"
#include "Change.h"
#include "CommonUtils.h"
#include "LogCapture.h"
#include "RealX.h"
#include "SystemMenu.h"
#include "TestEnv.h"
#include "TitleBar.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QToolButton>
// Mouse events through the window, as the platform delivers them: moves
// carry the buttons held, and an open popup takes the presses.
#define QTEST_QPA_MOUSE_HANDLING
#include <QtTest>
#include <memory>

// Stands in for the frameless dialog class, which the bar knows by its class
// name only.
class ExtendDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
};

namespace {
// The source path as the title bar prints it in its log lines; the expected lines are built with
// it.
const char kSrc[] = "src/core/TitleBar/TitleBar";
// The expected positions in these tests are worked out from this rectangle, and initTestCase()
// stops the run if the screen differs. QRect counts its last pixel in, so right() is 1599 and
// bottom() is 899.
const QRect kAvailable(0, 0, 1600, 900);
const QRect kStart(100, 100, 400, 300);
const int kBarHeight = 29;
const QPoint kGrip(200, 10);  // on the bar, clear of the icon and the buttons

// The grid cell of a row (0 = lowest) and a column on the 1600 x 900 screen.
QRect cell(int row, int column)
{
    // With bottom() at 899, row 0 covers y 869 to 898 and leaves one pixel line free below it. Ten
    // columns of 160 fill the width, column 4 starting at x 640. The highest row, 29, starts at y
    // -1.
    return QRect(160 * column, kAvailable.bottom() - 30 * (row + 1), 160, 30);
}

// X handles moves and resizes on its own time. Synchronizing passes on what is pending and takes
// in the answers, so a geometry read afterwards is the one the server has set.
void settle()
{
    QGuiApplication::sync();
}

// A frameless top-level window with its title bar across the top.
class Chrome {
public:
    // Takes over the window, also one that is passed in, and deletes it in the destructor. The bar
    // is set up and the geometry given before the window is first shown. Check ok before relying
    // on the window: a constructor cannot use QVERIFY to stop the test.
    explicit Chrome(const QString& icon, const QRect& geometry = kStart, QWidget* window = nullptr)
        : window(window ? window : new QWidget)
    {
        this->window->setWindowFlags(this->window->windowFlags() | Qt::FramelessWindowHint);
        bar = new TitleBar(this->window, 0);
        bar->setCusTitleBarIcon(icon, 16, 16);
        QRect rect(0, 0, geometry.width(), kBarHeight);
        bar->ShowWindow(rect);
        this->window->setGeometry(geometry);
        this->window->show();
        ok = QTest::qWaitForWindowExposed(this->window);
        settle();
    }
    // The QPointer turns null when the window has already been destroyed elsewhere, and deleting
    // null does nothing.
    ~Chrome() { delete window.data(); }

    // Finds a button by its object name and returns null for an unknown one; the callers use the
    // result unchecked.
    QToolButton* button(const char* name) const { return bar->findChild<QToolButton*>(name); }
    QLabel* icon() const { return bar->findChild<QLabel*>(QStringLiteral("Core_LabelTitleIcon")); }
    // Lists the buttons in the fixed order below, not in their order on the bar, so the expected
    // strings in the data rows must keep to it. A button counts as visible only while its window
    // is shown.
    QString visibleButtons() const
    {
        QStringList shown;
        const QList<QPair<const char*, const char*>> names = {{"Core_ButtonMinimize", "minimize"},
                                                              {"Core_ButtonMaximize", "maximize"},
                                                              {"Core_ButtonRestore", "restore"},
                                                              {"Core_ButtonClose", "close"}};
        for (const auto& name : names) {
            if (button(name.first)->isVisible())
                shown << name.second;
        }
        return shown.join(' ');
    }
    // Settles first, so a move that is still under way cannot be mistaken for the old position.
    QRect geometry() const
    {
        settle();
        return window->geometry();
    }
    // S = showSmall, M = showMax, R = showRestore.
    void apply(const QString& steps) const
    {
        // Each step is settled before the next, because showSmall() and showMax() have to remember
        // the geometry the window has at that moment. A letter other than S, M and R changes
        // nothing.
        for (QChar step : steps) {
            if (step == 'S')
                bar->showSmall();
            else if (step == 'M')
                bar->showMax();
            else if (step == 'R')
                bar->showRestore();
            settle();
        }
    }
    SystemMenu* systemMenu() const { return SystemMenu::Of(window); }
    // The icon's position is relative to its parent. The tests use it as a point on the bar, which
    // holds as long as the label is a direct child of the bar.
    QPoint iconCentre() const { return icon()->geometry().center(); }

    QPointer<QWidget> window;
    TitleBar* bar = nullptr;
    bool ok = false;
};

// Lists the enabled items in the order restore, move, size, minimize, maximize, close; the
// expected strings in systemMenuItems_data() follow the same order.
QString enabledItems(SystemMenu* menu)
{
    const QList<QPair<SystemMenu::Item, const char*>> items = {
        {SystemMenu::Restore, "restore"},   {SystemMenu::Move, "move"},         {SystemMenu::Size, "size"},
        {SystemMenu::Minimize, "minimize"}, {SystemMenu::Maximize, "maximize"}, {SystemMenu::Close, "close"}};
    QStringList enabled;
    for (const auto& item : items) {
        if (menu->IsItemEnabled(item.first))
            enabled << item.second;
    }
    return enabled.join(' ');
}
}

// The tests build their windows with Chrome, drive the bar by calls, mouse events or menu actions,
// and compare geometry, buttons and log lines. The mini-mode grid is shared by all title bars of
// the process and outlives a single test, so a test must give back each cell it takes, by
// restoring or destroying its windows or with setOccupyState().
class TestTitleBar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonsInStates_data();
    void buttonsInStates();
    void windowTitle_data();
    void windowTitle();
    void iconScaledToFit();

    void dragInsideArea();
    void dragNearEdge_data();
    void dragNearEdge();
    void dragMaximized_data();
    void dragMaximized();
    void dragEndsWithoutButton_data();
    void dragEndsWithoutButton();

    void maximizeAndRestore_data();
    void maximizeAndRestore();
    void maximizeDisabled();

    void miniNeighbours();
    void miniCellReused_data();
    void miniCellReused();
    void miniTwiceKeepsCell();
    void miniDragMovesOccupancy();
    void occupancyCounts_data();
    void occupancyCounts();
    void miniGridFull();

    void enableMaximizeButton_data();
    void enableMaximizeButton();

    void doubleClick_data();
    void doubleClick();

    void systemMenuItems_data();
    void systemMenuItems();
    void systemMenuOpensAndRearms();
    void systemMenuActions_data();
    void systemMenuActions();
    void systemMenuMoveAndSize();
    void closeAndMinimizeGoTheButtonsWay_data();
    void closeAndMinimizeGoTheButtonsWay();
    void realDoubleClickOnTheIcon_data();
    void realDoubleClickOnTheIcon();
    void systemMenuFollowsTheLanguage_data();
    void systemMenuFollowsTheLanguage();

    void popupWindows();
    void popupWindowDestroyedWhileListed();
    void deletePopupWindowNull();

private:
    // Writes the setting that allows maximizing. The tests that switch it off do so before they
    // build their Chrome.
    void setMaxButton(bool on) const
    {
        CommonUtils::SetSettings("system", "EnableMaxButton", on ? "true" : "false");
    }

    std::unique_ptr<TestEnv> m_env;
    QTemporaryDir m_dir;
    QString m_icon;
};

void TestTitleBar::initTestCase()
{
    // A failure in here keeps the test functions from running at all. That is wanted: on another
    // platform or screen size the geometry checks would fail one by one without a useful message.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(QGuiApplication::primaryScreen());
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), kAvailable);
    // Twice as wide as high, so scaling it to 16 x 16 keeps 16 x 8.
    m_icon = m_dir.filePath("icon.png");
    QImage image(32, 16, QImage::Format_ARGB32);
    image.fill(qRgb(200, 40, 40));
    QVERIFY(image.save(m_icon));
}

void TestTitleBar::init()
{
    // A new environment comes first and the setting after it, so that the value lands in the
    // environment this test uses. Both happen again for each data row.
    m_env.reset(new TestEnv);
    setMaxButton(true);
}

void TestTitleBar::cleanup()
{
    // The flag belongs to the process and is set by the "appmini" rows of systemMenuItems(); left
    // on, it would change which menu items later tests find enabled.
    CommonUtils::ResetMiniModeFlag();
    m_env.reset();
    // Every window of a test is gone, so no grid cell stays taken.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestTitleBar::buttonsInStates_data()
{
    QTest::addColumn<bool>("maxSetting");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("minimized");

    // The steps use the letters of Chrome::apply(). A window that is parked while maximized
    // reports minimized and not maximized, so the last two columns are never both true.
    QTest::newRow("normal") << true << "" << "minimize close" << false << false;
    QTest::newRow("maximized") << true << "M" << "minimize close" << true << false;
    QTest::newRow("mini") << true << "S" << "restore close" << false << true;
    QTest::newRow("mini while maximized") << true << "MS" << "restore close" << false << true;
    // Parking shows the restore button, and maximizing from there does not take it away. That is
    // why "SMS" ends with the maximize button next to restore, while "MS" shows restore alone.
    QTest::newRow("maximized from mini keeps restore") << true << "SM" << "minimize restore close" << true << false;
    QTest::newRow("mini while maximized, restore shown before")
        << true << "SMS" << "maximize restore close" << false << true;
    // Restoring goes back to the state before mini mode, here maximized, and the restore button
    // stays for the second step back.
    QTest::newRow("restore from mini while maximized") << true << "MSR" << "minimize restore close" << true << false;
    QTest::newRow("restore from mini") << true << "SR" << "minimize close" << false << false;
    // Maximizing out of mini mode leaves mini mode behind for good: the restore leads to the
    // normal window and not back to the grid cell.
    QTest::newRow("restore from maximized") << true << "SMR" << "minimize close" << false << false;
    QTest::newRow("setting off: no maximize") << false << "M" << "minimize close" << false << false;
    QTest::newRow("setting off: mini") << false << "S" << "restore close" << false << true;
    QTest::newRow("setting off: never the maximize button") << false << "SMS" << "restore close" << false << true;
}

void TestTitleBar::buttonsInStates()
{
    QFETCH(bool, maxSetting);
    QFETCH(QString, steps);
    setMaxButton(maxSetting);
    Chrome chrome(m_icon);
    QVERIFY(chrome.ok);
    chrome.apply(steps);
    QTEST(chrome.visibleButtons(), "buttons");
    QTEST(chrome.bar->IsMaximized(), "maximized");
    QTEST(chrome.bar->IsMinimized(), "minimized");
    // What shows stands side by side on the bar, nothing over anything else.
    QList<QWidget*> shown;
    // The buttons are not the only things compared: the icon, the title and whatever else shows on
    // the bar count too.
    for (QWidget* w : chrome.bar->findChildren<QWidget*>()) {
        if (w->isVisible())
            shown << w;
    }
    // Starting j at i + 1 compares each pair once and never a widget with itself.
    for (int i = 0; i < shown.size(); ++i) {
        for (int j = i + 1; j < shown.size(); ++j)
            QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                     qPrintable(shown[i]->objectName() + " overlaps " + shown[j]->objectName()));
    }
}

void TestTitleBar::windowTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    // The title gets one space on each side, so an empty title shows as two spaces and not as an
    // empty text.
    QTest::newRow("text") << "Canopy" << " Canopy ";
    QTest::newRow("empty") << "" << "  ";
}

void TestTitleBar::windowTitle()
{
    QFETCH(QString, title);
    Chrome chrome(m_icon);
    QLabel* label = chrome.bar->findChild<QLabel*>("Core_LabelTitle");
    // Hidden on purpose: the label must be visible again afterwards, which shows that
    // SetWindowTitle() also brings it back.
    label->hide();
    chrome.bar->SetWindowTitle(title);
    QTEST(label->text(), "shown");
    QVERIFY(label->isVisible());
}

void TestTitleBar::iconScaledToFit()
{
    Chrome chrome(m_icon);
    // The 32 x 16 image is scaled by one half, the factor at which its width fits into 16;
    // stretching it to the full square would give 16 x 16.
    QCOMPARE(chrome.icon()->pixmap(Qt::ReturnByValue).size(), QSize(16, 8));
}

void TestTitleBar::dragInsideArea()
{
    Chrome chrome(m_icon);
    LogCapture log;
    QTest::mousePress(chrome.bar, Qt::LeftButton, {}, kGrip);
    QTest::mouseMove(chrome.bar, kGrip + QPoint(37, 21));
    QCOMPARE(chrome.geometry(), kStart.translated(37, 21));
    // Positions are relative to the bar, which has moved along by (37, 21). The step of (-50, 5)
    // therefore adds to the first one: 37 - 50 = -13 and 21 + 5 = 26.
    QTest::mouseMove(chrome.bar, kGrip + QPoint(-50, 5));
    QCOMPARE(chrome.geometry(), kStart.translated(-13, 26));
    // Released where the cursor is: over the point pressed.
    QTest::mouseRelease(chrome.bar, Qt::LeftButton, {}, kGrip);
    QVERIFY(log.matching("Move out of available area").isEmpty());

    // After the release the window no longer follows.
    QTest::mouseMove(chrome.bar, kGrip + QPoint(100, 100));
    QCOMPARE(chrome.geometry(), kStart.translated(-13, 26));
}

void TestTitleBar::dragNearEdge_data()
{
    QTest::addColumn<QPoint>("cursor");  // global, where the cursor goes
    QTest::addColumn<bool>("moves");

    QTest::newRow("3 from the left") << QPoint(3, 400) << true;
    QTest::newRow("2 from the left") << QPoint(2, 400) << false;
    QTest::newRow("3 from the top") << QPoint(600, 3) << true;
    QTest::newRow("2 from the top") << QPoint(600, 2) << false;
    // The last pixel column is 1599, so 1596 is 3 away and still allowed, while 1597 is 2 away and
    // refused. Downwards the same holds for 896 and 897 against 899.
    QTest::newRow("3 from the right") << QPoint(1596, 400) << true;
    QTest::newRow("2 from the right") << QPoint(1597, 400) << false;
    QTest::newRow("3 from the bottom") << QPoint(600, 896) << true;
    QTest::newRow("2 from the bottom") << QPoint(600, 897) << false;
    QTest::newRow("outside") << QPoint(-20, 400) << false;
}

void TestTitleBar::dragNearEdge()
{
    QFETCH(QPoint, cursor);
    QFETCH(bool, moves);
    Chrome chrome(m_icon);
    QTest::mousePress(chrome.bar, Qt::LeftButton, {}, kGrip);
    LogCapture log;
    // Turns the global position into one on the bar, which starts at the window's top left corner:
    // (3, 400) becomes (-97, 300).
    QTest::mouseMove(chrome.bar, cursor - kStart.topLeft());
    const QString refused = LogCapture::expect("%s, %s, %s : Move out of available area!!", LogCapture::kTime, kSrc,
                                               "mouseMoveEvent");
    // The margin applies to the cursor and not to the window. With the cursor at (3, 400) and the
    // grip at (200, 10) the window goes to (-197, 390), far over the left edge, and that is
    // accepted.
    if (moves) {
        // The point pressed stays under the cursor.
        QCOMPARE(chrome.geometry().topLeft(), cursor - kGrip);
        QVERIFY(!log.has(refused));
    } else {
        QCOMPARE(chrome.geometry(), kStart);
        // One refused move writes exactly one line, and the window stays where it was rather than
        // stopping at the margin.
        QCOMPARE(log.count(refused), 1);
    }
    QTest::mouseRelease(chrome.bar, Qt::LeftButton, {}, kGrip);
}

void TestTitleBar::dragMaximized_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("moveable");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<bool>("moves");
    QTest::newRow("maximized") << "M" << false << QPoint(40, 60) << false;
    QTest::newRow("maximized, moveable") << "M" << true << QPoint(40, 60) << true;
    // A parked window can be dragged without SetMoveable(), since it does not count as maximized.
    // It goes upwards because it sits at the bottom: pressed at y 869 + 10 = 879, a move of 60
    // down would leave the screen.
    QTest::newRow("mini while maximized") << "MS" << false << QPoint(40, -60) << true;
}

void TestTitleBar::dragMaximized()
{
    QFETCH(QString, steps);
    QFETCH(bool, moveable);
    QFETCH(QPoint, delta);
    QFETCH(bool, moves);
    Chrome chrome(m_icon);
    chrome.apply(steps);
    chrome.bar->SetMoveable(moveable);
    const QRect before = chrome.geometry();
    // Not kGrip: a parked window is only 160 pixels wide, so x 200 would miss it.
    const QPoint grip(100, 10);
    QTest::mousePress(chrome.bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(chrome.bar, grip + delta);
    // Where the maximized window may move, it keeps its full-screen size and just shifts; dragging
    // does not restore it.
    QCOMPARE(chrome.geometry(), moves ? before.translated(delta) : before);
    QTest::mouseRelease(chrome.bar, Qt::LeftButton, {}, grip);
}

void TestTitleBar::dragEndsWithoutButton_data()
{
    QTest::addColumn<bool>("viaMenu");
    QTest::newRow("the press opened the system menu") << true;
    QTest::newRow("another popup took the release") << false;
}

// A press whose release the bar never sees (the system menu took it, or
// another window) does not leave the window following the mouse.
void TestTitleBar::dragEndsWithoutButton()
{
    QFETCH(bool, viaMenu);
    Chrome chrome(m_icon);
    if (viaMenu) {
        // The press reaches the bar and opens the menu as a popup. The popup takes the mouse, so
        // the release goes to the menu and the bar still believes the button is down.
        QTest::mousePress(chrome.bar, Qt::LeftButton, {}, chrome.iconCentre());
        QMenu* menu = chrome.systemMenu()->Menu();
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseRelease(menu, Qt::LeftButton, {}, QPoint(2, 2));
        menu->hide();
    } else {
        QMenu other;
        other.addAction("item");
        // This press starts a real drag on the bar; the popup opened next then receives the
        // release, at a point outside its own area.
        QTest::mousePress(chrome.bar, Qt::LeftButton, {}, kGrip);
        other.popup(QPoint(900, 500));
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(-20, -20));
        other.hide();
    }
    // Across the bar, where its mouse tracking sees every move.
    QTest::mouseMove(chrome.bar, kGrip + QPoint(50, 5));
    // No button is held during these moves, which is the only sign the bar gets that the drag is
    // over. If it relied on the release alone, the window would follow here.
    QTest::mouseMove(chrome.bar, kGrip + QPoint(80, 8));
    QCOMPARE(chrome.geometry(), kStart);
}

void TestTitleBar::maximizeAndRestore_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("maximize") << "M" << kAvailable;
    QTest::newRow("maximize, restore") << "MR" << kStart;
    // The second maximize must not store the full-screen geometry as the one to go back to, or the
    // restore would change nothing.
    QTest::newRow("maximize twice, restore") << "MMR" << kStart;
    QTest::newRow("mini, maximize, restore") << "SMR" << kStart;
    // One restore undoes one step: from the cell back to maximized, and in the next row a second
    // one back to the start geometry.
    QTest::newRow("maximize, mini, restore") << "MSR" << kAvailable;
    QTest::newRow("maximize, mini, restore, restore") << "MSRR" << kStart;
    QTest::newRow("mini, restore") << "SR" << kStart;
    QTest::newRow("restore only") << "R" << kStart;
}

void TestTitleBar::maximizeAndRestore()
{
    QFETCH(QString, steps);
    Chrome chrome(m_icon);
    chrome.apply(steps);
    QTEST(chrome.geometry(), "geometry");
}

void TestTitleBar::maximizeDisabled()
{
    // With the setting off showMax() only writes a log line; neither the geometry nor the state
    // may change.
    setMaxButton(false);
    Chrome chrome(m_icon);
    LogCapture log;
    chrome.bar->showMax();
    QCOMPARE(chrome.geometry(), kStart);
    QVERIFY(!chrome.bar->IsMaximized());
    QVERIFY(log.has(LogCapture::expect("%s, %s : maximize is disabled", kSrc, "showMax")));
}

void TestTitleBar::miniNeighbours()
{
    // Two separate bars share one grid, so the second window goes to the next column. Both are
    // then restored in the opposite order, and each must return to its own geometry.
    Chrome first(m_icon);
    Chrome second(m_icon, QRect(700, 200, 300, 200));
    first.bar->showSmall();
    second.bar->showSmall();
    QCOMPARE(first.geometry(), cell(0, 0));
    QCOMPARE(first.geometry().bottom(), kAvailable.bottom() - 1);
    QCOMPARE(second.geometry(), cell(0, 1));
    QVERIFY(first.bar->IsMinimized());
    QVERIFY(second.bar->IsMinimized());
    second.apply("R");
    first.apply("R");
    QCOMPARE(first.geometry(), kStart);
    QCOMPARE(second.geometry(), QRect(700, 200, 300, 200));
}

void TestTitleBar::miniCellReused_data()
{
    QTest::addColumn<QString>("release");
    QTest::newRow("restore") << "restore";
    QTest::newRow("maximize") << "maximize";
    QTest::newRow("ReleaseOccupy") << "ReleaseOccupy";
    // The cell is given back by the first step, so the restore that follows must not release
    // anything that belongs to another window.
    QTest::newRow("ReleaseOccupy, then restore") << "ReleaseOccupy restore";
    QTest::newRow("restore while hidden") << "hide restore";
    QTest::newRow("window destroyed") << "destroy";
}

// The first window takes the lowest left cell, a second one the next; when
// the first lets its cell go, a third window takes that cell, and the
// second's cell stays taken.
void TestTitleBar::miniCellReused()
{
    QFETCH(QString, release);
    // Held by pointer so that the "destroy" step can end this window in the middle of the test
    // while the second one lives on.
    auto first = std::make_unique<Chrome>(m_icon);
    Chrome second(m_icon);
    first->bar->showSmall();
    second.bar->showSmall();
    QCOMPARE(first->geometry(), cell(0, 0));
    QCOMPARE(second.geometry(), cell(0, 1));

    // A row may name several steps, separated by spaces, which run in order.
    for (const QString& step : release.split(' ')) {
        if (step == "restore")
            first->bar->showRestore();
        else if (step == "maximize")
            first->bar->showMax();
        else if (step == "ReleaseOccupy")
            first->bar->ReleaseOccupy();
        else if (step == "hide")
            first->window->hide();
        else if (step == "destroy")
            first.reset();
    }
    // Two more windows are parked to check both sides: the third must get the cell that came free,
    // and the fourth must pass over the second window's cell to column 2. Had too much been
    // released, the fourth would land in column 1.
    Chrome third(m_icon);
    Chrome fourth(m_icon);
    third.bar->showSmall();
    fourth.bar->showSmall();
    QCOMPARE(third.geometry(), cell(0, 0));
    QCOMPARE(fourth.geometry(), cell(0, 2));
}

// A second minimize while parked keeps the window in its cell, and restoring
// brings back the geometry from before mini mode.
void TestTitleBar::miniTwiceKeepsCell()
{
    Chrome chrome(m_icon);
    // If the second minimize took another cell, the next window would be pushed to column 2; if it
    // stored the parked geometry, the restore would bring the window back to the cell.
    chrome.apply("SS");
    QCOMPARE(chrome.geometry(), cell(0, 0));
    Chrome other(m_icon);
    other.apply("S");
    QCOMPARE(other.geometry(), cell(0, 1));
    chrome.apply("R");
    QCOMPARE(chrome.geometry(), kStart);
    Chrome third(m_icon);
    third.apply("S");
    QCOMPARE(third.geometry(), cell(0, 0));
}

// Dragging a mini window gives back its cell and takes the cells under its
// new place.
void TestTitleBar::miniDragMovesOccupancy()
{
    Chrome dragged(m_icon);
    dragged.apply("S");
    QCOMPARE(dragged.geometry(), cell(0, 0));
    // A point inside the 160 x 30 cell. On the screen it is y 869 + 15 = 884, clear of the margin
    // at the bottom edge, so the drag is not refused.
    const QPoint grip(80, 15);
    QTest::mousePress(dragged.bar, Qt::LeftButton, {}, grip);
    // Half over the cells 2 and 3 of the lowest row.
    QTest::mouseMove(dragged.bar, grip + QPoint(400, 0));
    QTest::mouseRelease(dragged.bar, Qt::LeftButton, {}, grip);
    // The window now covers x 400 to 559. Column 2 runs from 320 to 479 and column 3 from 480 to
    // 639, so it holds both, while column 0 is free again. That leaves columns 0, 1 and 4 for the
    // next three windows.
    QCOMPARE(dragged.geometry(), cell(0, 0).translated(400, 0));

    Chrome a(m_icon), b(m_icon), c(m_icon);
    a.apply("S");
    b.apply("S");
    c.apply("S");
    QCOMPARE(a.geometry(), cell(0, 0));
    QCOMPARE(b.geometry(), cell(0, 1));
    QCOMPARE(c.geometry(), cell(0, 4));
    // Restoring the dragged window gives its two cells back.
    dragged.apply("R");
    Chrome d(m_icon);
    d.apply("S");
    // Columns 0, 1 and 4 are still held by the other three windows, so the lowest free one is
    // column 2.
    QCOMPARE(d.geometry(), cell(0, 2));
}

void TestTitleBar::occupancyCounts_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("next");  // where the next mini window goes while rect is held

    QTest::newRow("a cell exactly") << cell(0, 0) << cell(0, 1);
    // Shifted by 80, the rectangle covers x 80 to 239 and so touches columns 0 and 1; the next
    // window goes to column 2.
    QTest::newRow("across two cells") << cell(0, 0).translated(80, 0) << cell(0, 2);
    // Moved up by 15 it covers y 854 to 883, which is parts of rows 0 and 1, both in column 0. In
    // the lowest row column 1 is therefore still free.
    QTest::newRow("across two rows") << cell(0, 0).translated(0, -15) << cell(0, 1);
    // The point (159, 898) is the last pixel of the first cell. One pixel is enough to take a
    // cell, and in the next row a width of 2 reaches x 160 and takes the second cell as well.
    QTest::newRow("one pixel of a cell") << QRect(159, 898, 1, 1) << cell(0, 1);
    QTest::newRow("a pixel of two cells each") << QRect(159, 898, 2, 1) << cell(0, 2);
    QTest::newRow("no cell") << QRect(3000, 3000, 10, 10) << cell(0, 0);
}

// Occupying a rectangle takes every cell it touches until it is released;
// releasing gives exactly those back.
void TestTitleBar::occupancyCounts()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, next);
    Chrome holder(m_icon);
    holder.apply("S");  // the grid exists from the first request on
    holder.apply("R");
    // The flag says whether the cells become free: false takes the cells under the rectangle, true
    // gives them back.
    holder.bar->setOccupyState(false, rect);
    {
        // The block ends this window, and with it its hold on a cell, before the rectangle is
        // released and the grid is tried again.
        Chrome probe(m_icon);
        probe.apply("S");
        QCOMPARE(probe.geometry(), next);
    }
    holder.bar->setOccupyState(true, rect);
    // Releasing a rectangle that matches and touches no cell changes nothing.
    QRect nowhere(-5000, -5000, 20, 20);
    holder.bar->setOccupyState(true, nowhere);
    // With the rectangle given back the lowest left cell is free once more, whichever cells the
    // row had taken.
    Chrome probe(m_icon);
    probe.apply("S");
    QCOMPARE(probe.geometry(), cell(0, 0));
}

// With every cell taken, minimizing leaves the window and its buttons as
// they are.
void TestTitleBar::miniGridFull()
{
    Chrome holder(m_icon);
    holder.apply("SR");
    QList<QRect> cells;
    // 30 rows of 10 columns make 300 cells. They are stored row by row, so a cell is found at row
    // * 10 + column.
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 10; ++column)
            cells << cell(row, column);
    }
    for (QRect& rect : cells)
        holder.bar->setOccupyState(false, rect);

    Chrome chrome(m_icon);
    LogCapture log;
    // When no cell is free, the attempt must fail before anything is changed: the window stays
    // unparked, keeps its size and does not swap its buttons.
    chrome.bar->showSmall();
    QCOMPARE(chrome.geometry(), kStart);
    QVERIFY(!chrome.bar->IsMinimized());
    QCOMPARE(chrome.visibleButtons(), QStringLiteral("minimize close"));
    QVERIFY(log.has(LogCapture::expect("%s, %s : no free cell in the mini-mode grid", kSrc, "moveToMiniPos")));

    // The top row is the last one free.
    holder.bar->setOccupyState(true, cells[29 * 10 + 3]);
    // Index 29 * 10 + 3 = 293 is row 29, column 3. As the single free cell it must be found, even
    // though the search has to pass all rows below it.
    chrome.bar->showSmall();
    QCOMPARE(chrome.geometry(), cell(29, 3));
    chrome.apply("R");
    for (QRect& rect : cells)
        holder.bar->setOccupyState(true, rect);
    // This cell was taken in the first loop and by showSmall(), and released by the explicit call,
    // the restore and the last loop. That is one release too many, and taking it once more evens
    // it out for the tests that follow.
    holder.bar->setOccupyState(false, cells[29 * 10 + 3]);  // given back by the restore above
}

void TestTitleBar::enableMaximizeButton_data()
{
    QTest::addColumn<bool>("maxSetting");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("enable");
    QTest::addColumn<QString>("buttons");

    // Passing false removes the restore button where the window was maximized before, but not
    // after a plain minimize. The maximize button goes only when the setting is on and restore is
    // not showing. In the rows that pass true nothing changes, so that call is no way to bring a
    // button back.
    QTest::newRow("on, mini while maximized, false: restore goes")
        << true << "SMS" << false << "maximize close";
    QTest::newRow("on, maximized, false: restore goes") << true << "SM" << false << "minimize close";
    QTest::newRow("on, mini, false: restore stays") << true << "S" << false << "restore close";
    QTest::newRow("on, shown maximize, false: it goes") << true << "+" << false << "minimize close";
    QTest::newRow("off, shown maximize, false: it stays") << false << "+" << false << "minimize maximize close";
    QTest::newRow("on, mini while maximized, true: nothing changes")
        << true << "SMS" << true << "maximize restore close";
    QTest::newRow("on, normal, true: nothing changes") << true << "" << true << "minimize close";
    QTest::newRow("off, mini, true: nothing changes") << false << "S" << true << "restore close";
}

void TestTitleBar::enableMaximizeButton()
{
    QFETCH(bool, maxSetting);
    QFETCH(QString, steps);
    QFETCH(bool, enable);
    setMaxButton(maxSetting);
    Chrome chrome(m_icon);
    // "+" is not a step of Chrome::apply(). It shows the maximize button by hand on a normal
    // window, a state that the steps used in these tests do not lead to.
    if (steps == "+")
        chrome.button("Core_ButtonMaximize")->show();
    else
        chrome.apply(steps);
    chrome.bar->EnableMaximizeButton(enable);
    QTEST(chrome.visibleButtons(), "buttons");
}

void TestTitleBar::doubleClick_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("onIcon");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("closed");

    QTest::newRow("on the icon closes") << "" << true << kStart << true;
    QTest::newRow("normal: nothing") << "" << false << kStart << false;
    QTest::newRow("mini: restore") << "S" << false << kStart << false;
    QTest::newRow("maximized with restore shown: restore") << "SM" << false << kStart << false;
    // Like the restore button, the double click goes back one step only, so the window becomes
    // maximized again and not normal.
    QTest::newRow("mini while maximized: back to maximized") << "MS" << false << kAvailable << false;
}

void TestTitleBar::doubleClick()
{
    QFETCH(QString, steps);
    QFETCH(bool, onIcon);
    Chrome chrome(m_icon);
    chrome.apply(steps);
    const QPoint pos = onIcon ? chrome.iconCentre() : QPoint(100, 10);
    // The event is made by hand and sent straight to the bar. A double click with real presses
    // would open the system menu first, which would then take the second press;
    // realDoubleClickOnTheIcon() covers that way.
    QMouseEvent click(QEvent::MouseButtonDblClick, pos, chrome.bar->mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chrome.bar, &click);
    settle();
    QTEST(!chrome.window->isVisible(), "closed");
    // After a close there is no geometry worth comparing, so the column is ignored in that row.
    if (chrome.window->isVisible())
        QTEST(chrome.geometry(), "geometry");
}

void TestTitleBar::systemMenuItems_data()
{
    QTest::addColumn<bool>("maxSetting");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("enabled");

    // Restore is offered in every state but the normal one, and Size in the normal one only.
    // Maximize needs the setting to be on and the window not to be maximized already.
    QTest::newRow("normal") << true << "" << "" << "move size minimize maximize close";
    QTest::newRow("normal, setting off") << false << "" << "" << "move size minimize close";
    QTest::newRow("normal, no maximize hint") << true << "" << "nomax" << "move size minimize close";
    QTest::newRow("normal, close grayed") << true << "" << "grayclose" << "move size minimize maximize";
    QTest::newRow("normal, no minimize button") << true << "" << "nomin" << "move size maximize close";
    QTest::newRow("maximized") << true << "M" << "" << "restore minimize close";
    // For a maximized window Move depends on SetMoveable(), while a parked window has it in any
    // case, just as it can be dragged in dragMaximized().
    QTest::newRow("maximized, moveable") << true << "M" << "moveable" << "restore move minimize close";
    QTest::newRow("mini") << true << "S" << "" << "restore move maximize close";
    QTest::newRow("mini while maximized") << true << "MS" << "" << "restore move maximize close";
    QTest::newRow("mini, setting off") << false << "S" << "" << "restore move close";
    // Minimizing hides the window: SetSysmenuState decides Move and Minimize.
    QTest::newRow("hides, normal, no minimize button")
        << true << "" << "hides nomin" << "move size minimize maximize close";
    QTest::newRow("hides, maximized") << true << "M" << "hides" << "restore minimize close";
    // Once minimizing hides the window, SetMoveable() no longer decides about Move for a maximized
    // window; the application's mini-mode flag does, as the next row shows.
    QTest::newRow("hides, maximized, moveable") << true << "M" << "hides moveable" << "restore minimize close";
    QTest::newRow("hides, maximized, app in mini mode")
        << true << "M" << "hides appmini" << "restore move minimize close";
    QTest::newRow("app in mini mode, not hiding") << true << "M" << "appmini" << "restore minimize close";
}

void TestTitleBar::systemMenuItems()
{
    QFETCH(bool, maxSetting);
    QFETCH(QString, steps);
    QFETCH(QString, options);
    setMaxButton(maxSetting);
    Chrome chrome(m_icon);
    chrome.apply(steps);
    // Options are looked up as whole words, so "hides" and "moveable" can be combined in any
    // order. An empty string gives an empty list.
    const QStringList opts = options.split(' ', Qt::SkipEmptyParts);
    chrome.bar->SetMoveable(opts.contains("moveable"));
    chrome.bar->SetMinimizeBehavior(opts.contains("hides"));
    if (opts.contains("nomax"))
        chrome.bar->EnableMaximizeButton(false);
    // The parameter reads the other way round from the name: false grays the close button, true
    // makes it usable.
    if (opts.contains("grayclose"))
        chrome.bar->GrayoutCloseButton(false);
    if (opts.contains("nomin"))
        chrome.bar->EnableMinimizeButton(false);
    // This flag is kept for the whole process and not for this bar; cleanup() takes it back.
    if (opts.contains("appmini"))
        CommonUtils::SetMiniModeFlag();

    // The items are checked after a real press on the icon, with the menu open, so they show the
    // state the bar gave them for this opening.
    QTest::mousePress(chrome.bar, Qt::LeftButton, {}, chrome.iconCentre());
    SystemMenu* menu = chrome.systemMenu();
    QTRY_VERIFY(menu->Menu()->isVisible());
    QTEST(enabledItems(menu), "enabled");
    menu->Menu()->hide();
}

// A press on the icon opens the menu where it was pressed; a second press
// on the icon closes it without opening it again, and the one after opens
// it. Presses elsewhere on the bar never open it.
void TestTitleBar::systemMenuOpensAndRearms()
{
    Chrome chrome(m_icon);
    QMenu* menu = chrome.systemMenu()->Menu();
    // Counts the openings. Visibility alone would not reveal a menu that closed and opened again
    // within one click.
    QSignalSpy opened(menu, &QMenu::aboutToShow);
    QTest::mousePress(chrome.bar, Qt::LeftButton, {}, kGrip);
    QTest::mouseRelease(chrome.bar, Qt::LeftButton, {}, kGrip);
    QVERIFY(!menu->isVisible());

    const QPoint icon = chrome.iconCentre();
    QTest::mouseClick(chrome.bar, Qt::LeftButton, {}, icon);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), chrome.bar->mapToGlobal(icon));

    // The menu is an open popup, so this click goes to it and not to the bar. It closes the menu,
    // and the count of openings must stay at 1.
    QTest::mouseClick(chrome.bar, Qt::LeftButton, {}, icon);
    QTRY_VERIFY(!menu->isVisible());
    QTest::qWait(0);  // the queued re-arm
    QCOMPARE(opened.count(), 1);

    QTest::mouseClick(chrome.bar, Qt::LeftButton, {}, icon);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(opened.count(), 2);

    // A press that reaches the bar while the menu is open (handed on by the
    // menu as it closes) re-arms only.
    QMouseEvent press(QEvent::MouseButtonPress, icon, chrome.bar->mapToGlobal(icon), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Sent directly to the bar, past the popup that would otherwise take it.
    QApplication::sendEvent(chrome.bar, &press);
    QCOMPARE(opened.count(), 2);
    // Ends the press for the bar, so that it does not go on waiting for a release.
    QMouseEvent release(QEvent::MouseButtonRelease, icon, chrome.bar->mapToGlobal(icon), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chrome.bar, &release);

    // Closed some other way (Escape, an item, a click elsewhere), the menu
    // opens again at the next press.
    menu->hide();
    // Lets the event loop run once. The bar accepts the next opening only after a queued call, and
    // without this the following click might come too early.
    QTest::qWait(0);
    QTest::mouseClick(chrome.bar, Qt::LeftButton, {}, icon);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(opened.count(), 3);
    menu->hide();
    QTest::qWait(0);

    // A hidden icon is never pressed.
    chrome.bar->EnableIcon(false);
    LogCapture log;
    // The same point as before, now without an icon: the press counts as one on the plain bar, and
    // the reason is logged.
    QTest::mouseClick(chrome.bar, Qt::LeftButton, {}, icon);
    QVERIFY(!menu->isVisible());
    QCOMPARE(opened.count(), 3);
    QVERIFY(log.has(LogCapture::expect("%s, %s : title Icon is hidden", kSrc, "isIconPressed")));
}

void TestTitleBar::systemMenuActions_data()
{
    QTest::addColumn<QString>("steps");
    // The item travels as an int, which a test column can hold without registering the enum as a
    // meta type; systemMenuActions() turns it back.
    QTest::addColumn<int>("item");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("closed");

    QTest::newRow("restore from mini") << "S" << int(SystemMenu::Restore) << kStart << false;
    QTest::newRow("restore from maximized") << "M" << int(SystemMenu::Restore) << kStart << false;
    QTest::newRow("minimize") << "" << int(SystemMenu::Minimize) << cell(0, 0) << false;
    QTest::newRow("maximize") << "" << int(SystemMenu::Maximize) << kAvailable << false;
    QTest::newRow("close") << "" << int(SystemMenu::Close) << kStart << true;
}

void TestTitleBar::systemMenuActions()
{
    QFETCH(QString, steps);
    QFETCH(int, item);
    QFETCH(QRect, geometry);
    QFETCH(bool, closed);
    Chrome chrome(m_icon);
    chrome.apply(steps);
    // Opening the menu first brings the items up to date with the window's state. On a disabled
    // action trigger() does nothing, hence the check that it is enabled.
    QTest::mousePress(chrome.bar, Qt::LeftButton, {}, chrome.iconCentre());
    SystemMenu* menu = chrome.systemMenu();
    QTRY_VERIFY(menu->Menu()->isVisible());
    QAction* action = menu->Action(SystemMenu::Item(item));
    QVERIFY(action->isEnabled());
    menu->Menu()->hide();
    action->trigger();
    // Waits, because the action's effect may arrive only through the event loop. In the close row
    // the window is gone from view and its geometry is not compared.
    QTRY_COMPARE(!chrome.window->isVisible(), closed);
    if (!closed)
        QTRY_COMPARE(chrome.geometry(), geometry);
}

// Without a window manager (Xvfb alone) Move and Size are refused, which
// leaves the window as it is.
void TestTitleBar::systemMenuMoveAndSize()
{
    Chrome chrome(m_icon);
    SystemMenu* menu = chrome.systemMenu();
    LogCapture log;
    menu->Action(SystemMenu::Move)->trigger();
    // Size is triggered last, so the test waits for its log line; the line for Move can then be
    // checked without waiting.
    menu->Action(SystemMenu::Size)->trigger();
    QTRY_VERIFY(log.has(LogCapture::expect("%s, %s : the window manager does not resize the window",
                                           "src/core/platform/SystemMenu", "startSize")));
    QVERIFY(log.has(LogCapture::expect("%s, %s : the window manager does not move the window",
                                       "src/core/platform/SystemMenu", "startMove")));
    QCOMPARE(chrome.geometry(), kStart);
    // A handle leads back to the menu it came from, and the handle 0 leads to none.
    QCOMPARE(SystemMenu::FromHandle(menu->Handle()), menu);
    QCOMPARE(SystemMenu::FromHandle(0), nullptr);
}

namespace {
// The window's owner takes over the minimize and close buttons, as a window
// that asks before it closes does; the spies count their clicks.
struct TakenButtons {
    explicit TakenButtons(const Chrome& chrome)
        : minimize(chrome.button("Core_ButtonMinimize"), &QToolButton::clicked)
        , close(chrome.button("Core_ButtonClose"), &QToolButton::clicked)
    {
        // Cuts exactly the two connections that make the buttons work, while the spies keep
        // theirs. From then on a click is counted but has no effect, so a window that still parks
        // or closes was acted on directly and not through its button.
        QObject::disconnect(chrome.button("Core_ButtonMinimize"), &QToolButton::clicked, chrome.bar,
                            &TitleBar::showSmall);
        QObject::disconnect(chrome.button("Core_ButtonClose"), &QToolButton::clicked, chrome.window.data(),
                            &QWidget::close);
    }
    // Groups the clicks by button and not by time: minimize is named first even if close was
    // clicked earlier. A double count shows as a repeated word.
    QString clicked() const
    {
        QStringList names;
        for (int i = 0; i < minimize.count(); ++i)
            names << QStringLiteral("minimize");
        for (int i = 0; i < close.count(); ++i)
            names << QStringLiteral("close");
        return names.join(' ');
    }
    QSignalSpy minimize;
    QSignalSpy close;
};

// Qt's double-click interval for the time of a test.
class DoubleClickInterval {
public:
    // The interval holds for the whole application. The old value is read before the new one is
    // set and comes back in the destructor, also when a failed check leaves the test early.
    explicit DoubleClickInterval(int ms) : m_before(QGuiApplication::styleHints()->mouseDoubleClickInterval())
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms);
    }
    ~DoubleClickInterval() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(m_before); }

private:
    const int m_before;
};
}

void TestTitleBar::closeAndMinimizeGoTheButtonsWay_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("grayClose");
    QTest::addColumn<QString>("clicked");

    QTest::newRow("Minimize item") << "Minimize" << false << "minimize";
    QTest::newRow("Close item") << "Close" << false << "close";
    QTest::newRow("double click on the icon") << "double click" << false << "close";
    // A grayed close button must swallow the double click as well, so no click at all is expected.
    QTest::newRow("double click on the icon, close grayed") << "double click" << true << "";
}

// The system menu's Minimize and Close and a double click on the icon do
// what the buttons do, whatever the window made of the buttons' clicks;
// they neither park nor close the window behind its back.
void TestTitleBar::closeAndMinimizeGoTheButtonsWay()
{
    QFETCH(QString, way);
    QFETCH(bool, grayClose);
    QFETCH(QString, clicked);
    Chrome chrome(m_icon);
    TakenButtons taken(chrome);
    // The argument is negated because false is the value that grays the button.
    chrome.bar->GrayoutCloseButton(!grayClose);
    if (way == "double click") {
        const QPoint icon = chrome.iconCentre();
        QMouseEvent click(QEvent::MouseButtonDblClick, icon, chrome.bar->mapToGlobal(icon), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent() returns only after the bar has handled the event, so this way needs no
        // waiting, unlike the menu action below.
        QApplication::sendEvent(chrome.bar, &click);
    } else {
        QTest::mousePress(chrome.bar, Qt::LeftButton, {}, chrome.iconCentre());
        SystemMenu* menu = chrome.systemMenu();
        QTRY_VERIFY(menu->Menu()->isVisible());
        menu->Menu()->hide();
        menu->Action(way == "Close" ? SystemMenu::Close : SystemMenu::Minimize)->trigger();
        QTRY_VERIFY(!taken.clicked().isEmpty());
    }
    QCOMPARE(taken.clicked(), clicked);
    // The buttons' own connections are cut, so the window can only have vanished or moved if the
    // bar had called close() or showSmall() itself.
    QVERIFY(chrome.window->isVisible());
    QCOMPARE(chrome.geometry(), kStart);
    QVERIFY(!chrome.bar->IsMinimized());
}

void TestTitleBar::realDoubleClickOnTheIcon_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("clicked");

    // At 400 ms the two quick presses count as a double click; with an interval of 0 the same
    // presses are two single ones.
    QTest::newRow("a double click closes") << 400 << "close";
    // Two presses that are no double click: the first opens the menu, the
    // second closes it without opening it again.
    QTest::newRow("two clicks only close the menu") << 0 << "";
}

// Real X clicks: the first press opens the system menu, which takes the
// second one; a double click there is the window's close all the same.
void TestTitleBar::realDoubleClickOnTheIcon()
{
    QFETCH(int, interval);
    // Must be set before the clicks, since Qt compares the time between two presses with the
    // interval in force at that moment.
    DoubleClickInterval doubleClick(interval);
    Chrome chrome(m_icon);
    TakenButtons taken(chrome);
    QMenu* menu = chrome.systemMenu()->Menu();
    QSignalSpy opened(menu, &QMenu::aboutToShow);
    QSignalSpy closed(menu, &QMenu::aboutToHide);
    // Moves the real pointer onto the icon. It stays there for the rest of the test, so the later
    // click needs no position.
    QVERIFY(RealX::mouseMove(chrome.bar->mapToGlobal(chrome.iconCentre())));
    QVERIFY(RealX::doubleClick());
    // The menu must close once and must not open again. Waiting for the close and then for the
    // queued work makes sure that a late second opening would be counted.
    QTRY_COMPARE(closed.count(), 1);
    QTest::qWait(0);  // what the menu queued
    QCOMPARE(opened.count(), 1);
    QVERIFY(!menu->isVisible());
    QTEST(taken.clicked(), "clicked");
    QCOMPARE(chrome.geometry(), kStart);
    // The next press opens the menu again.
    QVERIFY(RealX::click());
    QTRY_COMPARE(opened.count(), 2);
    menu->hide();
}

namespace {
// The order matches the text lists of the language test and the order in itemTexts(); the index is
// all that ties a text to its id.
const char* const kSystemMenuIds[] = {"IDS_SYSMENU_RESTORE",  "IDS_SYSMENU_MOVE",     "IDS_SYSMENU_SIZE",
                                      "IDS_SYSMENU_MINIMIZE", "IDS_SYSMENU_MAXIMIZE", "IDS_SYSMENU_CLOSE"};

// The main frame's language file with the item texts of the system menu;
// an empty text leaves its item out.
QByteArray systemMenuTexts(const QStringList& texts)
{
    // The texts contain "&" to mark the shortcut letter, which has a meaning of its own in the
    // file, so they are escaped: "&Close" is written as "&amp;Close".
    QByteArray file = "<l>";
    for (int i = 0; i < texts.size(); ++i) {
        if (!texts[i].isEmpty())
            file += QByteArray("<item name=\"") + kSystemMenuIds[i] + "\">" + texts[i].toHtmlEscaped().toUtf8() + "</item>";
    }
    return file + "</l>";
}

QStringList itemTexts(SystemMenu* menu)
{
    // The texts are read with their "&" marks, so a shortcut letter that moved or got lost fails
    // the comparison too.
    QStringList texts;
    for (SystemMenu::Item item : {SystemMenu::Restore, SystemMenu::Move, SystemMenu::Size, SystemMenu::Minimize,
                                  SystemMenu::Maximize, SystemMenu::Close})
        texts << menu->Action(item)->text();
    return texts;
}

// A language switch as Qt reports one to its widgets: the application's
// LanguageChange, passed on to every window and delivered.
void switchLanguage(const QString& lang)
{
    // The name is set before the event goes out, because the receivers look up their texts while
    // they handle it.
    Change::SetLangName(lang);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(qApp, &change);
    // The application passes the change on to its windows as posted events; without this call they
    // would wait for the next turn of the event loop and the texts checked right after would still
    // be the old ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}
}

// The items' texts come from the main frame's language file of the current
// language, English where it has none, and follow a switch.
void TestTitleBar::systemMenuFollowsTheLanguage_data()
{
    // "english" is what the en-us file contains, "texts" what the file of the new language
    // contains, and "shown" what the menu must display after the switch. An empty entry means that
    // the file has no such item.
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("shown");
    const QStringList english = {"&Restore-en", "&Move-en", "&Size-en", "Mi&nimize-en", "Ma&ximize-en", "&Close-en"};
    QTest::newRow("German") << "de-de" << english
                            << QStringList({"&Wiederherstellen", "&Verschieben", "&Größe ändern", "Mi&nimieren",
                                            "Ma&ximieren", "&Schließen"})
                            << QStringList({"&Wiederherstellen", "&Verschieben", "&Größe ändern", "Mi&nimieren",
                                            "Ma&ximieren", "&Schließen"});
    QTest::newRow("Arabic") << "ar-sa" << english
                            << QStringList({"استعادة", "نقل", "الحجم", "تصغير", "تكبير", "إغلاق"})
                            << QStringList({"استعادة", "نقل", "الحجم", "تصغير", "تكبير", "إغلاق"});
    // Ids that no file has show the built-in English text.
    QTest::newRow("texts the files lack")
        << "de-de" << QStringList({"&Restore-en", "", "&Size-en", "Mi&nimize-en", "Ma&ximize-en", ""})
        << QStringList({"&Wiederherstellen", "", "&Größe ändern", "Mi&nimieren", "Ma&ximieren", ""})
        << QStringList({"&Wiederherstellen", "&Move", "&Größe ändern", "Mi&nimieren", "Ma&ximieren", "&Close"});
}

void TestTitleBar::systemMenuFollowsTheLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, english);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, shown);
    AppFolder app;
    app.write("plugins/CanopyPlugin/CanopyPlugin_en-us.lang", systemMenuTexts(english));
    app.write(QStringLiteral("plugins/CanopyPlugin/CanopyPlugin_%1.lang").arg(lang), systemMenuTexts(texts));
    // Texts read by an earlier test are not this one's.
    Change::m_languageHash.remove(QStringLiteral("CanopyPlugin"));
    // Puts the language back and forgets the texts read here, however the test ends. Declared
    // after the application folder, it is destroyed before it, while the files still exist.
    struct English {
        ~English()
        {
            Change::SetLangName(QStringLiteral("en-us"));
            Change::m_languageHash.remove(QStringLiteral("CanopyPlugin"));
        }
    } restore;
    Change::SetLangName(QStringLiteral("en-us"));

    Chrome chrome(m_icon);
    SystemMenu* menu = chrome.systemMenu();
    // Starts from the texts built into the program and lays those of the English file over them,
    // so an id missing from the file keeps its built-in text.
    QStringList builtIn = {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "&Close"};
    for (int i = 0; i < english.size(); ++i) {
        if (!english[i].isEmpty())
            builtIn[i] = english[i];
    }
    QCOMPARE(itemTexts(menu), builtIn);
    switchLanguage(lang);
    QCOMPARE(itemTexts(menu), shown);
    // Switching back must give the English texts again, built-in ones included, which shows that
    // nothing of the other language sticks to the items.
    switchLanguage(QStringLiteral("en-us"));
    QCOMPARE(itemTexts(menu), builtIn);
}

void TestTitleBar::popupWindows()
{
    // The bar's own window has the class that is hidden as a popup. It has to be left out, or
    // hiding the popups would hide the main window too. Chrome deletes it.
    ExtendDialog* own = new ExtendDialog;
    Chrome chrome(m_icon, kStart, own);
    // The name is given before the dialog shows, and it is the name that the log lines checked
    // below contain.
    auto shown = [](QDialog* d, const QString& name) {
        d->setObjectName(name);
        d->show();
        return d;
    };
    std::unique_ptr<QDialog> popup(shown(new ExtendDialog, "popup"));
    std::unique_ptr<QDialog> second(shown(new ExtendDialog, "second"));
    std::unique_ptr<QDialog> plain(shown(new QDialog, "plain"));
    std::unique_ptr<QDialog> modal(new ExtendDialog);
    // Set before the dialog is shown, because a change of modality does not take effect on a
    // visible window. A modal dialog has to stay open while the others are hidden.
    modal->setWindowModality(Qt::ApplicationModal);
    shown(modal.get(), "modal");
    // Never shown, so it must not get into the list either; otherwise the restore would open a
    // dialog that the user had not opened.
    std::unique_ptr<QDialog> hidden(new ExtendDialog);
    hidden->setObjectName("hidden");

    LogCapture log;
    chrome.bar->HideAllPopupWindow();
    QVERIFY(!popup->isVisible());
    QVERIFY(!second->isVisible());
    QVERIFY(plain->isVisible());
    QVERIFY(modal->isVisible());
    QVERIFY(own->isVisible());
    QStringList hiddenLines = log.matching("during hide main");
    // The order in which the dialogs are found is not part of the rule, so the lines are sorted
    // before they are compared.
    hiddenLines.sort();
    QCOMPARE(hiddenLines,
             QStringList({LogCapture::expect("%s, %s :hide widget %s during hide main", kSrc, "HideAllPopupWindow",
                                             "popup"),
                          LogCapture::expect("%s, %s :hide widget %s during hide main", kSrc, "HideAllPopupWindow",
                                             "second")}));

    chrome.bar->RestoreAllPopupWindow();
    QVERIFY(popup->isVisible());
    QVERIFY(second->isVisible());
    QVERIFY(!hidden->isVisible());

    // Taken out of the list, a dialog is not shown again.
    chrome.bar->HideAllPopupWindow();
    log.clear();
    chrome.bar->DeletePopupWindow(popup.get());
    // Compares the complete log and not just single lines, so the call must write these three
    // lines, in this order, and no others.
    QCOMPARE(log.lines(), QStringList({
                              LogCapture::expect("%s, %s, %s : Enter", LogCapture::kTime, kSrc, "DeletePopupWindow"),
                              LogCapture::expect("%s, %s, %s : the widget is deleted from list", LogCapture::kTime,
                                                 kSrc, "DeletePopupWindow"),
                              LogCapture::expect("%s, %s, %s : Exit", LogCapture::kTime, kSrc, "DeletePopupWindow"),
                          }));
    chrome.bar->RestoreAllPopupWindow();
    QVERIFY(!popup->isVisible());
    QVERIFY(second->isVisible());

    // Not in the list: only the two trace lines.
    log.clear();
    chrome.bar->DeletePopupWindow(popup.get());
    QCOMPARE(log.count(LogCapture::expect("%s, %s, %s : the widget is deleted from list", LogCapture::kTime, kSrc,
                                          "DeletePopupWindow")),
             0);
    QCOMPARE(log.lines().size(), 2);
}

// A listed dialog destroyed without DeletePopupWindow is skipped when the
// others are shown again.
void TestTitleBar::popupWindowDestroyedWhileListed()
{
    Chrome chrome(m_icon);
    // A plain pointer, as the test itself destroys this dialog while the bar still lists it.
    QDialog* gone = new ExtendDialog;
    gone->show();
    std::unique_ptr<QDialog> kept(new ExtendDialog);
    kept->show();
    chrome.bar->HideAllPopupWindow();
    QVERIFY(!kept->isVisible());
    delete gone;
    // The entry of the destroyed dialog must be passed over without being touched, and it must not
    // keep the one after it from being shown.
    chrome.bar->RestoreAllPopupWindow();
    QVERIFY(kept->isVisible());
}

void TestTitleBar::deletePopupWindowNull()
{
    Chrome chrome(m_icon);
    LogCapture log;
    // Null is turned away right after the "Enter" line, with an exit line of its own that names
    // the reason.
    chrome.bar->DeletePopupWindow(nullptr);
    QCOMPARE(log.lines(), QStringList({
                              LogCapture::expect("%s, %s, %s : Enter", LogCapture::kTime, kSrc, "DeletePopupWindow"),
                              LogCapture::expect("%s, %s, %s : Exit: the widget is null", LogCapture::kTime, kSrc,
                                                 "DeletePopupWindow"),
                          }));
}

// Creates the application object on the platform that the environment selects, which
// initTestCase() then checks. The moc file is included below since ExtendDialog and the test class
// are declared in this .cpp file.
QTEST_MAIN(TestTitleBar)
#include "tst_titlebar.moc"
