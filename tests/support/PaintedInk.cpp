/*
 * Compares each pixel with the top-left one and keeps the outermost columns that differ.
 */
#include "PaintedInk.h"

#include <QImage>

namespace PaintedInk {

Margins margins(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb background = image.pixel(0, 0);
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
        }
    }
    if (last < 0)
        return {image.width(), image.width()};
    // With a width of 10 and ink in columns 2 to 6, the margins are 2 and 10 - 1 - 6 = 3.
    return {first, image.width() - 1 - last};
}

}
