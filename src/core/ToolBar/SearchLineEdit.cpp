/*
 * Handles Up, Down, Ctrl+N and Ctrl+F in a single key handler. Up and Down end there as
 * replacement events; every other key, N and F included, still goes on to QLineEdit afterwards.
 */
#include "SearchLineEdit.h"

#include "Log.h"
#include "ToolBarSource.h"

#include <QApplication>
#include <QKeyEvent>

SearchLineEdit::SearchLineEdit(QWidget* parent)
    : ExtendLineEdit(parent)
{
}

void SearchLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (!event)
        return;
    const int key = event->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        event->accept();
        // The replacement keeps the modifiers, so Shift+Down extends the selection as Shift+Right
        // does, and its empty text types nothing.
        QKeyEvent moved(QEvent::KeyPress, key == Qt::Key_Down ? Qt::Key_Right : Qt::Key_Left, event->modifiers(),
                        QString(), false, 1);
        QLineEdit::keyPressEvent(&moved);
        return;
    }
    if (key == Qt::Key_N || key == Qt::Key_F) {
        if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
            if (key == Qt::Key_N) {
                CLOG_DEBUG(Log::ui, "%s: %s: %s Cntrl N pressed in the Search Edit Box", CLOG_TIME, ToolBarSource::kName,
                           "keyPressEvent");
                emit controlN();
            } else {
                CLOG_DEBUG(Log::ui, "%s: %s: %s Cntrl F pressed in the Search Edit Box", CLOG_TIME, ToolBarSource::kName,
                           "keyPressEvent");
                emit controlF();
            }
        }
        event->accept();
    }
    QLineEdit::keyPressEvent(event);
}
