// The demo's main window on a scaled screen: run at the scale factor the
// test entry sets (QT_SCALE_FACTOR 1, 1.5 or 2) on an Xvfb screen of
// 1600 x 900, started the way the host starts it (with the host's high-DPI
// attributes) from a copy of the application folder. The whole window, its
// status bar included, lies within the screen's available area, whatever
// geometry was saved last time; its texts are whole or elided only where
// they do not fit; it can be maximized; and the title bar's icon and glyphs
// and the toolbar's images are drawn with the screen's device pixels.
#include "CommonUtils.h"
#include "DemoWindow.h"
#include "HighDpi.h"
#include "IconPixmaps.h"
#include "Startup.h"
#include "TestEnv.h"
#include "TitleBar.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <memory>

namespace {
const int kWaitMs = 30000;
const char kDevices[] = "device=E3372\ncustomize=canopy-demo\noperator=26201\n";
const QChar kEllipsis(0x2026);

qreal scale()
{
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? factor : 1.0;
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect onScreen(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}
}

class TestScaledWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wholeWindowWithinTheScreen();
    void savedGeometryIsFittedToTheScreen_data();
    void savedGeometryIsFittedToTheScreen();
    void closingSavesTheGeometry();
    void maximizeFillsTheAvailableArea();
    void picturesUseTheDevicePixels();

private:
    void start();
    QRect available() const { return m_pWindow->screen()->availableGeometry(); }
    void verifyTextsWhole();

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Startup> m_startup;
    QMainWindow* m_pWindow = nullptr;
};

void TestScaledWindow::initTestCase()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(screen->devicePixelRatio(), scale());
    QCOMPARE(screen->geometry().size(), QSize(qRound(1600 / scale()), qRound(900 / scale())));
}

void TestScaledWindow::init()
{
    m_env.reset(new TestEnv);
    m_env->writeFile(QStringLiteral("devices.conf"), kDevices);
}

void TestScaledWindow::cleanup()
{
    DemoWindow::stop(m_pWindow, m_startup);
    m_env.reset();
}

void TestScaledWindow::start()
{
    m_pWindow = DemoWindow::start(m_startup, kWaitMs);
    QVERIFY(m_pWindow);
    // The window may still grow for its texts right after it is shown.
    QTest::qWait(50);
}

// Every status field and the title show their text whole, or elided only
// when the whole text does not fit; none is cut off at the window's edge.
void TestScaledWindow::verifyTextsWhole()
{
    const QRect window = onScreen(m_pWindow);
    const QList<QLabel*> fields = m_pWindow->statusBar()->findChildren<QLabel*>();
    QVERIFY(!fields.isEmpty());
    for (const QLabel* field : fields) {
        if (!field->isVisible())
            continue;
        const QString name = field->objectName();
        QVERIFY2(window.contains(onScreen(field)), qPrintable(name + " " + rectText(onScreen(field))));
        const int room = field->contentsRect().width();
        const QFontMetrics metrics = field->fontMetrics();
        QVERIFY2(field->contentsRect().height() >= metrics.height(), qPrintable(name));
        if (field->text().endsWith(kEllipsis)) {
            const QString whole = field->toolTip().section(QLatin1Char('\n'), 0, 0);
            QVERIFY2(metrics.horizontalAdvance(whole) > room, qPrintable(name + ": " + whole));
        } else {
            QVERIFY2(metrics.horizontalAdvance(field->text()) <= room, qPrintable(name + ": " + field->text()));
        }
    }
    auto* title = m_pWindow->findChild<QLabel*>(QStringLiteral("Core_LabelTitle"));
    QVERIFY(title);
    QVERIFY2(title->sizeHint().width() <= title->width(), qPrintable(title->text()));
    QVERIFY(title->height() >= title->fontMetrics().height());
}

void TestScaledWindow::wholeWindowWithinTheScreen()
{
    START();
    QVERIFY2(available().contains(m_pWindow->frameGeometry()),
             qPrintable(rectText(m_pWindow->frameGeometry()) + " in " + rectText(available())));
    QStatusBar* status = m_pWindow->statusBar();
    QVERIFY(status->isVisible());
    QVERIFY2(available().contains(onScreen(status)), qPrintable(rectText(onScreen(status))));
    verifyTextsWhole();
}

