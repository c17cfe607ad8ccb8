// The host executable: creates the application, starts the framework, runs
// the event loop and shuts the framework down at the end.
#include "Screenshot.h"
#include "Startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("canopy"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Connection manager for USB mobile-broadband modems"));
    parser.addHelpOption();
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Start without the splash screen."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save the main window's picture to <file> once shown, then quit."),
                                        QStringLiteral("file"));
    parser.addOption(quiet);
    parser.addOption(screenshot);
    parser.process(app);

    auto* startup = new Startup(parser.isSet(quiet));
    std::unique_ptr<Screenshot> shot;
    if (parser.isSet(screenshot))
        shot.reset(new Screenshot(parser.value(screenshot)));
    const int rc = app.exec();
    shot.reset();
    delete startup;
    return rc;
}
