// The fading overlay over a black window. The test drives the fader's timer
// itself and only delivers the resulting update requests, so the real timer
// never fires; what the fader painted is read back from the window's backing
// store without painting again. White at alpha a over black reads as grey a.
#include "FaderWidget.h"
#include "LogCapture.h"

#include <QScreen>
#include <QTimer>
#include <QtTest>

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class TestFader : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void constructedHiddenAtTheParentsSize();
    void fadesOutOneStepPerTickAndCloses();
    void extraRepaintAdvancesTheFade();
    void startAgainRunsAnotherFade();
    void withoutStartTheFirstPaintCloses();
    void shownAgainAfterAFadePaintsNothing();
    void nullParentKeepsTheDefaultSize();

private:
    QTimer* timer(FaderWidget& fader) const;
    // The grey level at the fader's centre, as the window now shows it.
    int shownGrey() const;
    // Delivers the posted events (the update requests among them); timers
    // are not posted events, so the fader's own timer does not fire.
    static void deliverUpdates();
    static void tick(QTimer* t);
    // Ticks until the fader closes; the grey seen before each tick.
    QList<int> runToTheEnd(FaderWidget& fader);

    QWidget* m_window = nullptr;
};

namespace {
// The frames of one fade: 255, 230, ... 30, 5; the paint of the last one
// also closes the fader, so it is never seen while the fader is visible.
const QList<int> kFrames = {255, 230, 205, 180, 155, 130, 105, 80, 55, 30, 5};
}

void TestFader::init()
{
    m_window = new QWidget;
    m_window->setGeometry(50, 50, 200, 120);
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    deliverUpdates();
    QCOMPARE(shownGrey(), 0);
}

void TestFader::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

QTimer* TestFader::timer(FaderWidget& fader) const
{
    const QList<QTimer*> timers = fader.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    return timers.size() == 1 ? timers.first() : nullptr;
}

int TestFader::shownGrey() const
{
    const QImage image = m_window->screen()->grabWindow(m_window->winId()).toImage();
    return qRed(image.pixel(image.width() / 2, image.height() / 2));
}

void TestFader::deliverUpdates()
{
    // Events posted while posted events are sent wait for the next pass:
    // showing posts an update-later event, which posts the update request.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents();
}

void TestFader::tick(QTimer* t)
{
    QVERIFY(QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection));
    deliverUpdates();
}

QList<int> TestFader::runToTheEnd(FaderWidget& fader)
{
    QList<int> seen;
    QTimer* t = timer(fader);
    for (int i = 0; i < 20 && fader.isVisible(); ++i) {
        seen << shownGrey();
        tick(t);
    }
    return seen;
}

void TestFader::constructedHiddenAtTheParentsSize()
{
    FaderWidget fader(m_window);
    QCOMPARE(fader.parentWidget(), m_window);
    QCOMPARE(fader.size(), QSize(200, 120));
    QVERIFY(fader.isHidden());
    QTimer* t = timer(fader);
    QVERIFY(t);
    QVERIFY(!t->isActive());
    // It does not follow the parent.
    m_window->resize(300, 200);
    QCOMPARE(fader.size(), QSize(200, 120));
}

void TestFader::fadesOutOneStepPerTickAndCloses()
{
    QPointer<FaderWidget> fader = new FaderWidget(m_window);
    PaintCounter counter(fader);
    fader->start();
    QTimer* t = timer(*fader);
    QVERIFY(t->isActive());
    QCOMPARE(t->interval(), 100);
    QVERIFY(fader->isVisible());
    deliverUpdates();

    // Showing painted the first frame; each tick paints the next.
    const QList<int> seen = runToTheEnd(*fader);
    QCOMPARE(seen.size(), kFrames.size() - 1);
    for (int i = 0; i < seen.size(); ++i)
        QVERIFY2(qAbs(seen[i] - kFrames[i]) <= 1,
                 qPrintable(QStringLiteral("frame %1: grey %2, alpha %3").arg(i).arg(seen[i]).arg(kFrames[i])));
    QCOMPARE(counter.paints, kFrames.size());

    // Gone: hidden, the timer stopped, the window's own content shown; still
    // the window's child, not deleted.
    QVERIFY(fader);
    QVERIFY(fader->isHidden());
    QVERIFY(!t->isActive());
    QCOMPARE(fader->parentWidget(), m_window);
    deliverUpdates();
    QCOMPARE(shownGrey(), 0);
}

void TestFader::extraRepaintAdvancesTheFade()
{
    FaderWidget fader(m_window);
    PaintCounter counter(&fader);
    fader.start();
    deliverUpdates();
    QCOMPARE(shownGrey(), 255);
    fader.repaint();
    QVERIFY2(qAbs(shownGrey() - 230) <= 1, qPrintable(QString::number(shownGrey())));
    tick(timer(fader));
    QVERIFY2(qAbs(shownGrey() - 205) <= 1, qPrintable(QString::number(shownGrey())));
    // Three frames painted, one of them by the repaint: eight ticks remain.
    QCOMPARE(runToTheEnd(fader).size(), 8);
    QVERIFY(fader.isHidden());
    QCOMPARE(counter.paints, kFrames.size());
}

void TestFader::startAgainRunsAnotherFade()
{
    FaderWidget fader(m_window);
    fader.start();
    deliverUpdates();
    runToTheEnd(fader);
    QVERIFY(fader.isHidden());
    QVERIFY(!timer(fader)->isActive());

    PaintCounter counter(&fader);
    fader.start();
    QVERIFY(fader.isVisible());
    QVERIFY(timer(fader)->isActive());
    deliverUpdates();
    QCOMPARE(shownGrey(), 255);
    QCOMPARE(runToTheEnd(fader).size(), kFrames.size() - 1);
    QVERIFY(fader.isHidden());
    QCOMPARE(counter.paints, kFrames.size());
}

void TestFader::withoutStartTheFirstPaintCloses()
{
    FaderWidget fader(m_window);
    PaintCounter counter(&fader);
    fader.show();
    deliverUpdates();
    QCOMPARE(counter.paints, 1);
    QVERIFY(fader.isHidden());
    QCOMPARE(shownGrey(), 0);
}

void TestFader::shownAgainAfterAFadePaintsNothing()
{
    FaderWidget fader(m_window);
    fader.start();
    deliverUpdates();
    runToTheEnd(fader);
    QVERIFY(fader.isHidden());

    // Shown without start(): the spent alpha (below 0) paints as
    // transparent, with no complaint about the colour, and closes it again.
    PaintCounter counter(&fader);
    LogCapture log;
    fader.show();
    deliverUpdates();
    QCOMPARE(counter.paints, 1);
    QVERIFY(fader.isHidden());
    QCOMPARE(shownGrey(), 0);
    QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('\n')));
}

void TestFader::nullParentKeepsTheDefaultSize()
{
    const QSize defaultSize = QWidget().size();
    FaderWidget fader(nullptr);
    QCOMPARE(fader.size(), defaultSize);
    QVERIFY(!fader.parentWidget());
}

QTEST_MAIN(TestFader)
#include "tst_fader.moc"
