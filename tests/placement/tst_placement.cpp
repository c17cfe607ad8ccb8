// Dialog placement without the demo's main window: centring over a mini-mode
// sub-frame, the screen's edges, and every way of finding no main window
// (no container, no main frame plug-in, a main frame without a window).
// The offscreen platform's screen is 800 x 600 at (0, 0).
#include "AppFolder.h"
#include "CommonUtils.h"
#include "ContainerFiles.h"
#include "LogCapture.h"
#include "SourceLines.h"
#include "Startup.h"
#include "TestEnv.h"

#include <QDialog>
#include <QScreen>
#include <QtTest>
#include <memory>

namespace {
using Files = ContainerFiles;
// The source name that the expected log lines carry in front of the method's name.
const char kSrc[] = "src/core/common/CommonUtils";
// The object name by which MoveCentre recognises a sub-frame among the dialog's ancestors.
const char kSubFrame[] = "miniplugin_subframedlg";
// The class id under which GetMainWindow looks for the main frame. Registering the fixture under
// another id makes that lookup fail.
const char kMainFrame[] = "D754AE84-535F-4c18-85F8-F154CFE34DDF";
const char kDevMgr[] = "8772F2BF-3227-4203-AFDD-DBAD1E9D1F98";
const QRect kScreen(0, 0, 800, 600);
// Where a dialog that is not placed stays; a dialog anchored over itself
// would move down to 29.
const QPoint kUntouched(37, 10);
}

// The sub-frame tests build their own widgets and need no container. The main window tests either
// leave the container out or bring one up through start(). The fit tests check the plain rectangle
// arithmetic first and then real windows.
class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The expected positions in the tables are worked out for this screen, so with any other
        // one the whole test stops here.
        QVERIFY(QGuiApplication::primaryScreen());
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), kScreen);
    }
    // Runs before each test and each data row, so every row gets a fresh environment.
    void init() { m_env.reset(new TestEnv); }
    // Takes things down in the reverse order of their creation: the Startup goes before the folder
    // it was started on, and the environment goes last. Tests that did not call start() have null
    // pointers here, which reset() accepts.
    void cleanup()
    {
        m_startup.reset();
        m_app.reset();
        // Set by start(); removed so that it does not reach the next test.
        qunsetenv("CANOPY_FIXTURE_EVENTS");
        m_env.reset();
    }

    void centresOverTheSubFrame_data();
    void centresOverTheSubFrame();
    void nearestSubFrameIsTheAnchor();
    void subFrameInsideAWindowAnchorsWhereItIsOnScreen();
    void dialogNamedLikeTheSubFrameIsNotItsOwnAnchor();

    void withoutContainerThereIsNoMainWindow();
    void withoutMainFramePluginThereIsNoMainWindow();
    void mainFrameWithoutWindow();
    void withoutAnchorTheDialogStaysPut();
    void nullDialog();
    void centrePointWithoutMainWindow();
    void relatedCentreWithoutMainWindowLeavesTheDialog();

    void fitIntoArea_data();
    void fitIntoArea();
    void fitToScreen_data();
    void fitToScreen();
    void fitToScreenLeavesChildWidgetsAlone();

private:
    void start(const QString& mainClsid, const QString& mainUrl);

    // Declared in the order of creation, so destruction of the members runs in the same order as
    // cleanup().
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppFolder> m_app;
    std::unique_ptr<Startup> m_startup;
};

