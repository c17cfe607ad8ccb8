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

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void updateDevice();

private:
    // The subscription-type panel is embedded while no type is recorded;
    // afterwards the active connection profile is shown instead.
    void updateSubscription();
    static bool subscriptionRecorded();
    void placeSelectionPanel();

    QLabel* m_pHeading;
    QLabel* m_pDevice;
    QLabel* m_pLanguage;
    QLabel* m_pProfile;
    QWidget* m_pPageArea;
    QTimer* m_pDeviceTimer;
};

#endif
