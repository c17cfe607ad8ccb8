// Answers a message box that runs its own event loop: once a visible
// frameless dialog holds a button of the given object name (a message box's
// buttons are named by their text ids), the button is clicked with the mouse.
// Create it before the call that asks.
#ifndef CANOPY_TEST_MESSAGEANSWER_H
#define CANOPY_TEST_MESSAGEANSWER_H

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QPushButton;
class QWidget;

class MessageAnswer : public QObject {
public:
    explicit MessageAnswer(const QString& button);

    // The button of that name in a visible frameless dialog, or null.
    static QPushButton* find(const QString& button);
    // Runs act once, inside the loop of the box that holds the button,
    // when such a box is shown. Call before the call that asks.
    static void whenShown(const QString& button, std::function<void(QPushButton*)> act);

    bool clicked() const { return m_bClicked; }
    // The box's text and the window the dialog stood over, when clicked.
    QString text() const { return m_strText; }
    QWidget* dialogParent() const { return m_pDialogParent; }

private:
    void tryClick();

    QString m_strButton;
    QTimer m_timer;
    bool m_bClicked = false;
    QString m_strText;
    QWidget* m_pDialogParent = nullptr;
};

#endif
