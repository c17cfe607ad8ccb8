// The host's wait for a settled window on real widgets, offscreen: it
// signals once, when the window is on the screen and painted, no fader
// covers it, and the window's property "settled", where it has one, is
// true; also for a window shown before the wait began.
#include "FaderWidget.h"
#include "SettledWindow.h"

#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

namespace {
std::unique_ptr<QWidget> window()
{
    std::unique_ptr<QWidget> w(new QWidget);
    w->resize(200, 120);
    return w;
}
}

class TestSettledWindow : public QObject {
    Q_OBJECT

private slots:
    void windowWithoutItsWordIsReadyOnceShown();
    void windowThatSaysItWaitsIsNotReady();
    void fadingWindowIsReadyAfterTheFade();
    void windowShownBeforeTheWait();
};

void TestSettledWindow::windowWithoutItsWordIsReadyOnceShown()
{
    std::unique_ptr<QWidget> w = window();
    QWidget* watched = w.get();
    SettledWindow settled([watched] { return watched; });
    QSignalSpy ready(&settled, &SettledWindow::ready);
    QTest::qWait(50);
    QCOMPARE(ready.count(), 0);
    QVERIFY(!SettledWindow::IsSettled(watched));

    w->show();
    QVERIFY(ready.wait(10000));
    QVERIFY(SettledWindow::IsSettled(watched));
    // Once only.
    w->repaint();
    w->setProperty("settled", true);
    QTest::qWait(50);
    QCOMPARE(ready.count(), 1);
}

void TestSettledWindow::windowThatSaysItWaitsIsNotReady()
{
    std::unique_ptr<QWidget> w = window();
    w->setProperty("settled", false);
    QWidget* watched = w.get();
    SettledWindow settled([watched] { return watched; });
    QSignalSpy ready(&settled, &SettledWindow::ready);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(watched));
    w->repaint();
    QTest::qWait(100);
    QCOMPARE(ready.count(), 0);
    QVERIFY(!SettledWindow::IsSettled(watched));

    // Its word alone, with no paint, is enough.
    w->setProperty("settled", true);
    QVERIFY(ready.wait(10000));
}

void TestSettledWindow::fadingWindowIsReadyAfterTheFade()
{
    std::unique_ptr<QWidget> w = window();
    auto* fader = new FaderWidget(w.get());
    QWidget* watched = w.get();
    SettledWindow settled([watched] { return watched; });
    bool fadingAtReady = true;
    connect(&settled, &SettledWindow::ready, this, [&] { fadingAtReady = fader->isVisible(); });
    QSignalSpy ready(&settled, &SettledWindow::ready);
    fader->start();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(watched));
    QVERIFY(!SettledWindow::IsSettled(watched));
    QVERIFY(ready.wait(10000));
    QVERIFY(!fadingAtReady);
    QCOMPARE(ready.count(), 1);
}

void TestSettledWindow::windowShownBeforeTheWait()
{
    std::unique_ptr<QWidget> w = window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTest::qWait(50);
    QWidget* watched = w.get();
    SettledWindow settled([watched] { return watched; });
    QSignalSpy ready(&settled, &SettledWindow::ready);
    QVERIFY(ready.wait(10000));
}

QTEST_MAIN(TestSettledWindow)
#include "tst_settledwindow.moc"
