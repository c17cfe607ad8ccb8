// Dialog placement over the demo's main window: the framework is started
// from a copy of the application folder, so the main frame plug-in and its
// window are the real ones. The offscreen screen is 800 x 600 at (0, 0), and
// the offscreen platform keeps windows from starting left of or above it.
#include "CommonUtils.h"
#include "IMainFrameUIService.h"
#include "LogCapture.h"
#include "SourceLines.h"
#include "Startup.h"

#include <QDialog>
#include <QScreen>
#include <QtTest>
#include <memory>

namespace {
// The source tag that CommonUtils puts in its log lines.
const char kSrc[] = "src/core/common/CommonUtils";
}

// One framework and one main window serve all the tests: initTestCase() starts them and
// cleanupTestCase() ends them. The window keeps the place the previous test gave it, so a test
// whose result depends on it calls placeMainWindow() first.
class TestPlacementMainFrame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void mainWindowIsTheMainFramesWindow();
    void centrePoint_data();
    void centrePoint();
    void centresOverTheMainWindow_data();
    void centresOverTheMainWindow();
    void subFrameBeatsTheMainWindow();
    void relatedCentre_data();
    void relatedCentre();
    void relatedCentreOfNoDialog();

private:
    void placeMainWindow(const QRect& geometry);

    std::unique_ptr<Startup> m_startup;
    // Not owned: the main frame provides it, and it may only be used while m_startup lives. Null
    // until initTestCase() has fetched it.
    QWidget* m_window = nullptr;
};

void TestPlacementMainFrame::initTestCase()
{
    // The table with a dialog taller than the room below depends on the screen ending at row 600.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 600));
    m_startup.reset(new Startup(true));
    QVERIFY(Startup::GetMainFrameService());
    m_window = Startup::GetMainFrameService()->GetMainWidget();
    QVERIFY(m_window);
    // Geometry set before the window is up could still be changed by its first showing.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Its bars ask for more width than the test geometries give it.
    m_window->setMinimumSize(200, 150);
}

void TestPlacementMainFrame::cleanupTestCase()
{
    // Null if initTestCase() stopped early. The window is closed while the framework behind it
    // still runs.
    if (m_window)
        m_window->close();
    m_startup.reset();
}

void TestPlacementMainFrame::placeMainWindow(const QRect& geometry)
{
    m_window->setGeometry(geometry);
    // The platform may apply a new geometry later, so this runs the event loop until it holds;
    // measuring at once could use the old place.
    QTRY_COMPARE(m_window->geometry(), geometry);
}

void TestPlacementMainFrame::mainWindowIsTheMainFramesWindow()
{
    LogCapture log;
    // The same pointer, not just any window: what CommonUtils finds must be what the main frame
    // service hands out.
    QCOMPARE(CommonUtils::GetMainWindow(), m_window);
    const QStringList lines = SourceLines::strip(log.lines());
    QVERIFY(lines.contains(LogCapture::expect("%s: %s: %s : %s : Enter", LogCapture::kTime, kSrc, "GetMainWindow",
                                              SourceLines::kLine)));
    QVERIFY(lines.contains(LogCapture::expect("%s: %s: %s : %s : Exit", LogCapture::kTime, kSrc, "GetMainWindow",
                                              SourceLines::kLine)));
}

void TestPlacementMainFrame::centrePoint_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QPoint>("centre");
    // Right and bottom are the last column and row: 699 and 519.
    QTest::newRow("on the screen") << QRect(100, 120, 600, 400) << QPoint(399, 319);
    // (10 + 789) / 2 = 399 and (40 + 539) / 2 = 289, both rounded down from a half.
    QTest::newRow("wide") << QRect(10, 40, 780, 500) << QPoint(399, 289);
}

void TestPlacementMainFrame::centrePoint()
{
    QFETCH(QRect, main);
    QFETCH(QPoint, centre);
    placeMainWindow(main);
    LogCapture log;
    QCOMPARE(CommonUtils::GetCentrePoint(), centre);
    const QStringList lines = log.lines();
    QCOMPARE(lines.first(), LogCapture::expect("%s: %s: %s Enter", LogCapture::kTime, kSrc, "GetCentrePoint"));
    // Looked for and not indexed, because GetMainWindow logs its own lines between Enter and Exit.
    QVERIFY(lines.contains(LogCapture::expect("%s: %s: rect x = %d, y = %d, w = %d, y = %d ", kSrc, "GetCentrePoint",
                                              main.x(), main.y(), main.width(), main.height())));
    QVERIFY(lines.contains(LogCapture::expect("%s: %s: pointCentre x = %d, y = %d", kSrc, "GetCentrePoint",
                                              centre.x(), centre.y())));
    QCOMPARE(lines.last(), LogCapture::expect("%s: %s: %s Exit", LogCapture::kTime, kSrc, "GetCentrePoint"));
}