// The unclamped position is the anchor's corner plus half the size difference: 100 + (400 - 300) /
// 2 = 150. The other rows push that result over an edge and give the position it is brought back
// to.
void TestPlacement::centresOverTheSubFrame_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QPoint>("placed");
    QTest::newRow("centred") << QRect(100, 100, 400, 300) << QSize(300, 200) << QPoint(150, 150);
    // (301 - 400) / 2 is -49: integer division toward zero.
    QTest::newRow("odd difference") << QRect(100, 100, 400, 300) << QSize(301, 201) << QPoint(149, 149);
    // 0 + (200 - 300) / 2 is -50, which is brought back to 2, not to 0.
    QTest::newRow("left of the screen") << QRect(0, 100, 200, 300) << QSize(300, 200) << QPoint(2, 150);
    // 600 - 50 = 550 would end at 850. The dialog goes to 800 - 300 - 1 = 499.
    QTest::newRow("past the right edge") << QRect(600, 100, 200, 300) << QSize(300, 200) << QPoint(499, 150);
    // 450 + 50 = 500 would end at exactly 800, and even that is moved to 499: one pixel has to
    // stay free at the right.
    QTest::newRow("one past the right edge") << QRect(450, 100, 400, 300) << QSize(300, 200) << QPoint(499, 150);
    // (100 - 44) / 2 = 28 is raised to 29, while the 30 of the next row stays. The two rows
    // enclose the limit.
    QTest::newRow("top 28 below the area") << QRect(100, 0, 400, 100) << QSize(300, 44) << QPoint(150, 29);
    QTest::newRow("top 30 below the area") << QRect(100, 0, 400, 100) << QSize(300, 40) << QPoint(150, 30);
    QTest::newRow("above the screen") << QRect(100, -200, 400, 100) << QSize(300, 40) << QPoint(150, 29);
    // 400 + 50 = 450 would end at 650, so the top becomes 600 - 200 - 1 = 399. The next row
    // reaches exactly 600 and ends at 399 as well.
    QTest::newRow("past the bottom edge") << QRect(100, 400, 400, 300) << QSize(300, 200) << QPoint(150, 399);
    QTest::newRow("one past the bottom edge") << QRect(100, 350, 400, 300) << QSize(300, 200) << QPoint(150, 399);
    // A negative difference is no special case: 300 + (100 - 400) / 2 and 250 + (100 - 300) / 2
    // both give 150, inside the screen.
    QTest::newRow("larger than the anchor")
        << QRect(300, 250, 100, 100) << QSize(400, 300) << QPoint(150, 150);
}

void TestPlacement::centresOverTheSubFrame()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, dialog);
    QFETCH(QPoint, placed);
    QWidget subFrame;
    subFrame.setObjectName(kSubFrame);
    subFrame.setGeometry(anchor);
    // An unnamed widget in between, so the search has to climb past the dialog's direct parent.
    QWidget panel(&subFrame);
    QDialog box(&panel);
    box.resize(dialog);

    LogCapture log;
    CommonUtils::MoveCentre(&box);
    QCOMPARE(box.geometry(), QRect(placed, dialog));
    // Compared as a whole: with a sub-frame found, GetMainWindow is not asked and adds no lines of
    // its own.
    QCOMPARE(log.lines(), QStringList({LogCapture::expect("%s: %s: Enter", kSrc, "MoveCentre"),
                                       LogCapture::expect("%s: %s: Exit", kSrc, "MoveCentre")}));

    // It stays there once shown.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.geometry(), QRect(placed, dialog));
}

// Both ancestors carry the sub-frame's name, so the search must stop at the first match on its way
// up.
void TestPlacement::nearestSubFrameIsTheAnchor()
{
    QWidget outer;
    outer.setObjectName(kSubFrame);
    outer.setGeometry(50, 50, 600, 500);
    QWidget inner(&outer);
    inner.setObjectName(kSubFrame);
    // Relative to outer, which puts inner at (100, 100) on the screen. The dialog's left is then
    // 100 + (400 - 300) / 2 = 150.
    inner.setGeometry(50, 50, 400, 300);
    QWidget nested(&inner);
    QDialog box(&nested);
    box.resize(300, 200);
    CommonUtils::MoveCentre(&box);
    // Over inner, at (100, 100) on the screen; over outer it would be (200, 200).
    QCOMPARE(box.pos(), QPoint(150, 150));
}

// The sub-frame's own geometry is relative to its window and has to be mapped to the screen first.
// Centring on the raw (10, 10) would give (60, 40) instead of (160, 140).
void TestPlacement::subFrameInsideAWindowAnchorsWhereItIsOnScreen()
{
    QWidget window;
    window.setGeometry(100, 100, 500, 400);
    QWidget subFrame(&window);
    subFrame.setObjectName(kSubFrame);
    subFrame.setGeometry(10, 10, 200, 100);
    QDialog box(&subFrame);
    box.resize(100, 40);
    CommonUtils::MoveCentre(&box);
    // Over the sub-frame's screen rectangle (110, 110, 200 x 100).
    QCOMPARE(box.pos(), QPoint(160, 140));
}

