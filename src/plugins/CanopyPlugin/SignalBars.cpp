/*
 * Works out how many bars a quality fills and draws them by plain geometry. An icon is built from
 * pixmaps, each pixmap is painted by the same routine a widget can call directly, and no state is
 * kept between calls.
 */
#include "SignalBars.h"

#include <QPainter>

int SignalBars::barsFor(int percent)
{
    if (percent < 10)
        return 0;
    // 10 gives 1 + 0 = 1 and 25 gives 2; 100 would give 5, which the cap brings back to 4.
    return qMin(kBars, 1 + percent / 25);
}

void SignalBars::paint(QPainter& painter, const QRectF& rect, int bars, const QColor& color, bool rightToLeft)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A rect 16 wide gives gaps of 1 and bars of (16 - 3) / 4 = 3.25.
    const qreal gap = rect.width() / (kBars * 4.0);
    const qreal width = (rect.width() - gap * (kBars - 1)) / kBars;
    const qreal pen = qMax<qreal>(1.0, width / 5.0);
    for (int i = 0; i < kBars; ++i) {
        const qreal height = rect.height() * (i + 1) / kBars;
        const int slot = rightToLeft ? kBars - 1 - i : i;
        const QRectF bar(rect.left() + slot * (width + gap), rect.bottom() - height, width, height);
        if (i < bars) {
            painter.fillRect(bar, color);
        } else {
            painter.setPen(QPen(color, pen));
            painter.setBrush(Qt::NoBrush);
            // The stroke is centred on its path, so half a pen inwards keeps the outline within
            // the bar.
            painter.drawRect(bar.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
        }
    }
    painter.restore();
}

QPixmap SignalBars::pixmap(QSize size, qreal devicePixelRatio, int bars, const QColor& color, bool rightToLeft)
{
    QPixmap picture(size * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    paint(painter, area.adjusted(area.width() / 8, area.height() / 8, -area.width() / 8, -area.height() / 8), bars,
          color, rightToLeft);
    return picture;
}

QIcon SignalBars::icon(int bars, const QColor& color, bool rightToLeft)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(pixmap(QSize(24, 24), ratio, bars, color, rightToLeft));
    return icon;
}
