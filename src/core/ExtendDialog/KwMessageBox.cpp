/*
 * Hooks two events of QMessageBox: a resize is announced through changeSize before the base
 * handles it, and Escape is left unhandled while m_bEscapeAllowed is false.
 */
#include "KwMessageBox.h"

#include <QKeyEvent>
#include <QResizeEvent>

KwMessageBox::KwMessageBox(QWidget* parent)
    : QMessageBox(parent)
{
}

void KwMessageBox::setEscapeAllowed(bool allowed)
{
    m_bEscapeAllowed = allowed;
}

bool KwMessageBox::isEscapeAllowed() const
{
    return m_bEscapeAllowed;
}

void KwMessageBox::keyPressEvent(QKeyEvent* e)
{
    if (e && e->key() == Qt::Key_Escape && !m_bEscapeAllowed) {
        // Without this the key would count as handled and stop here.
        e->ignore();
        return;
    }
    QMessageBox::keyPressEvent(e);
}

void KwMessageBox::resizeEvent(QResizeEvent* e)
{
    if (e)
        emit changeSize(e->size());
    QMessageBox::resizeEvent(e);
}
