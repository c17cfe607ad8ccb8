// The tool's main window: created from its form but never shown. It holds the
// sleeper through which the wait loop pauses.
#ifndef CANOPY_PORTPROBE_MAINWINDOW_H
#define CANOPY_PORTPROBE_MAINWINDOW_H

#include <QMainWindow>

class sleeper;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's sleeper; set from construction on.
    sleeper* GetSleeper() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::MainWindow* m_pUi;
    sleeper* m_pSleeper = nullptr;
};

#endif
