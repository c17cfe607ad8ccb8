/*
 * Encodes pictures as PNG bytes in memory and makes one-colour images, so tests can supply
 * pictures without fixture files.
 */
#include "TestImages.h"

#include <QBuffer>

namespace TestImages {

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage solid(const QSize& size, QRgb rgb)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(rgb);
    return image;
}

}
