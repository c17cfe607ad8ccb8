/*
 * Sends input by running xdotool and reads window state from the X server through xcb. The waits
 * share waitFor(), which keeps one connection for the whole wait and asks the server again in each
 * round. An input function that returns true says that xdotool ran without error, not that a
 * window has handled the event, so a test that needs the effect has to wait for it.
 */
#include "RealX.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

#include <cstdlib>
#include <functional>
#include <memory>
#include <xcb/xcb.h>

namespace RealX {

namespace {

// Runs xdotool to its end; its events are in the server when it returns.
bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // This is false as well when xdotool could not be started, so a machine without it ends up
    // here too.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning("xdotool %s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))),
                 process.readAllStandardError().constData());
        return false;
    }
    return true;
}

struct ConnectionClose {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionClose>;

// A connection of our own to $DISPLAY, so Qt's is left alone; null with a
// warning when there is no display.
Connection connect()
{
    // xcb_connect gives an object even when it fails, so the error has to be asked for; the failed
    // connection is still released by its owner.
    Connection c(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(c.get())) {
        qWarning("RealX: cannot connect to the X display");
        return nullptr;
    }
    return c;
}

// Polls the condition, processing Qt's events in between, until it holds or
// the bound passes.
bool waitFor(const std::function<bool(xcb_connection_t*)>& condition, int boundMs)
{
    Connection c = connect();
    // Without a display every wait is false, waitNotViewable() included, so its false does not
    // prove that the window is shown.
    if (!c)
        return false;
    QDeadlineTimer deadline(boundMs);
    for (;;) {
        // Tested before the deadline, so the condition is tried at least once even with a bound of
        // 0, and once more after the last pause.
        if (condition(c.get()))
            return true;
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
}

// A window that does not exist (any more) reads as not viewable.
bool viewable(xcb_connection_t* c, WId window)
{
    // For a window that is gone the reply is null and the error is set. Both are ours to free, and
    // free accepts null.
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(window)), &error);
    std::free(error);
    const bool result = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return result;
}

bool focused(xcb_connection_t* c, WId window)
{
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    // Only this very window counts; focus on a child of it or on the window manager's frame reads
    // as false.
    const bool result = reply && reply->focus == static_cast<xcb_window_t>(window);
    std::free(reply);
    return result;
}

}

bool key(const QString& combination)
{
    return xdotool({QStringLiteral("key"), combination});
}

bool mouseMove(const QPoint& global)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

bool click(int button)
{
    return xdotool({QStringLiteral("click"), QString::number(button)});
}

bool doubleClick(int button)
{
    return xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                    QStringLiteral("100"), QString::number(button)});
}

bool isViewable(WId window)
{
    Connection c = connect();
    return c && viewable(c.get(), window);
}

bool waitViewable(WId window, int boundMs)
{
    return waitFor([window](xcb_connection_t* c) { return viewable(c, window); }, boundMs);
}

bool waitNotViewable(WId window, int boundMs)
{
    return waitFor([window](xcb_connection_t* c) { return !viewable(c, window); }, boundMs);
}

bool waitFocused(WId window, int boundMs)
{
    return waitFor([window](xcb_connection_t* c) { return focused(c, window); }, boundMs);
}

}
