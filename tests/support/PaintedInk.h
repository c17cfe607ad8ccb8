// Where a widget's painting puts its ink across the widget: how far the
// leftmost and the rightmost painted column stand from the edges, against
// the colour of the picture's top-left pixel. A right-aligned text has the
// smaller margin on the right.
#ifndef CANOPY_TEST_PAINTEDINK_H
#define CANOPY_TEST_PAINTEDINK_H

class QImage;

namespace PaintedInk {
struct Margins {
    int left;
    int right;
};
// Both margins are the picture's width when it holds no ink.
Margins margins(const QImage& picture);
}

#endif
