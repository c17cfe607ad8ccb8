// Tells once that a window has been painted for the first time. It watches
// the application's paint events until the first one for the window or a
// widget inside it, and signals painted() from the event loop right after
// that paint, when the whole window has been drawn and handed to the
// window system. The window is asked for on each paint event, so it may
// come into being after this object.
#ifndef CANOPY_FIRSTPAINT_H
#define CANOPY_FIRSTPAINT_H

#include <QObject>
#include <functional>

class QWidget;

class FirstPaint : public QObject {
    Q_OBJECT

public:
    // window answers the window to watch, or null while there is none.
    explicit FirstPaint(std::function<QWidget*()> window, QObject* parent = nullptr);

signals:
    void painted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QWidget*()> m_window;
};

#endif
