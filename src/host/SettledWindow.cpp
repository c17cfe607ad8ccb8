#include "SettledWindow.h"

#include "FaderWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {
const char kSettled[] = "settled";

// A window still fading in would be seen half white.
bool fading(const QWidget* window)
{
    for (const FaderWidget* fader : window->findChildren<FaderWidget*>()) {
        if (fader->isVisible())
            return true;
    }
    return false;
}

// Paints of the window or of a widget inside it, and its own word.
bool worthALook(const QWidget* window, const QObject* watched, QEvent::Type type)
{
    if (!window)
        return false;
    if (type == QEvent::DynamicPropertyChange)
        return watched == window;
    const auto* widget = static_cast<const QWidget*>(watched);
    return widget == window || window->isAncestorOf(widget);
}
}

SettledWindow::SettledWindow(std::function<QWidget*()> window, QObject* parent)
    : QObject(parent)
    , m_window(std::move(window))
{
    QCoreApplication::instance()->installEventFilter(this);
    // A window shown long before gets no paint to wait for.
    lookWhenIdle();
}

bool SettledWindow::IsSettled(const QWidget* window)
{
    if (!window || !window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
        return false;
    const QVariant settled = window->property(kSettled);
    return (!settled.isValid() || settled.toBool()) && !fading(window);
}

bool SettledWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool paint = type == QEvent::Paint && watched->isWidgetType();
    if ((paint || type == QEvent::DynamicPropertyChange) && worthALook(m_window(), watched, type))
        lookWhenIdle();
    return false;
}

// A zero timer runs once the events waiting now, the window system's
// included, have been handled: the rest of the window painted and flushed.
void SettledWindow::lookWhenIdle()
{
    if (m_bLookQueued)
        return;
    m_bLookQueued = true;
    QTimer::singleShot(0, this, &SettledWindow::look);
}

void SettledWindow::look()
{
    m_bLookQueued = false;
    if (!IsSettled(m_window()))
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    emit ready();
}