// The search must begin at the parent and not at the dialog. Without a parent or a container
// nothing is left to anchor on, so MoveCentre reports the null and does not move the dialog.
void TestPlacement::dialogNamedLikeTheSubFrameIsNotItsOwnAnchor()
{
    QDialog box;
    box.setObjectName(kSubFrame);
    box.move(kUntouched);
    box.resize(300, 200);
    LogCapture log;
    CommonUtils::MoveCentre(&box);
    QCOMPARE(box.pos(), kUntouched);
    QVERIFY(SourceLines::strip(log.lines())
                .contains(LogCapture::expect("Arg is NULL: %s: %s: %s %s", LogCapture::kTime, kSrc, "MoveCentre",
                                             SourceLines::kLine)));
}

void TestPlacement::withoutContainerThereIsNoMainWindow()
{
    LogCapture log;
    QCOMPARE(CommonUtils::GetMainWindow(), nullptr);
    // Exactly two lines: the method returns right after the failure and logs no Exit.
    QCOMPARE(SourceLines::strip(log.lines()),
             QStringList({LogCapture::expect("%s: %s: %s : %s : Enter", LogCapture::kTime, kSrc, "GetMainWindow",
                                             SourceLines::kLine),
                          LogCapture::expect("%s: %s: Startup::GetPluginContainer failed", kSrc, "GetMainWindow")}));
}

// The container's start-up thread logs as well: lines are looked for, not
// counted.
void TestPlacement::withoutMainFramePluginThereIsNoMainWindow()
{
    // The fixture is registered under an id GetMainWindow does not ask for. Container and main
    // frame service are there, as start() checks, so the plug-in lookup is the step that fails.
    start("C-MAIN", "FixMain");
    LogCapture log;
    QCOMPARE(CommonUtils::GetMainWindow(), nullptr);
    const QStringList lines = SourceLines::strip(log.lines());
    QVERIFY(lines.contains(LogCapture::expect("%s: %s: %s : %s : Enter", LogCapture::kTime, kSrc, "GetMainWindow",
                                              SourceLines::kLine)));
    QVERIFY(lines.contains(LogCapture::expect("%s: %s: pPluginContainer->GetPlugin failed", kSrc, "GetMainWindow")));
    // The missing Exit line shows that the method left at the failed lookup.
    QVERIFY(!lines.contains(LogCapture::expect("%s: %s: %s : %s : Exit", LogCapture::kTime, kSrc, "GetMainWindow",
                                               SourceLines::kLine)));
}

void TestPlacement::mainFrameWithoutWindow()
{
    // The fixture main frame's service reports no window.
    start(kMainFrame, "FixMain");
    LogCapture log;
    QCOMPARE(CommonUtils::GetMainWindow(), nullptr);
    QVERIFY(SourceLines::strip(log.lines())
                .contains(LogCapture::expect("%s: %s: %s : %s : Exit", LogCapture::kTime, kSrc, "GetMainWindow",
                                             SourceLines::kLine)));

    QDialog box;
    box.move(kUntouched);
    CommonUtils::MoveCentre(&box);
    QCOMPARE(box.pos(), kUntouched);
}

// An ordinary parent is no anchor. Centred over it, the dialog would be at 200 + (300 - 120) / 2 =
// 290 and 200 + (300 - 80) / 2 = 310.
void TestPlacement::withoutAnchorTheDialogStaysPut()
{
    QWidget parent;
    parent.setGeometry(200, 200, 300, 300);
    QDialog box(&parent);
    box.setGeometry(QRect(kUntouched, QSize(120, 80)));
    LogCapture log;
    CommonUtils::MoveCentre(&box);
    QCOMPARE(box.geometry(), QRect(kUntouched, QSize(120, 80)));
    const QStringList lines = SourceLines::strip(log.lines());
    // The order tells the path: Enter, then the failed search for a main window, then the null
    // report as the last line, with no Exit after it.
    QCOMPARE(lines.first(), LogCapture::expect("%s: %s: Enter", kSrc, "MoveCentre"));
    QVERIFY(lines.contains(LogCapture::expect("%s: %s: Startup::GetPluginContainer failed", kSrc, "GetMainWindow")));
    QCOMPARE(lines.last(),
             LogCapture::expect("Arg is NULL: %s: %s: %s %s", LogCapture::kTime, kSrc, "MoveCentre", SourceLines::kLine));
    QVERIFY(!lines.contains(LogCapture::expect("%s: %s: Exit", kSrc, "MoveCentre")));
}

