/*
 * Finds the application's underlying style by briefly clearing the style sheet and restoring it.
 */
#include "AppStyle.h"

#include <QApplication>
#include <QString>
#include <QStyle>

QStyle* AppStyle::current()
{
    const QString sheet = qApp->styleSheet();
    qApp->setStyleSheet(QString());
    QStyle* style = QApplication::style();
    qApp->setStyleSheet(sheet);
    return style;
}
