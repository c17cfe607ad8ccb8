// Tells once that a window shows what it settled on: it is on the screen,
// has been painted, no fader covers it, and its dynamic property "settled"
// (where it has one) is true. It looks again each time the event queue has
// run dry after a paint of the window, or after that property changed, so
// the window may come into being after this object; ready() comes from the
// event loop, when the window's picture is the one the user sees.
#ifndef CANOPY_SETTLEDWINDOW_H
#define CANOPY_SETTLEDWINDOW_H

#include <QObject>
#include <functional>

class QWidget;

class SettledWindow : public QObject {
    Q_OBJECT

public:
    // window answers the window to watch, or null while there is none.
    explicit SettledWindow(std::function<QWidget*()> window, QObject* parent = nullptr);
    // The window is shown, exposed, not fading in and not waiting for more.
    static bool IsSettled(const QWidget* window);

signals:
    void ready();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lookWhenIdle();
    void look();

    std::function<QWidget*()> m_window;
    bool m_bLookQueued = false;
};

#endif
