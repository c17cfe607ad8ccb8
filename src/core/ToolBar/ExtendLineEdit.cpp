#include "ExtendLineEdit.h"

#include <QApplication>

ExtendLineEdit::ExtendLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // Setting the direction twice marks it as the widget's own, so the edit
    // keeps right-to-left text handling however its parent is laid out.
    if (QApplication::layoutDirection() == Qt::RightToLeft) {
        setLayoutDirection(Qt::LeftToRight);
        setLayoutDirection(Qt::RightToLeft);
    }
}

ExtendLineEdit::ExtendLineEdit(const QString& contents, QWidget* parent)
    : QLineEdit(contents, parent)
{
}
