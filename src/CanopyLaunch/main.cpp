// The splash program: shows the picture from the folder given as first
// argument until its parent ends the process.
#include "ParentDeath.h"
#include "SplashWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (!ParentDeath::EndWithParent())
        return 0;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    SplashWindow window(args.value(1));
    window.show();
    return app.exec();
}
