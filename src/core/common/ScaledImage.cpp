/*
 * Chooses between an image file and its @2x neighbour by device pixel ratio, reads the choice and
 * marks the result with the ratio it was drawn for. The file choice and the reading meet in load,
 * on which both fitted and icon build.
 */
#include "ScaledImage.h"

#include <QFileInfo>
#include <QImageReader>
#include <QtMath>

QString ScaledImage::doubleName(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const int nameStart = path.size() - name.size();
    const int insertAt = dot > 0 ? nameStart + dot : path.size();
    return QString(path).insert(insertAt, QLatin1String("@2x"));
}

QString ScaledImage::fileFor(const QString& path, qreal ratio)
{
    if (ratio > 1.0 && !path.isEmpty()) {
        const QString twice = doubleName(path);
        if (QFileInfo(twice).isFile())
            return twice;
    }
    return path;
}

namespace {
QImage read(const QString& file, const char* format)
{
    if (format) {
        QImageReader reader(file, format);
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return QImage(file);
}
}

QImage ScaledImage::load(const QString& path, qreal ratio, const char* format)
{
    const QString file = fileFor(path, ratio);
    QImage image = read(file, format);
    if (!image.isNull() && file != path)
        image.setDevicePixelRatio(2.0);
    return image;
}

QPixmap ScaledImage::fitted(const QString& path, const QSize& size, qreal ratio, const char* format)
{
    const qreal r = ratio > 1.0 ? ratio : 1.0;
    const QImage image = load(path, r, format);
    if (image.isNull() || size.isEmpty())
        return QPixmap();
    // Scaling works in device pixels, rounded up: a width of 15 at ratio 1.25 becomes 19. Setting
    // the ratio on the pixmap afterwards brings it back to the requested size.
    const QSize pixels(qCeil(size.width() * r), qCeil(size.height() * r));
    QPixmap pixmap = QPixmap::fromImage(image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(r);
    return pixmap;
}

QIcon ScaledImage::icon(const QString& path, const char* format)
{
    QIcon icon;
    const QImage image = load(path, 1.0, format);
    if (image.isNull())
        return icon;
    icon.addPixmap(QPixmap::fromImage(image));
    // Only the @2x file comes back with a device pixel ratio of 2.
    const QImage large = load(path, 2.0, format);
    if (large.devicePixelRatio() == 2.0)
        icon.addPixmap(QPixmap::fromImage(large));
    return icon;
}
