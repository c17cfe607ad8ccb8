// The host executable: reads the command line, hands over to the canopy
// that runs for the same user data if there is one, installs the log,
// creates the application, starts the framework, runs the event loop and
// shuts the framework down at the end.
#include "HandOver.h"
#include "HighDpi.h"
#include "HostLog.h"
#include "HostOptions.h"
#include "HostSignals.h"
#include "IMainFrameUIService.h"
#include "InstanceLock.h"
#include "InstanceServer.h"
#include "LogCategories.h"
#include "Screenshot.h"
#include "StartHeader.h"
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

// False when another canopy runs for the user data: this start has handed
// over to it and ends with *exitCode. Where no lock can be had, this start
// runs without one.
bool becomeTheOne(InstanceLock& instance, const HostOptions& options, int* exitCode)
{
    const InstanceLock::Status status = instance.acquire();
    if (status == InstanceLock::Busy) {
        *exitCode = HandOver(options).run(instance);
        return instance.isHeld();
    }
    if (status == InstanceLock::Unavailable)
        std::fprintf(stderr, "canopy: cannot tell whether canopy already runs for this user: %s; starting anyway\n",
                     instance.error().toLocal8Bit().constData());
    return true;
}

// A start with --screenshot ends once the picture is saved, or not.
void endScreenshotRun(int result, const QString& file)
{
    std::fprintf(stderr, "canopy: %s\n", Screenshot::Describe(result, file).toLocal8Bit().constData());
    QApplication::exit(result);
}
}

int main(int argc, char** argv)
{
    HostSignals::IgnoreFileSizeLimit();
    HostOptions options;
    if (!options.parse(argc, argv))
        return options.exitCode();
    InstanceLock instance;
    int handedOver = 0;
    if (!becomeTheOne(instance, options, &handedOver))
        return handedOver;
    if (noDisplay(options)) {
        std::fprintf(stderr, "canopy: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                             "start it in a desktop session, or choose a platform with QT_QPA_PLATFORM\n");
        return kNoMainWindow;
    }
    HostLog::setDefaultRules(options.verbose());
    HostLog log(HostLog::defaultPath(), options.verbose());
    qCInfo(Log::host, "%s", qPrintable(StartHeader::text(QCoreApplication::applicationPid())));

    // Scaled screens: the desktop's scale factor, and pictures and icons
    // taken from their @2x files there.
    HighDpi::enable();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("canopy"));
    QGuiApplication::setDesktopFileName(QStringLiteral(CANOPY_APP_ID));
    Startup::SetSafeMode(options.safeMode());
    Startup::SetUnattended(!options.screenshotFile().isEmpty());

    HostSignals signalQuit;
    QObject::connect(&signalQuit, &HostSignals::quitRequested, &app, &quitInOrder);
    InstanceServer others;
    if (instance.isHeld())
        others.listen(instance.socketPath());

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
    if (!options.screenshotFile().isEmpty()) {
        shot.reset(new Screenshot(options.screenshotFile()));
        QObject::connect(shot.get(), &Screenshot::finished, &app,
                         [&options](int result) { endScreenshotRun(result, options.screenshotFile()); });
    }
    const int rc = app.exec();
    // Starts from here on wait for the lock, which goes with this process.
    others.close();
    shot.reset();
    delete startup;
    // The splash program never outlives the host.
    Startup::CloseSplashScreen();
    return rc;
}
