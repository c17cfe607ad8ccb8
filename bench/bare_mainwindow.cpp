// The baseline for the start-up and settled-cost benchmarks (bench/startup.sh,
// bench/settled.sh): a bare QMainWindow with a menu bar, a toolbar and a
// status bar, which reports its first paint the way `canopy --profile` does,
// in milliseconds since the process started, with its CPU time and peak
// memory at that moment, and then stays idle until it is ended.
#include "FirstPaint.h"
#include "ProcessStats.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare main window"));
    for (const char* title : {"&File", "&Edit", "&View", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("First"));
        menu->addAction(QStringLiteral("Second"));
    }
    QToolBar* bar = window.addToolBar(QStringLiteral("Tools"));
    for (const char* text : {"Connect", "Messages", "Contacts", "Settings"})
        bar->addAction(QString::fromLatin1(text));
    window.statusBar()->addWidget(new QLabel(QStringLiteral("Modem: E3372")));
    window.statusBar()->addPermanentWidget(new QLabel(QStringLiteral("No network")));
    window.setCentralWidget(new QLabel(QStringLiteral("Bare main window")));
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
