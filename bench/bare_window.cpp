// The baseline for the start-up benchmark: a bare Qt program that shows one
// window, saves its picture once shown, and exits.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Bare window"));
    window.resize(640, 440);
    window.show();
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/dev/null");
    QTimer::singleShot(500, [&] {
        window.grab().save(file, "PNG");
        app.quit();
    });
    return app.exec();
}
