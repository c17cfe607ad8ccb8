// The application's own widget style: while a style sheet is set,
// QApplication::style() hands out a wrapper around it.
#ifndef CANOPY_TEST_APPSTYLE_H
#define CANOPY_TEST_APPSTYLE_H

class QStyle;

namespace AppStyle {
// The style set with QApplication::setStyle; the style sheet is taken off
// for the look and put back.
QStyle* current();
}

#endif
