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

// True when Qt would look for a display that is not there: no platform named
// (QT_QPA_PLATFORM or -platform) and neither an X nor a Wayland display set.
// Qt would then abort with advice to reinstall; say what is missing instead.
bool noDisplay(const HostOptions& options)
{
    return !options.platformNamed() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
}

int main(int argc, char** argv)
{
    HostSignals::IgnoreFileSizeLimit();
    HostOptions options;
    if (!options.parse(argc, argv))
        return options.exitCode();
    if (noDisplay(options)) {
        std::fprintf(stderr, "canopy: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                             "start it in a desktop session, or choose a platform with QT_QPA_PLATFORM\n");
        return kNoMainWindow;
    }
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
