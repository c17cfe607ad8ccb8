// The application's main window: a title, the detected device and the
// language, and a page area that other plug-ins fill.
#ifndef CANOPY_MAINWINDOW_H
#define CANOPY_MAINWINDOW_H

#include <QMainWindow>

class QLabel;
class QTimer;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow();
    // The widget pages are embedded into.
    QWidget* pageArea() const { return m_pPageArea; }
    void showMainFrame();
    void retranslate();

private slots:
    void updateDevice();

private:
    QLabel* m_pHeading;
    QLabel* m_pDevice;
    QLabel* m_pLanguage;
    QWidget* m_pPageArea;
    QTimer* m_pDeviceTimer;
};

#endif
