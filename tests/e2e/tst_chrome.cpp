// The demo's main window in both chromes, on a real X screen of 1600 x 900
// (Xvfb, no window manager, so geometry applies as set), started the way the
// host starts it from a copy of the application folder: the custom title bar
// and frame, the window system's chrome when the setting says so, the tile
// in the mini-mode grid and the way back, the system menu, the close
// question, and the About dialog over the main window. Mouse events go
// through the window, as the platform delivers them, or through the X server
// (RealX) where the order of real presses matters; e2e_chrome_wm runs the
// tile's tests again under a window manager.
#include "CommonUtils.h"
#include "DemoWindow.h"
#include "ExtendDialog.h"
#include "IMainFrameUIService.h"
#include "MessageAnswer.h"
#include "RealX.h"
#include "Startup.h"
#include "SystemMenu.h"
#include "TestEnv.h"
#include "TitleBar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#define QTEST_QPA_MOUSE_HANDLING
#include <QtTest>
#include <memory>

namespace {
// Generous bound: a hang fails the test instead of blocking it.
const int kWaitMs = 30000;
// Differs from the plain set by the customize line; the test of the operator's own About entry
// relies on it.
const char kDemoDevices[] = "device=E3372\ncustomize=canopy-demo\noperator=26201\n";
const char kPlainDevices[] = "device=E3372\noperator=26201\n";
const char kTitle[] = "Canopy Connection Manager";
// Height of the bar in the normal state; as a tile the bar is 30 high, the full height of a cell.
const int kTitleHeight = 29;

// The grid cell of a row (0 = lowest) and a column on the 1600 x 900 screen.
QRect cell(int row, int column)
{
    // Cell (0, 0) is x 0, y 899 - 30 = 869, 160 wide and 30 high. It covers the pixel rows 869 to
    // 898, so the lowest row of the screen, 899, stays free. Row 1 starts at y 839.
    return QRect(160 * column, 899 - 30 * (row + 1), 160, 30);
}

// Searches depth first by object name: an action is compared before its submenu is entered, and
// the first match wins. Null when neither the menu nor its submenus hold the id.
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

// The menu bar's top-level actions are not compared themselves; the search covers the contents of
// their menus. An id that occurs twice gives the one in the leftmost menu.
QAction* command(QMainWindow* window, const char* id)
{
    for (QAction* action : window->menuBar()->actions()) {
        if (QAction* found = action->menu() ? entry(action->menu(), QLatin1String(id)) : nullptr)
            return found;
    }
    return nullptr;
}
}

class TestChrome : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chromeFollowsTheSetting_data();
    void chromeFollowsTheSetting();
    void customChromeWearsTheTitleBar();
    void systemChromeWhenTheSettingIsOff();
    void minimizeParksTheWindowAsATile_data();
    void minimizeParksTheWindowAsATile();
    void systemMenuMinimizeParksAsTheButtonDoes();
    void minimizeButtonNotHoveredAfterRestore();
    void dragMovesTheWindow();
    void closeAsksFirst_data();
    void closeAsksFirst();
    void closeFromCodeDoesNotAsk();
    void closeFromCodeEndsAnOpenQuestion();
    void aboutOpensADialogOverTheWindow_data();
    void aboutOpensADialogOverTheWindow();

private:
    void start(bool custom, const QByteArray& devices = kDemoDevices);
    void start(const QString& setting, bool custom, const QByteArray& devices = kDemoDevices);
    TitleBar* bar() const;
    QToolButton* barButton(const char* name) const;
    QString visibleBarButtons() const;
    QPoint iconCentre() const;
    bool clickSystemMenuItem(SystemMenu::Item item) const;
    void settle() const { QGuiApplication::sync(); }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Startup> m_startup;
    // Turns null by itself when the window is destroyed, so cleanup() can test it whatever the
    // test did to the window. It does not own the window.
    QPointer<QMainWindow> m_window;
};

