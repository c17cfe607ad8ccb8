// A frameless window showing the splash picture, centred on the screen.
#ifndef CANOPY_SPLASHWINDOW_H
#define CANOPY_SPLASHWINDOW_H

#include <QPixmap>
#include <QWidget>

class SplashWindow : public QWidget {
    Q_OBJECT

public:
    // The first picture found in the folder; a plain panel when there is none.
    explicit SplashWindow(const QString& folder);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

#endif
