// One drag step of the title bar (its mouseMoveEvent while pressed: the
// available-area check and the window's move) against a bare QWidget::move
// of the same shown window by the same distance. The window goes back and
// forth by one pixel, so every step really moves it. The window system's
// geometry events are drained every so often outside the timing, in both.
// Debug output is off, as in a normal run; offscreen platform.
#include "CommonUtils.h"
#include "TitleBar.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
const QRect kStart(200, 200, 400, 300);
const QPoint kGrip(200, 10);
const int kDrainEvery = 1024;

// Gives the benchmark the handler itself, without the event dispatch.
class DraggedBar : public TitleBar {
public:
    using TitleBar::TitleBar;
    using TitleBar::mouseMoveEvent;
    using TitleBar::mousePressEvent;
};

struct Window {
    Window()
    {
        widget.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        bar = new DraggedBar(&widget, 0);
        QRect rect(0, 0, kStart.width(), 29);
        bar->ShowWindow(rect);
        widget.setGeometry(kStart);
        widget.show();
        QApplication::processEvents();
    }
    QWidget widget;
    DraggedBar* bar;
};

void drain(benchmark::State& state, std::int64_t step)
{
    if (step % kDrainEvery != 0)
        return;
    state.PauseTiming();
    QApplication::processEvents();
    state.ResumeTiming();
}

QMouseEvent move(const QPoint& pos)
{
    return QMouseEvent(QEvent::MouseMove, pos, pos, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
}

void BM_DragStep(benchmark::State& state)
{
    Window window;
    QMouseEvent press(QEvent::MouseButtonPress, kGrip, kGrip, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    window.bar->mousePressEvent(&press);
    // One pixel right, then one back: relative to the window where it is.
    QMouseEvent right = move(kGrip + QPoint(1, 0));
    QMouseEvent left = move(kGrip - QPoint(1, 0));
    std::int64_t step = 0;
    for (auto _ : state) {
        window.bar->mouseMoveEvent((++step & 1) ? &right : &left);
        drain(state, step);
    }
    if (window.widget.pos() != kStart.topLeft() && window.widget.pos() != kStart.topLeft() + QPoint(1, 0))
        state.SkipWithError("the window did not follow the drag");
}

// The same step delivered as an event, as the application delivers it.
void BM_DragStepEvent(benchmark::State& state)
{
    Window window;
    QMouseEvent press(QEvent::MouseButtonPress, kGrip, kGrip, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    window.bar->mousePressEvent(&press);
    QMouseEvent right = move(kGrip + QPoint(1, 0));
    QMouseEvent left = move(kGrip - QPoint(1, 0));
    std::int64_t step = 0;
    for (auto _ : state) {
        QApplication::sendEvent(window.bar, (++step & 1) ? &right : &left);
        drain(state, step);
    }
}

void BM_BareMove(benchmark::State& state)
{
    Window window;
    const QPoint a = kStart.topLeft() + QPoint(1, 0);
    const QPoint b = kStart.topLeft();
    std::int64_t step = 0;
    for (auto _ : state) {
        window.widget.move((++step & 1) ? a : b);
        drain(state, step);
    }
}

double fastest(const std::vector<double>& runs)
{
    return *std::min_element(runs.begin(), runs.end());
}
}

BENCHMARK(BM_DragStep)->ComputeStatistics("min", fastest);
BENCHMARK(BM_DragStepEvent)->ComputeStatistics("min", fastest);
BENCHMARK(BM_BareMove)->ComputeStatistics("min", fastest);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir userData;
    qputenv("CANOPY_USER_DATA", userData.path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.debug=false"));
    CommonUtils::SetSettings("system", "EnableMaxButton", "false");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