void TestChrome::init()
{
    m_env.reset(new TestEnv);
}

// Also runs after a failed test. The window goes first, then the framework that supplied it, and
// last the environment that was set up before both.
void TestChrome::cleanup()
{
    // A close from code asks no question, so this cannot block on an open dialog.
    if (m_window)
        m_window->close();
    m_window = nullptr;
    m_startup.reset();
    m_env.reset();
}

// Writes the setting explicitly in both cases; only the overload with a string can leave it
// unwritten.
void TestChrome::start(bool custom, const QByteArray& devices)
{
    start(custom ? QStringLiteral("true") : QStringLiteral("false"), custom, devices);
}

// Setting value: empty = never written.
void TestChrome::start(const QString& setting, bool custom, const QByteArray& devices)
{
    // Has to come before the framework starts below, as the chrome is already checked right after
    // the start. The same goes for the device file.
    if (!setting.isEmpty())
        CommonUtils::SetSettings(QStringLiteral("mainframe"), QStringLiteral("customtitle"), setting);
    m_env->writeFile(QStringLiteral("devices.conf"), devices);
    m_startup.reset(new Startup(true));
    IMainFrameUIService* frame = Startup::GetMainFrameService();
    QVERIFY(frame);
    // A failing check leaves only this function, so tests call it through START, which looks at
    // the recorded failure and returns from the test as well.
    QCOMPARE(frame->IsCustomTitle(), custom);
    m_window = qobject_cast<QMainWindow*>(frame->GetMainWidget());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    auto* device = m_window->statusBar()->findChild<QLabel*>(QStringLiteral("StatusDevice"));
    QVERIFY(device);
    // Wait for the device step's result, so that a test does not begin while the status bar is
    // still changing.
    QVERIFY(QTest::qWaitFor([device] { return device->text().startsWith(QLatin1String("Modem: ")); }, kWaitMs));
    settle();
}

// The main window's own title bar (not a dialog's).
TitleBar* TestChrome::bar() const
{
    // Dialogs opened over the window are its children too, so a recursive search could return the
    // bar of one of them. Null with the system chrome.
    return m_window->findChild<TitleBar*>(QString(), Qt::FindDirectChildrenOnly);
}

QToolButton* TestChrome::barButton(const char* name) const
{
    // Needs the custom chrome, since bar() is null without it.
    return bar()->findChild<QToolButton*>(QLatin1String(name));
}

// Gives the names in the fixed order of the list below, not in layout order, so a test can compare
// the whole set as one string such as "minimize close". A button counts as visible only if its
// parents are visible too.
QString TestChrome::visibleBarButtons() const
{
    QStringList shown;
    const QList<QPair<const char*, const char*>> names = {{"Core_ButtonMinimize", "minimize"},
                                                          {"Core_ButtonMaximize", "maximize"},
                                                          {"Core_ButtonRestore", "restore"},
                                                          {"Core_ButtonClose", "close"}};
    for (const auto& name : names) {
        if (barButton(name.first)->isVisible())
            shown << name.second;
    }
    return shown.join(' ');
}

// The bar's icon, in global coordinates.
QPoint TestChrome::iconCentre() const
{
    auto* icon = bar()->findChild<QLabel*>(QStringLiteral("Core_LabelTitleIcon"));
    return icon->mapToGlobal(icon->rect().center());
}

// Opens the window's system menu from its icon and chooses an item, with
// the real mouse.
bool TestChrome::clickSystemMenuItem(SystemMenu::Item item) const
{
    SystemMenu* menu = SystemMenu::Of(m_window);
    if (!RealX::mouseMove(iconCentre()) || !RealX::click())
        return false;
    if (!QTest::qWaitFor([menu] { return menu->Menu()->isVisible(); }, kWaitMs))
        return false;
    QMenu* shown = menu->Menu();
    const QPoint place = shown->mapToGlobal(shown->actionGeometry(menu->Action(item)).center());
    return RealX::mouseMove(place) && RealX::click();
}

