#include "DemoWindow.h"

#include "IMainFrameUIService.h"
#include "Startup.h"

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
    if (!QTest::qVerify(frame != nullptr, "frame", "", __FILE__, __LINE__))
        return nullptr;
    auto* window = qobject_cast<QMainWindow*>(frame->GetMainWidget());
    if (!QTest::qVerify(window != nullptr, "window", "", __FILE__, __LINE__)
        || !QTest::qVerify(QTest::qWaitForWindowExposed(window), "exposed", "", __FILE__, __LINE__)
        || !QTest::qVerify(window->statusBar() != nullptr, "statusBar", "", __FILE__, __LINE__))
        return nullptr;
    const QString detecting = status(window, "StatusDevice");
    const bool shown = QTest::qWaitFor([&] { return status(window, "StatusDevice") != detecting; }, waitMs);
    if (!QTest::qVerify(shown, "device step shown", qPrintable(detecting), __FILE__, __LINE__))
        return nullptr;
    return window;
}

QString status(const QMainWindow* window, const char* field)
{
    const auto* label = window->statusBar()->findChild<QLabel*>(QLatin1String(field));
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

}
