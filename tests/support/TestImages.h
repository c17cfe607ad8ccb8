// Pictures that tests write into application folders.
#ifndef CANOPY_TEST_TESTIMAGES_H
#define CANOPY_TEST_TESTIMAGES_H

#include <QByteArray>
#include <QImage>

namespace TestImages {
// The image as the bytes of a PNG file.
QByteArray png(const QImage& image);
// An image of one colour all over.
QImage solid(const QSize& size, QRgb rgb);
}

#endif