void TestChrome::chromeFollowsTheSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("custom");
    QTest::newRow("never set: the demo's own chrome") << "" << true;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("false") << "false" << false;
    // Only "true" is expected to select the custom chrome; another non-empty value gives the
    // system's.
    QTest::newRow("anything else") << "yes" << false;
}

// The main window and the dialogs take the same answer from the service.
void TestChrome::chromeFollowsTheSetting()
{
    QFETCH(QString, setting);
    QFETCH(bool, custom);
    START(setting, custom);
    QCOMPARE(m_window->windowFlags().testFlag(Qt::FramelessWindowHint), custom);
    QCOMPARE(bar() != nullptr, custom);
    // Never shown: the dialog is asked for its chrome straight after construction. As a local it
    // is destroyed before cleanup() closes its parent window.
    ExtendDialog dialog(m_window, Qt::WindowCloseButtonHint, WIDGET_NORMAL);
    QCOMPARE(dialog.IsCusTitle(), custom);
}

void TestChrome::customChromeWearsTheTitleBar()
{
    START(true);
    QVERIFY(m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(bar());
    QVERIFY(bar()->isVisible());
    QCOMPARE(bar()->geometry(), QRect(0, 0, m_window->width(), kTitleHeight));
    QCOMPARE(visibleBarButtons(), QStringLiteral("minimize close"));
    // The restore button is hidden in this state but needs its icon once the window is a tile.
    for (const char* name : {"Core_ButtonMinimize", "Core_ButtonRestore", "Core_ButtonClose"})
        QVERIFY2(!barButton(name)->icon().isNull(), name);
    auto* title = bar()->findChild<QLabel*>(QStringLiteral("Core_LabelTitle"));
    // The label pads the title with a blank on either side, which the expected text has to
    // include.
    QCOMPARE(title->text(), QStringLiteral(" %1 ").arg(kTitle));
    auto* icon = bar()->findChild<QLabel*>(QStringLiteral("Core_LabelTitleIcon"));
    QVERIFY(icon->isVisible());
    QVERIFY(!icon->pixmap(Qt::ReturnByValue).isNull());
    // The window's parts lie below the bar, inside the frame.
    QVERIFY(m_window->menuBar()->isVisible());
    // The bar fills the pixel rows 0 to 28, so 29 is the first row the menu bar may use.
    QVERIFY(m_window->menuBar()->geometry().top() >= kTitleHeight);
    // The window's last pixel row is height - 1. The status bar has to end above it, which leaves
    // at least one row for the frame.
    QVERIFY(m_window->statusBar()->geometry().bottom() < m_window->height() - 1);
    // The title follows the language.
    QAction* german = command(m_window, "IDS_MENU_LANG_DE");
    QVERIFY(german);
    // The label is compared directly after the trigger, without waiting, so the language change
    // has to reach the title bar synchronously.
    german->trigger();
    QCOMPARE(title->text(), QStringLiteral(" Canopy Verbindungsmanager "));
}

void TestChrome::systemChromeWhenTheSettingIsOff()
{
    START(false);
    QVERIFY(!m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Searches recursively, unlike bar(), so a title bar nested deeper in the window would fail
    // the test as well.
    QVERIFY(!m_window->findChild<TitleBar*>());
    QCOMPARE(m_window->windowTitle(), QLatin1String(kTitle));
    // With the system chrome the frame lies outside the window's own coordinates, so the menu bar
    // starts at the very top.
    QCOMPARE(m_window->menuBar()->geometry().top(), 0);
}

void TestChrome::minimizeParksTheWindowAsATile_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("restore button") << "restore button";
    QTest::newRow("double click on the tile") << "double click";
    QTest::newRow("show from the tray menu") << "tray";
}

// Goes to the tile and back by one of three ways, then repeats the trip with the buttons. The same
// title label is used throughout, so its pointer stays valid across both states.
void TestChrome::minimizeParksTheWindowAsATile()
{
    QFETCH(QString, way);
    START(true);
    // A place away from the grid, so that coming back to the old geometry cannot be confused with
    // staying in the cell.
    m_window->move(300, 200);
    settle();
    const QRect before = m_window->geometry();
    QTest::mouseClick(barButton("Core_ButtonMinimize"), Qt::LeftButton);
    settle();
    QVERIFY(bar()->IsMinimized());
    // That is x 0, y 869, 160 wide and 30 high. The bar then fills the whole tile, one pixel
    // higher than in the normal state.
    QCOMPARE(m_window->geometry(), cell(0, 0));
    QCOMPARE(bar()->geometry(), QRect(0, 0, 160, 30));
    QCOMPARE(visibleBarButtons(), QStringLiteral("restore close"));
    QVERIFY(!m_window->menuBar()->isVisible());
    QVERIFY(!m_window->statusBar()->isVisible());
    QVERIFY(!m_window->centralWidget()->isVisible());
    // The title is elided on the tile, the whole of it in the tooltip.
    auto* title = bar()->findChild<QLabel*>(QStringLiteral("Core_LabelTitle"));
    QVERIFY2(title->text().endsWith(QChar(0x2026)), qPrintable(title->text()));
    QCOMPARE(title->toolTip(), QStringLiteral(" %1 ").arg(kTitle));

    if (way == "restore button") {
        QTest::mouseClick(barButton("Core_ButtonRestore"), Qt::LeftButton);
    } else if (way == "double click") {
        // The point lies on the title label, and the event is delivered through the window, so the
        // double click has to work with the label under the cursor.
        QTest::mouseDClick(bar(), Qt::LeftButton, Qt::NoModifier, title->geometry().center());
    } else {
        auto* tray = m_window->findChild<QMenu*>(QStringLiteral("TrayMenu"));
        QVERIFY(tray);
        // The action is triggered without opening the tray menu, so the test does not depend on a
        // system tray.
        entry(tray, "IDS_MENU_SHOW")->trigger();
    }
    settle();
    QVERIFY(!bar()->IsMinimized());
    // Compares position and size together; the tile must not leave its 160 x 30 behind.
    QCOMPARE(m_window->geometry(), before);
    QCOMPARE(visibleBarButtons(), QStringLiteral("minimize close"));
    QVERIFY(m_window->menuBar()->isVisible());
    QVERIFY(m_window->statusBar()->isVisible());
    QVERIFY(m_window->centralWidget()->isVisible());
    QCOMPARE(bar()->geometry(), QRect(0, 0, before.width(), kTitleHeight));
    QCOMPARE(title->text(), QStringLiteral(" %1 ").arg(kTitle));
    // The tooltip stands in for the elided title only, so it is empty again once the whole title
    // fits.
    QCOMPARE(title->toolTip(), QString());

    // The cell is free again: the next tile takes it.
    QTest::mouseClick(barButton("Core_ButtonMinimize"), Qt::LeftButton);
    settle();
    QCOMPARE(m_window->geometry(), cell(0, 0));
    QTest::mouseClick(barButton("Core_ButtonRestore"), Qt::LeftButton);
    settle();
    QCOMPARE(m_window->geometry(), before);
}

// The system menu's Minimize parks the window where the minimize button
// does: the tile in the grid's first cell, whole on the screen, showing
// only the bar.
void TestChrome::systemMenuMinimizeParksAsTheButtonDoes()
{
    START(true);
    m_window->move(300, 200);
    settle();
    const QRect before = m_window->geometry();
    QTest::mouseClick(barButton("Core_ButtonMinimize"), Qt::LeftButton);
    QTRY_VERIFY(bar()->IsMinimized());
    settle();
    const QRect tile = m_window->geometry();
    QTest::mouseClick(barButton("Core_ButtonRestore"), Qt::LeftButton);
    QTRY_VERIFY(!bar()->IsMinimized());
    QTRY_COMPARE(m_window->geometry(), before);

    QVERIFY(clickSystemMenuItem(SystemMenu::Minimize));
    QTRY_VERIFY(bar()->IsMinimized());
    settle();
    QTRY_COMPARE(m_window->geometry(), tile);
    QCOMPARE(tile.size(), QSize(160, 30));
    QVERIFY(m_window->screen()->availableGeometry().contains(tile));
    QCOMPARE(visibleBarButtons(), QStringLiteral("restore close"));
    QVERIFY(!m_window->menuBar()->isVisible());
    QVERIFY(!m_window->centralWidget()->isVisible());
}

// The minimize button hides itself under the mouse that clicks it. Back
// from the tile through the tray menu, with the mouse gone elsewhere and
// never over the tile, it looks as before it was hovered.
void TestChrome::minimizeButtonNotHoveredAfterRestore()
{
    START(true);
    m_window->move(300, 200);
    settle();
    QToolButton* minimize = barButton("Core_ButtonMinimize");
    const QPoint away(1500, 100);
    QVERIFY(RealX::mouseMove(away));
    QTRY_VERIFY(!minimize->underMouse());
    const QImage plain = minimize->grab().toImage();
    QVERIFY(RealX::mouseMove(minimize->mapToGlobal(minimize->rect().center())));
    QTRY_VERIFY(minimize->underMouse());
    // The hovered look differs, or the comparison below could not fail.
    QTRY_VERIFY(minimize->grab().toImage() != plain);

    QVERIFY(RealX::click());
    QTRY_VERIFY(bar()->IsMinimized());
    settle();
    QVERIFY(RealX::mouseMove(away));
    auto* tray = m_window->findChild<QMenu*>(QStringLiteral("TrayMenu"));
    QVERIFY(tray);
    entry(tray, "IDS_MENU_SHOW")->trigger();
    QTRY_VERIFY(!bar()->IsMinimized());
    settle();
    QVERIFY(minimize->isVisible());
    QVERIFY(!minimize->rect().contains(minimize->mapFromGlobal(QCursor::pos())));
    QVERIFY(!minimize->underMouse());
    QCOMPARE(minimize->grab().toImage(), plain);
}

void TestChrome::dragMovesTheWindow()
{
    START(true);
    m_window->move(300, 200);
    settle();
    // Halfway along the bar and 10 pixels down, inside its height of 29.
    const QPoint grip(m_window->width() / 2, 10);
    QTest::mousePress(bar(), Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(bar(), grip + QPoint(40, 25));
    settle();
    // The bar came along: the cursor is over the same point of it again.
    QTest::mouseRelease(bar(), Qt::LeftButton, Qt::NoModifier, grip);
    settle();
    // The window stood at (300, 200) and the cursor moved by (40, 25), which gives (340, 225). The
    // release adds nothing, as it happens at the grip point of the moved bar.
    QCOMPARE(m_window->pos(), QPoint(340, 225));
}

void TestChrome::closeAsksFirst_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    for (const char* answer : {"IDS_CANOPY_NO", "IDS_CANOPY_YES"}) {
        const bool yes = QByteArray(answer) == "IDS_CANOPY_YES";
        const QString suffix = yes ? QStringLiteral(", yes") : QStringLiteral(", no");
        QTest::newRow(qPrintable("title bar's close button" + suffix)) << true << "close button" << answer << yes;
        QTest::newRow(qPrintable("Quit, custom chrome" + suffix)) << true << "quit" << answer << yes;
        QTest::newRow(qPrintable("Quit, system chrome" + suffix)) << false << "quit" << answer << yes;
        QTest::newRow(qPrintable("window system's close" + suffix)) << false << "window system" << answer << yes;
        QTest::newRow(qPrintable("system menu's Close" + suffix)) << true << "system menu" << answer << yes;
        QTest::newRow(qPrintable("double click on the icon" + suffix)) << true << "icon" << answer << yes;
    }
}

void TestChrome::closeAsksFirst()
{
    QFETCH(bool, custom);
    QFETCH(QString, way);
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    START(custom);
    MessageAnswer reply(answer);
    if (way == "close button") {
        QTest::mouseClick(barButton("Core_ButtonClose"), Qt::LeftButton);
    } else if (way == "quit") {
        QAction* quit = command(m_window, "IDS_MENU_QUIT");
        QVERIFY(quit);
        quit->trigger();
    } else if (way == "system menu") {
        QVERIFY(clickSystemMenuItem(SystemMenu::Close));
    } else if (way == "icon") {
        // With the real mouse: the first press opens the system menu.
        QVERIFY(RealX::mouseMove(iconCentre()));
        QVERIFY(RealX::doubleClick());
    } else {
        // As the platform hands on the window manager's close request.
        QCloseEvent request;
        QCoreApplication::sendEvent(m_window->windowHandle(), &request);
    }
    // The system menu's choices come once the menu has gone.
    QVERIFY2(QTest::qWaitFor([&reply] { return reply.clicked(); }, kWaitMs), "no question was asked");
    QCOMPARE(reply.text(), QStringLiteral(" Quit Canopy Connection Manager?"));
    QCOMPARE(reply.dialogParent(), static_cast<QWidget*>(m_window));
    QCOMPARE(!m_window->isVisible(), closed);
    // The question is gone either way.
    QVERIFY(!MessageAnswer::find(answer));
}

// The host's quit on a signal and the application's shutdown close the
// window from code: nothing asks, so nothing waits for an answer.
void TestChrome::closeFromCodeDoesNotAsk()
{
    START(true);
    // The result is true only if the window accepted the close event.
    QVERIFY(m_window->close());
    QVERIFY(!m_window->isVisible());
    QVERIFY(!MessageAnswer::find(QStringLiteral("IDS_CANOPY_YES")));
}

// The host's quit on a signal may come while the user is being asked: the
// question ends with the window, and the Quit that asked returns.
void TestChrome::closeFromCodeEndsAnOpenQuestion()
{
    START(true);
    bool asked = false;
    QTimer poll;
    // Fires while quit->trigger() is still blocked in the question's event loop. It finds the Yes
    // button there, which shows that the question is open, and closes the window underneath it.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!MessageAnswer::find(QStringLiteral("IDS_CANOPY_YES")))
            return;
        // Stopped first, so that events handled during close() cannot start a second close.
        poll.stop();
        asked = true;
        m_window->close();
    });
    poll.start(20);
    // Should the question stay open, No ends it and the test fails.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [] {
        if (QPushButton* no = MessageAnswer::find(QStringLiteral("IDS_CANOPY_NO")))
            no->click();
    });
    watchdog.start(kWaitMs);
    QAction* quit = command(m_window, "IDS_MENU_QUIT");
    QVERIFY(quit);
    quit->trigger();
    // A single-shot timer is inactive once it has fired. Still being active shows that the close
    // ended the question, not the watchdog's No.
    QVERIFY(watchdog.isActive());
    QVERIFY(asked);
    QVERIFY(!m_window->isVisible());
    QVERIFY(!MessageAnswer::find(QStringLiteral("IDS_CANOPY_YES")));
}