// The two methods end differently on null: MoveCentre stops at the argument check without an Exit
// line, while MoveRelatedCentre still logs its Exit.
void TestPlacement::nullDialog()
{
    LogCapture log;
    CommonUtils::MoveCentre(nullptr);
    QCOMPARE(SourceLines::strip(log.lines()),
             QStringList({LogCapture::expect("%s: %s: Enter", kSrc, "MoveCentre"),
                          LogCapture::expect("Arg is NULL: %s: %s: %s %s", LogCapture::kTime, kSrc, "MoveCentre",
                                             SourceLines::kLine)}));
    // Drops the first call's lines, so that last() below speaks for the second call alone.
    log.clear();
    CommonUtils::MoveRelatedCentre(nullptr);
    QCOMPARE(log.lines().last(), LogCapture::expect("%s: %s: Exit", kSrc, "MoveRelatedCentre"));
}

void TestPlacement::centrePointWithoutMainWindow()
{
    LogCapture log;
    QCOMPARE(CommonUtils::GetCentrePoint(), QPoint(0, 0));
    const QStringList lines = SourceLines::strip(log.lines());
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], LogCapture::expect("%s: %s: %s Enter", LogCapture::kTime, kSrc, "GetCentrePoint"));
    QCOMPARE(lines[3], LogCapture::expect("%s: %s: m_pwidgetParent is NULL", kSrc, "GetCentrePoint"));
    QCOMPARE(lines[4], LogCapture::expect("%s: %s: %s Exit", LogCapture::kTime, kSrc, "GetCentrePoint"));
}

// Centring against a missing window would move the dialog to minus half its
// size; it stays where it is.
void TestPlacement::relatedCentreWithoutMainWindowLeavesTheDialog()
{
    QWidget parent;
    parent.resize(500, 400);
    QDialog box(&parent, Qt::Widget);
    // Minus half of this size would be (-150, -100), which cannot be mistaken for the starting
    // position.
    box.setGeometry(QRect(kUntouched, QSize(300, 200)));
    LogCapture log;
    CommonUtils::MoveRelatedCentre(&box);
    QCOMPARE(box.pos(), kUntouched);
    const QStringList lines = log.lines();
    QCOMPARE(lines.first(), LogCapture::expect("%s: %s: %s Enter", LogCapture::kTime, kSrc, "MoveRelatedCentre"));
    QVERIFY(lines.contains(LogCapture::expect("%s: %s: m_pwidgetParent is NULL", kSrc, "MoveRelatedCentre")));
    QCOMPARE(lines.last(), LogCapture::expect("%s: %s: Exit", kSrc, "MoveRelatedCentre"));
}

// Brings up a container with a device manager and a main plug-in, the latter under the class id
// the test chooses. Registry and event variable are in place before the Startup is built, and
// cleanup() takes all of it down again.
void TestPlacement::start(const QString& mainClsid, const QString& mainUrl)
{
    m_app.reset(new AppFolder);
    m_app->writeRegistry(mainClsid,
                         Files::plugin("DevMgr", kDevMgr, "FixDevMgr") + Files::plugin("Main", mainClsid, mainUrl),
                         QStringLiteral("<common><item clsid=\"%1\"/><item clsid=\"%2\"/></common>")
                             .arg(QLatin1String(kDevMgr), mainClsid));
    qputenv("CANOPY_FIXTURE_EVENTS", "detect,flush");
    m_startup.reset(new Startup(true));
    // Both must exist, so that a null main window in the calling test comes from the lookup under
    // test and not from a failed start.
    QVERIFY(Startup::GetPluginContainer());
    QVERIFY(Startup::GetMainFrameService());
}

