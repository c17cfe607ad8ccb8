// The host executable: reads the command line, installs the log, creates the
// application, starts the framework, runs the event loop and shuts the
// framework down at the end.
#include "HostLog.h"
#include "HostOptions.h"
#include "HostSignals.h"
#include "IMainFrameUIService.h"
#include "Screenshot.h"
#include "Startup.h"
#include "StartupReport.h"

#include <QApplication>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {
// Exit code of an installation whose main window cannot come up.
const int kNoMainWindow = 2;

// Ends the event loop the way closing the main window does.
void quitInOrder(int signalNumber)
{
    std::fprintf(stderr, "canopy: %s received, shutting down\n", signalNumber == SIGINT ? "SIGINT" : "SIGTERM");
    if (IMainFrameUIService* frame = Startup::GetMainFrameService()) {
        if (QWidget* window = frame->GetMainWidget())
            window->close();
    }
    QApplication::exit(0);
}
}

int main(int argc, char** argv)
{
    HostSignals::IgnoreFileSizeLimit();
    HostOptions options;
    if (!options.parse(argc, argv))
        return options.exitCode();
    HostLog log(HostLog::defaultPath(), options.verbose());
    qInfo("canopy %s: started, process %lld", CANOPY_VERSION, qint64(QCoreApplication::applicationPid()));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("canopy"));
    QGuiApplication::setDesktopFileName(QStringLiteral(CANOPY_APP_ID));
    Startup::SetSafeMode(options.safeMode());
    Startup::SetUnattended(!options.screenshotFile().isEmpty());

    HostSignals signalQuit;
    QObject::connect(&signalQuit, &HostSignals::quitRequested, &app, &quitInOrder);

    StartupReport report(options.profile());
    auto* startup = new Startup(options.quiet());
    if (!Startup::GetMainFrameService()) {
        std::fprintf(stderr, "canopy: the main window plug-in could not be loaded: %s\n",
                     Startup::GetMainFrameError().toLocal8Bit().constData());
        delete startup;
        Startup::CloseSplashScreen();
        return kNoMainWindow;
    }
    std::unique_ptr<Screenshot> shot;
    if (!options.screenshotFile().isEmpty())
        shot.reset(new Screenshot(options.screenshotFile()));
    const int rc = app.exec();
    shot.reset();
    delete startup;
    // The splash program never outlives the host.
    Startup::CloseSplashScreen();
    return rc;
}