void TestPlacementMainFrame::centresOverTheMainWindow_data()
{
    QTest::addColumn<bool>("parented");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QPoint>("placed");
    // 100 + (600 - 300) / 2 = 250 and 120 + (400 - 200) / 2 = 220, on the screen. The next row
    // expects the same without a parent, so the main window is found through the framework and not
    // through the dialog's ancestors.
    QTest::newRow("child of the main window") << true << QSize(300, 200) << QPoint(250, 220);
    QTest::newRow("without parent") << false << QSize(300, 200) << QPoint(250, 220);
    // Centred at (250, 40), it would end one row below the screen.
    QTest::newRow("taller than the room below") << true << QSize(300, 560) << QPoint(250, 39);
}

void TestPlacementMainFrame::centresOverTheMainWindow()
{
    QFETCH(bool, parented);
    QFETCH(QSize, dialog);
    QFETCH(QPoint, placed);
    placeMainWindow(QRect(100, 120, 600, 400));
    QDialog box(parented ? m_window : nullptr);
    box.resize(dialog);
    CommonUtils::MoveCentre(&box);
    QCOMPARE(box.geometry(), QRect(placed, dialog));
}

void TestPlacementMainFrame::subFrameBeatsTheMainWindow()
{
    placeMainWindow(QRect(100, 120, 600, 400));
    // Qt::Window makes it a window of its own, so its geometry is in screen coordinates although
    // the main window is its parent.
    QWidget subFrame(m_window, Qt::Window);
    subFrame.setObjectName(QStringLiteral("miniplugin_subframedlg"));
    subFrame.setGeometry(400, 300, 200, 100);
    QDialog box(&subFrame);
    box.resize(100, 50);
    CommonUtils::MoveCentre(&box);
    // 400 + (200 - 100) / 2 and 300 + (100 - 50) / 2. Over the main window the dialog would be at
    // (350, 295), so the two anchors can't be mixed up.
    QCOMPARE(box.pos(), QPoint(450, 325));
}

void TestPlacementMainFrame::relatedCentre_data()
{
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QPoint>("placed");
    // The last column and row are used, as in centrePoint: (599 - 299) / 2 = 150 and (399 - 199) /
    // 2 = 100.
    QTest::newRow("even") << QSize(300, 200) << QPoint(150, 100);
    // (599 - 300) / 2 and (399 - 200) / 2, rounded toward zero.
    QTest::newRow("odd") << QSize(301, 201) << QPoint(149, 99);
    // (599 - 800) / 2 and (399 - 600) / 2 are both -100.5, cut to -100. MoveRelatedCentre keeps
    // the negative result, where MoveCentre would move the dialog onto the screen.
    QTest::newRow("larger than the main window") << QSize(801, 601) << QPoint(-100, -100);
}

void TestPlacementMainFrame::relatedCentre()
{
    QFETCH(QSize, dialog);
    QFETCH(QPoint, placed);
    placeMainWindow(QRect(100, 120, 600, 400));
    // As a plain child the dialog is placed relative to the main window, so the window's own
    // offset of (100, 120) doesn't appear in the expected positions.
    QDialog box(m_window, Qt::Widget);
    box.resize(dialog);
    LogCapture log;
    CommonUtils::MoveRelatedCentre(&box);
    QCOMPARE(box.pos(), placed);
    QCOMPARE(log.lines().first(),
             LogCapture::expect("%s: %s: %s Enter", LogCapture::kTime, kSrc, "MoveRelatedCentre"));
    QCOMPARE(log.lines().last(), LogCapture::expect("%s: %s: Exit", kSrc, "MoveRelatedCentre"));
}

void TestPlacementMainFrame::relatedCentreOfNoDialog()
{
    LogCapture log;
    CommonUtils::MoveRelatedCentre(nullptr);
    const QStringList lines = SourceLines::strip(log.lines());
    // With a main window present, the null dialog is what gets reported, and the function still
    // ends with its Exit line.
    QVERIFY(lines.contains(LogCapture::expect("Arg is NULL: %s: %s: %s %s", LogCapture::kTime, kSrc,
                                              "MoveRelatedCentre", SourceLines::kLine)));
    QCOMPARE(lines.last(), LogCapture::expect("%s: %s: Exit", kSrc, "MoveRelatedCentre"));
}

QTEST_MAIN(TestPlacementMainFrame)
#include "tst_placement_mainframe.moc"
