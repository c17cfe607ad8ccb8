// portprobe: waits until the modem's "PC UI" serial port is present, for at
// most 80 one-second attempts, and ends with exit code 1. Shows nothing.
#include "MainWindow.h"
#include "OffscreenFallback.h"
#include "PortSearch.h"
#include "SysfsPortSet.h"
#include "WaitLoop.h"
#include "sleeper.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    OffscreenFallback::Apply(argc, argv);
    auto* application = new QApplication(argc, argv);
    auto* window = new MainWindow;

    const QString sysfsRoot = SysfsPortSet::RootFromEnvironment();
    const int result = WaitLoop::Run(
        [&sysfsRoot](long* portNumber) { return PortSearch::FindPort(sysfsRoot, portNumber); },
        [window] {
            if (window->GetSleeper())
                sleeper::sleep(1);
        });

    delete window;
    delete application;
    return result;
}
