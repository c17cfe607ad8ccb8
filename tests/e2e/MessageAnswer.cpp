/*
 * Polls the visible top-level dialogs for a named button and acts on it once. The call that asks
 * blocks in its own event loop, where timers still fire, so the polling has to start beforehand.
 */
#include "MessageAnswer.h"

#include "ExtendDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {
const int kPollMs = 20;
}

MessageAnswer::MessageAnswer(const QString& button)
    : m_strButton(button)
{
    connect(&m_timer, &QTimer::timeout, this, &MessageAnswer::tryClick);
    m_timer.start(kPollMs);
}

QPushButton* MessageAnswer::find(const QString& button)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || !qobject_cast<ExtendDialog*>(top))
            continue;
        if (auto* found = top->findChild<QPushButton*>(button))
            return found;
    }
    return nullptr;
}

void MessageAnswer::whenShown(const QString& button, std::function<void(QPushButton*)> act)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, button, act] {
        if (QPushButton* found = find(button)) {
            // Stopped before act, which may run an event loop of its own and let the timer fire
            // again; deleted later because it is still emitting.
            timer->stop();
            timer->deleteLater();
            act(found);
        }
    });
    timer->start(kPollMs);
}

void MessageAnswer::tryClick()
{
    QPushButton* button = find(m_strButton);
    if (!button)
        return;
    m_timer.stop();
    QMessageBox* box = nullptr;
    for (QWidget* w = button->parentWidget(); w && !box; w = w->parentWidget())
        box = qobject_cast<QMessageBox*>(w);
    // Read before the click, which can end the dialog and destroy the box.
    m_strText = box ? box->text() : QString();
    m_pDialogParent = button->window()->parentWidget();
    m_bClicked = true;
    QTest::mouseClick(button, Qt::LeftButton);
}