// A geometry saved on a screen that was larger (or at a lower scale), and
// one that fits as it is.
void TestScaledWindow::savedGeometryIsFittedToTheScreen_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QRect>("expected");
    const QRect area(0, 0, qRound(1600 / scale()), qRound(900 / scale()));
    // Above the window's least height with the page selector (the
    // installation has pages besides the subscription panel).
    QTest::newRow("fits") << "40,20,640,420" << QRect(40, 20, 640, 420);
    QTest::newRow("larger than the screen") << "-50,-20,1800,1200" << area;
    QTest::newRow("off the bottom right") << "1500,850,640,420"
                                          << QRect(area.right() - 639, area.bottom() - 419, 640, 420);
    QTest::newRow("not a geometry") << "wide" << QRect(0, 0, 720, qMin(480, area.height()));
}

void TestScaledWindow::savedGeometryIsFittedToTheScreen()
{
    QFETCH(QString, saved);
    QFETCH(QRect, expected);
    CommonUtils::SetSettings(QStringLiteral("mainframe"), QStringLiteral("geometry"), saved);
    START();
    // The frameless window has no frame of the window system's.
    QCOMPARE(m_pWindow->frameGeometry(), expected);
    QVERIFY(available().contains(onScreen(m_pWindow->statusBar())));
    verifyTextsWhole();
}

void TestScaledWindow::closingSavesTheGeometry()
{
    START();
    m_pWindow->setGeometry(60, 20, 640, 420);
    QTRY_COMPARE(m_pWindow->geometry(), QRect(60, 20, 640, 420));
    DemoWindow::stop(m_pWindow, m_startup);
    QCOMPARE(CommonUtils::GetSettings(QStringLiteral("mainframe"), QStringLiteral("geometry")),
             QStringLiteral("60,20,640,420"));
    START();
    QCOMPARE(m_pWindow->geometry(), QRect(60, 20, 640, 420));
}

// The demo's defaults allow the maximized window.
void TestScaledWindow::maximizeFillsTheAvailableArea()
{
    START();
    auto* bar = m_pWindow->findChild<TitleBar*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(bar);
    bar->showMax();
    QVERIFY(bar->IsMaximized());
    QTRY_COMPARE(m_pWindow->geometry(), available());
    verifyTextsWhole();
}

// At a ratio above 1 every picture has that many device pixels to a pixel
// (from the @2x files), at ratio 1 one.
void TestScaledWindow::picturesUseTheDevicePixels()
{
    START();
    const qreal ratio = m_pWindow->devicePixelRatioF();
    QCOMPARE(ratio, scale());
    auto* icon = m_pWindow->findChild<QLabel*>(QStringLiteral("Core_LabelTitleIcon"));
    QVERIFY(icon);
    const QPixmap iconPixmap = icon->pixmap(Qt::ReturnByValue);
    QCOMPARE(iconPixmap.devicePixelRatio(), ratio);
    QCOMPARE(iconPixmap.size(), QSize(qCeil(16 * ratio), qCeil(16 * ratio)));

    QList<QToolButton*> buttons;
    for (const char* name : {"Core_ButtonMinimize", "Core_ButtonClose"})
        buttons << m_pWindow->findChild<QToolButton*>(QLatin1String(name));
    for (const char* id : {"IDS_MENU_CONNECT", "IDS_TOOL_SMS", "IDS_MENU_SEARCH"})
        buttons << DemoWindow::button(m_pWindow, id);
    for (QToolButton* button : buttons) {
        QVERIFY(button);
        const QPixmap pixmap = IconPixmaps::forWindow(button->icon(), m_pWindow->windowHandle(), button->iconSize(),
                                                      button->isEnabled() ? QIcon::Normal : QIcon::Disabled);
        QVERIFY2(!pixmap.isNull(), qPrintable(button->objectName()));
        // Qt 6.4 picks an icon's picture by whole scale: at a fractional
        // ratio an icon of a 1x and an @2x file (the title bar's, from the
        // style sheet) gives the 1x picture, where Qt 5 draws the @2x one
        // down to the ratio. An icon of one picture is drawn to the ratio.
        const bool wholeScale = QT_VERSION >= QT_VERSION_CHECK(6, 0, 0) && ratio != qFloor(ratio)
            && button->icon().availableSizes().size() > 1;
        const qreal drawn = wholeScale ? qFloor(ratio) : ratio;
        QCOMPARE(pixmap.devicePixelRatio(), drawn);
        QCOMPARE(pixmap.size(), button->iconSize() * drawn);
    }
}

int main(int argc, char** argv)
{
    // As the host starts.
    HighDpi::enable();
    QApplication app(argc, argv);
    TestScaledWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaledwindow.moc"
