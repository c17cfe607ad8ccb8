/*
 * Builds the form and the sleeper, and sets the form's texts again when the language changes.
 */
#include "MainWindow.h"

#include "sleeper.h"
#include "ui_MainWindow.h"

#include <QEvent>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_pUi(new Ui::MainWindow)
{
    m_pUi->setupUi(this);
    // A child of the window, so it goes with it.
    if (!m_pSleeper)
        m_pSleeper = new sleeper(this);
}

MainWindow::~MainWindow()
{
    // Frees only the Ui holder, which has no parent; the widgets it points to go with the window.
    delete m_pUi;
}

sleeper* MainWindow::GetSleeper() const
{
    return m_pSleeper;
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_pUi->retranslateUi(this);
}
