#include "ScaledImage.h"

#include <QFileInfo>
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

QImage ScaledImage::load(const QString& path, qreal ratio)
{
    const QString file = fileFor(path, ratio);
    QImage image(file);
    if (!image.isNull() && file != path)
        image.setDevicePixelRatio(2.0);
    return image;
}

QPixmap ScaledImage::fitted(const QString& path, const QSize& size, qreal ratio)
{
    const qreal r = ratio > 1.0 ? ratio : 1.0;
    const QImage image = load(path, r);
    if (image.isNull() || size.isEmpty())
        return QPixmap();
    const QSize pixels(qCeil(size.width() * r), qCeil(size.height() * r));
    QPixmap pixmap = QPixmap::fromImage(image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(r);
    return pixmap;
}
