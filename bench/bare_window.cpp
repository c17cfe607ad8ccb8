// The baseline for the start-up benchmark: a bare Qt program that shows one
// window and reports its first paint the way `canopy --profile` does, in
// milliseconds since the process started, with its CPU time and peak memory
// at that moment. It keeps running until it is ended.
#include "FirstPaint.h"
#include "ProcessStats.h"

#include <QApplication>
#include <QLabel>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Bare window"));
    FirstPaint firstPaint([&window] { return &window; });
    QObject::connect(&firstPaint, &FirstPaint::painted, [] {
        const double ms = ProcessStats::SinceStartUs() / 1000.0;
        std::printf("first paint of the window: %.1f ms since the process started\n%s\n", ms,
                    qPrintable(ProcessStats::UsageLine(ProcessStats::CurrentUsage())));
        std::fflush(stdout);
    });
    window.resize(640, 440);
    window.show();
    return app.exec();
}
