// Mouse and enter events as widgets get them: Qt 6 gives QWidget::enterEvent
// a QEnterEvent and replaced the integer positions of QMouseEvent.
#ifndef CANOPY_QTCOMPAT_INPUTEVENTS_H
#define CANOPY_QTCOMPAT_INPUTEVENTS_H

#include <QEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QtGlobal>

class InputEvents {
public:
    InputEvents() = delete;

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // The argument of QWidget::enterEvent.
    using EnterEvent = QEnterEvent;
#else
    using EnterEvent = QEvent;
#endif

    // Where the mouse was on the screen, in whole pixels.
    static QPoint globalPos(const QMouseEvent* event)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        return event->globalPosition().toPoint();
#else
        return event->globalPos();
#endif
    }
};

#endif
