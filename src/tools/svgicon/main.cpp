// svgicon <picture.svg> <size> <output>: renders the picture into a
// <size> x <size> PNG file, transparent where the picture draws nothing.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv)
{
    bool numeric = false;
    const int size = argc == 4 ? QByteArray(argv[2]).toInt(&numeric) : 0;
    if (!numeric || size <= 0) {
        std::fprintf(stderr, "usage: svgicon <picture.svg> <size> <output>\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svgicon: %s is not a picture that can be drawn\n", argv[1]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    const QString output = QString::fromLocal8Bit(argv[3]);
    // The PNG format is named: the title bar's icon file has no suffix.
    if (!QDir().mkpath(QFileInfo(output).absolutePath()) || !image.save(output, "PNG")) {
        std::fprintf(stderr, "svgicon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