// A rectangle that fits is moved and keeps its size; it shrinks just where it is larger than the
// area. Most rows use an area of 800 x 450.
void TestPlacement::fitIntoArea_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("fitted");
    const QRect area(0, 0, 800, 450);
    QTest::newRow("inside stays") << QRect(10, 20, 720, 400) << area << QRect(10, 20, 720, 400);
    QTest::newRow("too high, moved up and shrunk") << QRect(0, 0, 720, 480) << area << QRect(0, 0, 720, 450);
    // 300 + 400 = 700 passes the bottom at 450, so the top becomes 450 - 400 = 50.
    QTest::newRow("below the bottom") << QRect(40, 300, 720, 400) << area << QRect(40, 50, 720, 400);
    // 500 + 400 = 900 passes the right edge, so the left becomes 800 - 400 = 400.
    QTest::newRow("past the right") << QRect(500, 10, 400, 200) << area << QRect(400, 10, 400, 200);
    QTest::newRow("above and left") << QRect(-30, -5, 200, 100) << area << QRect(0, 0, 200, 100);
    // Cut to the area in both directions, after which the area's own corner is the one place left.
    QTest::newRow("larger both ways") << QRect(-100, 200, 1600, 960) << area << QRect(0, 0, 800, 450);
    // The limits are the area's edges and not the origin: (0, 0) lies outside and moves to (100,
    // 30).
    QTest::newRow("area off the origin") << QRect(0, 0, 720, 480) << QRect(100, 30, 1500, 870)
                                         << QRect(100, 30, 720, 480);
    // An empty area means no limit; taken literally it would shrink the rectangle to nothing.
    QTest::newRow("no area") << QRect(5, 5, 720, 480) << QRect() << QRect(5, 5, 720, 480);
}

void TestPlacement::fitIntoArea()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, area);
    QFETCH(QRect, fitted);
    QCOMPARE(CommonUtils::FitIntoArea(rect, area), fitted);
}

// On the 800 x 600 screen, with and without a minimum size beyond it.
void TestPlacement::fitToScreen_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("fits") << QRect(50, 60, 720, 480) << QSize() << QRect(50, 60, 720, 480);
    // 800 - 720 = 80 and 600 - 480 = 120: moved, not shrunk.
    QTest::newRow("moved back in") << QRect(300, 400, 720, 480) << QSize() << QRect(80, 120, 720, 480);
    QTest::newRow("larger than the screen") << QRect(20, 10, 1440, 960) << QSize() << QRect(0, 0, 800, 600);
    // The height is cut from 900 but stops at the minimum of 650, which leaves 50 pixels below the
    // screen.
    QTest::newRow("never below the minimum") << QRect(0, 0, 700, 900) << QSize(600, 650) << QRect(0, 0, 700, 650);
}

// Checks the window twice: hidden, against the table, and then shown, where the frame takes part
// of the room and the expected size has to be computed.
void TestPlacement::fitToScreen()
{
    QFETCH(QRect, geometry);
    QFETCH(QSize, minimum);
    QFETCH(QRect, fitted);
    QWidget window;
    // The default QSize is invalid and marks the rows without a minimum.
    if (minimum.isValid())
        window.setMinimumSize(minimum);
    window.setGeometry(geometry);
    CommonUtils::FitToScreen(&window);
    QCOMPARE(window.geometry(), fitted);
    // Shown, the window system's frame (the offscreen platform draws one)
    // has to fit as well.
    window.show();
    // The frame's size is not reliable before the window is on the screen, so the second fit has
    // to wait.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CommonUtils::FitToScreen(&window);
    const QSize frame = window.frameGeometry().size() - window.size();
    // The limit applies to the window with its frame: add the frame, cut to the screen, take the
    // frame off again. A 1440 x 960 window thus ends at 800 x 600 less the frame.
    const QSize wanted = (geometry.size() + frame).boundedTo(kScreen.size()) - frame;
    QCOMPARE(window.size(), wanted.expandedTo(minimum));
    // With a minimum higher than the screen the window cannot lie inside it. What can be asked is
    // that its top left corner, frame included, sits at the screen's.
    if (!minimum.isValid())
        QVERIFY(kScreen.contains(window.frameGeometry()));
    else
        QCOMPARE(window.frameGeometry().topLeft(), kScreen.topLeft());
}

void TestPlacement::fitToScreenLeavesChildWidgetsAlone()
{
    // A null window has to be accepted without a crash; there is no result to compare.
    CommonUtils::FitToScreen(nullptr);
    QWidget window;
    window.resize(400, 300);
    auto* child = new QWidget(&window);
    // Reaches far beyond both its parent and the screen, so any fitting would show. A child's
    // position is relative to its parent and says nothing about the screen.
    child->setGeometry(300, 250, 2000, 1000);
    CommonUtils::FitToScreen(child);
    QCOMPARE(child->geometry(), QRect(300, 250, 2000, 1000));
}

// Widgets need a full QApplication, unlike the converter's test.
QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
