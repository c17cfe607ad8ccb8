// The host executable: creates the application, starts the framework, runs
// the event loop and shuts the framework down at the end.
#include "HostSignals.h"
#include "IMainFrameUIService.h"
#include "Screenshot.h"
#include "Startup.h"
#include "StartupReport.h"

#include <QApplication>
#include <QCommandLineParser>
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("canopy"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Connection manager for USB mobile-broadband modems"));
    parser.addHelpOption();
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Start without the splash screen."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save the main window's picture to <file> once shown, then quit."),
                                        QStringLiteral("file"));
    const QCommandLineOption profile(QStringLiteral("profile"),
                                     QStringLiteral("Print the start-up times once the main window is painted."));
    const QCommandLineOption safeMode(QStringLiteral("safe-mode"),
                                      QStringLiteral("Start with only the main window and the device manager."));
    parser.addOption(quiet);
    parser.addOption(screenshot);
    parser.addOption(profile);
    parser.addOption(safeMode);
    parser.process(app);
    Startup::SetSafeMode(parser.isSet(safeMode));
    Startup::SetUnattended(parser.isSet(screenshot));

    HostSignals signalQuit;
    QObject::connect(&signalQuit, &HostSignals::quitRequested, &app, &quitInOrder);

    StartupReport report(parser.isSet(profile));
    auto* startup = new Startup(parser.isSet(quiet));
    if (!Startup::GetMainFrameService()) {
        std::fprintf(stderr, "canopy: the main window plug-in could not be loaded: %s\n",
                     Startup::GetMainFrameError().toLocal8Bit().constData());
        delete startup;
        Startup::CloseSplashScreen();
        return kNoMainWindow;
    }
    std::unique_ptr<Screenshot> shot;
    if (parser.isSet(screenshot))
        shot.reset(new Screenshot(parser.value(screenshot)));
    const int rc = app.exec();
    shot.reset();
    delete startup;
    // The splash program never outlives the host.
    Startup::CloseSplashScreen();
    return rc;
}