void TestChrome::aboutOpensADialogOverTheWindow_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QByteArray>("devices");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("custom chrome") << true << QByteArray(kPlainDevices) << "IDS_MENU_ABOUT"
                                   << "Canopy connects your computer to the internet through a USB mobile-broadband modem.";
    QTest::newRow("system chrome") << false << QByteArray(kPlainDevices) << "IDS_MENU_ABOUT"
                                   << "Canopy connects your computer to the internet through a USB mobile-broadband modem.";
    // %1: the network's name as the status bar shows it.
    QTest::newRow("operator's service") << true << QByteArray(kDemoDevices) << "IDS_MENU_ABOUT_OPERATOR"
                                        << "Your mobile broadband service comes from %1.";
}

void TestChrome::aboutOpensADialogOverTheWindow()
{
    QFETCH(bool, custom);
    QFETCH(QByteArray, devices);
    QFETCH(QString, id);
    QFETCH(QString, text);
    START(custom, devices);
    m_window->move(400, 150);
    settle();
    // The id is a QString in the data table, so it is converted here; the temporary bytes live
    // until the call has returned.
    QAction* about = command(m_window, id.toLatin1().constData());
    QVERIFY(about);
    about->trigger();
    // Looked up right after the trigger, so opening the dialog must not block as the close
    // question does.
    auto* dialog = m_window->findChild<ExtendDialog*>(QStringLiteral("AboutDialog"));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    settle();
    QCOMPARE(dialog->parentWidget(), static_cast<QWidget*>(m_window));
    QCOMPARE(dialog->IsCusTitle(), custom);
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    // Centred over the main window (integer halves of the size differences).
    const QRect main = m_window->geometry();
    const QRect box = dialog->geometry();
    // With a main window at x 400 and 800 wide and a dialog 401 wide, (401 - 800) / 2 is -399 / 2,
    // which C++ truncates to -199, so x is 400 + 199 = 599. Keep this order of terms and the
    // division towards zero, as the comparison is exact to the pixel.
    QCOMPARE(box.topLeft(), QPoint(main.x() - (box.width() - main.width()) / 2,
                                   main.y() - (box.height() - main.height()) / 2));
    if (custom) {
        auto* dialogBar = qobject_cast<TitleBar*>(dialog->GetTileBar());
        QVERIFY(dialogBar);
        QVERIFY(dialogBar->isVisible());
        // Dressed like the main window's.
        auto* close = dialogBar->findChild<QToolButton*>(QStringLiteral("Core_ButtonClose"));
        QVERIFY(close->isVisible());
        QVERIFY(!close->icon().isNull());
    }
    auto* body = dialog->findChild<QLabel*>(QStringLiteral("AboutText"));
    QVERIFY(body);
    const QString network = m_window->statusBar()->findChild<QLabel*>(QStringLiteral("StatusNetwork"))->text();
    // section() takes what follows the prefix: "Network: X" gives "X". The texts of the two plain
    // rows have no %1, so arg() leaves them unchanged.
    QCOMPARE(body->text(), text.arg(network.section(QLatin1String("Network: "), 1)));
    // The addresses are links.
    auto* web = dialog->findChild<QLabel*>(QStringLiteral("IDS_CANOPY_ABOUT_WEB"));
    auto* support = dialog->findChild<QLabel*>(QStringLiteral("IDS_CANOPY_ABOUT_SUPPORT"));
    QVERIFY(web && support);
    QVERIFY2(web->text().contains(QLatin1String("http://www.canopy.test")), qPrintable(web->text()));
    QVERIFY2(support->text().contains(QLatin1String("mailto:support@canopy.test")), qPrintable(support->text()));
    QVERIFY(web->isVisible() && support->isVisible());

    // Once at a time.
    about->trigger();
    // The second trigger came while the dialog was open, so the count must still be one.
    QCOMPARE(m_window->findChildren<ExtendDialog*>(QStringLiteral("AboutDialog")).size(), 1);

    // Becomes null when the dialog is destroyed, so the wait below demands that it is deleted and
    // not merely hidden. The plain pointer must not be used after the click.
    QPointer<ExtendDialog> alive(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("AboutOK")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!alive, kWaitMs);
    // Closing the dialog must leave the main window open.
    QVERIFY(m_window->isVisible());
}

// Supplies main() with an application object for the widgets. The generated file included below
// belongs to the Q_OBJECT class, which is declared in this source and not in a header.
QTEST_MAIN(TestChrome)
#include "tst_chrome.moc"
