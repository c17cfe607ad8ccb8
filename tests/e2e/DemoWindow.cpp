/*
 * Runs the application inside the test process, ends it again, and finds its widgets by object
 * name. start fills the caller's startup and returns a window to pass to the lookups and at last
 * to stop. A failed check in start returns null but leaves startup set, so stop has to run then
 * too.
 */
#include "DemoWindow.h"

#include "Change.h"
#include "IMainFrameUIService.h"
#include "Startup.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace DemoWindow {

QMainWindow* start(std::unique_ptr<Startup>& startup, int waitMs)
{
    startup.reset(new Startup(true));
    IMainFrameUIService* frame = Startup::GetMainFrameService();
    // qVerify is called directly because the QVERIFY macro returns without a value, which a
    // function returning a pointer cannot do.
    if (!QTest::qVerify(frame != nullptr, "frame", "", __FILE__, __LINE__))
        return nullptr;
    auto* window = qobject_cast<QMainWindow*>(frame->GetMainWidget());
    if (!QTest::qVerify(window != nullptr, "window", "", __FILE__, __LINE__)
        || !QTest::qVerify(QTest::qWaitForWindowExposed(window), "exposed", "", __FILE__, __LINE__)
        || !QTest::qVerify(window->statusBar() != nullptr, "statusBar", "", __FILE__, __LINE__))
        return nullptr;
    // The step may have ended before the window was exposed: compare with
    // the text the window shows while it runs, not with what it shows now,
    // and wait for the field's layout (a field elides its text until then).
    const QString detecting = Change::tr(QStringLiteral("IDS_CANOPY_DETECTING"), QStringLiteral("CanopyPlugin"));
    const bool shown = QTest::qWaitFor(
        [&] {
            const QString text = status(window, "StatusDevice");
            return text != detecting && !text.endsWith(QChar(0x2026));
        },
        waitMs);
    if (!QTest::qVerify(shown, "device step shown", qPrintable(detecting), __FILE__, __LINE__))
        return nullptr;
    return window;
}

void stop(QMainWindow*& window, std::unique_ptr<Startup>& startup)
{
    // After a failed start window is null, and the reset below still runs. The window closes while
    // the framework is alive, and the pointer is cleared before the reset could leave it dangling.
    if (window)
        window->close();
    window = nullptr;
    startup.reset();
}

QString status(const QMainWindow* window, const char* field)
{
    const auto* label = window->statusBar()->findChild<QLabel*>(QLatin1String(field));
    // A missing field yields a text such as "(no StatusDevice)", so a failed comparison names it.
    return label ? label->text() : QStringLiteral("(no %1)").arg(QLatin1String(field));
}

QToolButton* button(const QMainWindow* window, const char* id)
{
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("MainToolBar"));
    if (!bar)
        return nullptr;
    auto* buttons = bar->findChild<QWidget*>(QStringLiteral("ToolBar_CanopyPlugin"));
    return buttons ? buttons->findChild<QToolButton*>(QLatin1String(id)) : nullptr;
}

QAction* entry(const QMainWindow* window, const char* id)
{
    return window->findChild<QAction*>(QLatin1String(id));
}

}
