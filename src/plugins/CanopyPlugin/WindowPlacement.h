// Where the main window opens: its geometry from the last time it was
// closed in its normal state, else the default size, always fitted into
// the available area of its screen, so that a screen smaller than the
// window (a high scale factor, a smaller monitor than last time) still
// shows all of it, the status bar included.
#ifndef CANOPY_WINDOWPLACEMENT_H
#define CANOPY_WINDOWPLACEMENT_H

#include <QRect>

class QWidget;

class WindowPlacement {
public:
    // The saved geometry, or a null rectangle when none was saved or the
    // value is not four whole numbers with a positive size.
    static QRect saved();
    // The saved geometry, else defaultSize at the window's position, then
    // fitted to the screen.
    static void restore(QWidget* window, const QSize& defaultSize);
    static void save(const QWidget* window);
};

#endif
