// The main window's own chrome, for installations that ask for it: the
// window becomes frameless and wears the core's title bar across its top
// and a thin frame around its contents. The title bar drags the window, and
// its minimize button parks the window in the shared mini-mode grid as a
// tile that shows only the bar; the bar's restore button (or a double click
// on the bar) brings the whole window back. The close button only asks for
// the close (closeRequested), so that the window can ask the user first.
// Every title bar of the application, the dialogs' too, gets the same look.
#ifndef CANOPY_WINDOWCHROME_H
#define CANOPY_WINDOWCHROME_H

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>

class QFrame;
class QMainWindow;
class QWidget;
class TitleBar;

class WindowChrome : public QObject {
    Q_OBJECT

public:
    // Call before the window is first shown.
    WindowChrome(QMainWindow* window, int frameWidth, int titleHeight);
    // Later skins come without the title bars' look.
    ~WindowChrome() override;

    // The bar shows the window's title, and follows it.
    TitleBar* titleBar() const { return m_pBar; }
    // Parked in the mini-mode grid, showing only the bar.
    bool isParked() const { return m_bParked; }
    // Back from the grid to the window's geometry from before.
    void restore();
    // The title bars' look joins every skin's sheet from now on; called
    // before the first skin, the application sets one sheet, not two.
    static void prepareStyle(int frameWidth);

signals:
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void park();
    void followBar();
    void setParked(bool parked);
    void placeChrome();
    void fitTitle();

    QMainWindow* m_pWindow;
    TitleBar* m_pBar;
    QFrame* m_pFrame;
    int m_nTitleHeight;
    QMargins m_marginsContents;
    QString m_strTitle;
    bool m_bParked = false;
    bool m_bParking = false;
    // The window's parts hidden while parked, shown again on the way back.
    QList<QPointer<QWidget>> m_listHidden;
};

#endif
