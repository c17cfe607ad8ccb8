// One frame of a vertical scroll bar of 300 pixels: the whole bar painted
// into an image, with the skinned style (its image files looked at on every
// paint, decoded when they changed) against the plain Windows style, and the
// ratio of the two. Debug output is off, as in a normal run; offscreen
// platform.
#include "RatioReporter.h"
#include "WinClassic.h"

#include <QApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
void paintFrames(benchmark::State& state, QStyle* style)
{
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(style);
    bar.setRange(0, 1000);
    bar.setPageStep(100);
    bar.setValue(300);
    bar.resize(bar.sizeHint().width(), 300);
    QImage frame(bar.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bar.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_WinClassic(benchmark::State& state)
{
    WinClassic style;
    if (QImage(style.imageDirectory() + g_strImageVHandle).isNull()) {
        state.SkipWithError("the skin's images are missing beside the benchmark");
        return;
    }
    paintFrames(state, &style);
}

void BM_Windows(benchmark::State& state)
{
    std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Windows")));
    paintFrames(state, style.get());
}

double fastest(const std::vector<double>& runs)
{
    return *std::min_element(runs.begin(), runs.end());
}
}

BENCHMARK(BM_WinClassic)->ComputeStatistics("min", fastest);
BENCHMARK(BM_Windows)->ComputeStatistics("min", fastest);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("skinned against Windows", "BM_WinClassic", "BM_Windows", "at most 2x");
    return 0;
}
