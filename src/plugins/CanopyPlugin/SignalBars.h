// The signal quality drawn as bars of rising height, as the toolbar's first
// button and the status bar show it: four bars, as many filled as the
// quality earns, the others as outlines; an unknown quality draws outlines
// only. Rising in the reading direction.
#ifndef CANOPY_SIGNALBARS_H
#define CANOPY_SIGNALBARS_H

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

class QPainter;

class SignalBars {
public:
    static constexpr int kBars = 4;

    // Filled bars for a quality of 0-100 (negative: unknown): none below 10,
    // then one per quarter, so 20 gives one and 80 four.
    static int barsFor(int percent);
    // Draws into rect.
    static void paint(QPainter& painter, const QRectF& rect, int bars, const QColor& color, bool rightToLeft);
    // A picture of size (in device-independent pixels) for the ratio.
    static QPixmap pixmap(QSize size, qreal devicePixelRatio, int bars, const QColor& color, bool rightToLeft);
    // The toolbar's 24 x 24 icon, also at twice the resolution.
    static QIcon icon(int bars, const QColor& color, bool rightToLeft);
};

#endif
