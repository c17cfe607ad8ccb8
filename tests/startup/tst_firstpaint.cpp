// The host's first-paint watch on real widgets, offscreen: it signals once,
// after the watched window's first paint, also for a window that its
// children cover (and that gets no paint event of its own) and for a window
// that comes into being after the watch; other windows' paints do not count.
#include "FirstPaint.h"

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

namespace {
// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// A window filled by one opaque child.
std::unique_ptr<QWidget> coveredWindow()
{
    std::unique_ptr<QWidget> window(new QWidget);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* child = new QWidget;
    child->setAutoFillBackground(true);
    layout->addWidget(child);
    window->resize(200, 100);
    return window;
}
}

class TestFirstPaint : public QObject {
    Q_OBJECT

private slots:
    void windowCoveredByItsChildren();
    void otherWindowsDoNotCount();
};

void TestFirstPaint::windowCoveredByItsChildren()
{
    std::unique_ptr<QWidget> window = coveredWindow();
    PaintCounter own(window.get());
    QWidget* watched = window.get();
    FirstPaint firstPaint([watched] { return watched; });
    QSignalSpy painted(&firstPaint, &FirstPaint::painted);
    window->show();
    QVERIFY(painted.wait(10000));
    // The case this is about: the window itself was never painted.
    QCOMPARE(own.count, 0);

    // Once only.
    window->repaint();
    window->hide();
    window->show();
    QTest::qWait(50);
    QCOMPARE(painted.count(), 1);
}

void TestFirstPaint::otherWindowsDoNotCount()
{
    QWidget* watched = nullptr;
    FirstPaint firstPaint([&watched] { return watched; });
    QSignalSpy painted(&firstPaint, &FirstPaint::painted);
    QWidget other;
    other.resize(100, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTest::qWait(50);
    QCOMPARE(painted.count(), 0);

    std::unique_ptr<QWidget> window = coveredWindow();
    watched = window.get();
    other.repaint();
    QTest::qWait(50);
    QCOMPARE(painted.count(), 0);
    window->show();
    QVERIFY(painted.wait(10000));
}

QTEST_MAIN(TestFirstPaint)
#include "tst_firstpaint.moc"
