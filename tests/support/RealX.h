// Real X input and window state for tests on an X display with a window
// manager (canopy_test's WM flag): key and mouse events faked in the server
// through XTest (xdotool), so that they reach the window manager as a user's
// would, and waits for a window's map state and the input focus, read from
// the server on a connection of our own. The waits process Qt's events and
// give up after the bound, returning false; nothing here asserts.
#ifndef CANOPY_TEST_REALX_H
#define CANOPY_TEST_REALX_H

#include <QPoint>
#include <QString>
#include <QWindow>

namespace RealX {

// A key combination as xdotool names it, e.g. "alt+F4", "Escape", "ctrl+a",
// pressed and released on whatever window has the focus.
bool key(const QString& combination);
// Moves the pointer to a point of the screen (global coordinates).
bool mouseMove(const QPoint& global);
// Presses and releases a button (1 left, 2 middle, 3 right) where the pointer is.
bool click(int button = 1);
// Two clicks of a button where the pointer is, 100 ms apart: a double click
// within Qt's interval (400 ms), timed by the server.
bool doubleClick(int button = 1);

// The window is viewable (mapped, with its ancestors), i.e. the window
// manager has shown it.
bool isViewable(WId window);
bool waitViewable(WId window, int boundMs = 5000);
// The window is not viewable any more, or no longer exists.
bool waitNotViewable(WId window, int boundMs = 5000);
// The server's input focus is on the window.
bool waitFocused(WId window, int boundMs = 5000);

}

#endif
