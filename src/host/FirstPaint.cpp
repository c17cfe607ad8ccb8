#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

FirstPaint::FirstPaint(std::function<QWidget*()> window, QObject* parent)
    : QObject(parent)
    , m_window(std::move(window))
{
    QCoreApplication::instance()->installEventFilter(this);
}

// A window whose children cover it all gets no paint event of its own, so a
// paint of any widget inside it counts. The signal is queued: the window's
// other widgets are painted and the result flushed within the same event.
bool FirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    const QWidget* window = m_window();
    const auto* widget = static_cast<QWidget*>(watched);
    if (window && (widget == window || window->isAncestorOf(widget))) {
        QCoreApplication::instance()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &FirstPaint::painted, Qt::QueuedConnection);
    }
    return false;
}
