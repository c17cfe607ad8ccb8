// The demo's main window as the host brings it up, and its widgets as the
// tests read them.
#ifndef CANOPY_TEST_DEMOWINDOW_H
#define CANOPY_TEST_DEMOWINDOW_H

#include <QString>
#include <memory>

// Calls the test class's start(...); a failed start ends the test function.
// The test includes QtTest itself (some define how it delivers the mouse
// first).
#define START(...)                                                                                                     \
    do {                                                                                                               \
        start(__VA_ARGS__);                                                                                            \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

class QAction;
class QMainWindow;
class QToolButton;
class Startup;

namespace DemoWindow {
// Starts the framework into startup and waits until the main window is
// exposed and shows the outcome of the device step; null, with the failure
// recorded for the running test function, when it does not come up.
QMainWindow* start(std::unique_ptr<Startup>& startup, int waitMs);
// Closes the window, when there is one, and ends the framework; window is
// null afterwards.
void stop(QMainWindow*& window, std::unique_ptr<Startup>& startup);
// The text of a status-bar field by object name.
QString status(const QMainWindow* window, const char* field);
// A button of the main frame's toolbar by command id, or null.
QToolButton* button(const QMainWindow* window, const char* id);
// A menu entry of the window's menus by command id, or null.
QAction* entry(const QMainWindow* window, const char* id);
}

#endif
