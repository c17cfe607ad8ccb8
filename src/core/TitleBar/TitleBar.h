// The custom title bar of a frameless window: icon, title, and the minimize,
// maximize, restore and close buttons. A child of the window it controls (its
// parent widget), which it drags, maximizes, restores and parks as a 160 x 30
// tile in a grid along the bottom of the screen that every title bar of the
// process shares. It also hides and shows the application's frameless popup
// dialogs together with the window, and opens the window's system menu from
// its icon.
#ifndef CANOPY_TITLEBAR_H
#define CANOPY_TITLEBAR_H

#include "CoreExport.h"
#include "InputEvents.h"

#include <QFrame>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QHBoxLayout;
class QLabel;
class QToolButton;
class SystemMenu;

class CORE_EXPORT TitleBar : public QFrame {
    Q_OBJECT
public:
    // The mini-mode tile, and one cell of the grid of tiles.
    static constexpr int kMiniWidth = 160;
    static constexpr int kMiniHeight = 30;
    struct STOCCUPY {
        int iCount;        // windows on the cell; 0 = free
        QRect rect;        // the cell's tile
        QWidget* pWidget;  // the window that last took it; never dereferenced
    };

    TitleBar(QWidget* parent, int type);
    ~TitleBar() override;

    void HideAllControl();
    void ShowAllControl();
    void EnableIcon(bool enable);
    void EnableMinimizeButton(bool enable);
    void EnableCloseButton(bool enable);
    void EnableMaximizeButton(bool enable);
    void GrayoutCloseButton(bool enable);
    bool IsCloseButtonEnable();
    bool IsMaximized();
    bool IsMinimized();
    void SetMoveable(bool moveable);
    void SetMinimizeBehavior(bool hide);
    bool getMinimizeBehavior();
    void SetWindowTitle(const QString& title);
    void setCusTitleBarIcon(QString path, int width, int height);
    bool ShowWindow(QRect& rect);

    void setMiniState();
    void moveToMiniPos();
    void setOccupyState(bool release, QRect& rect);
    void ReleaseOccupy();
    bool isIconPressed(const QPoint& pos);

    void initSysmenu();
    void SetSysmenuState(unsigned menu, bool enable);
    void showSystemMenu(const QPoint& pos);

    void HideAllPopupWindow();
    void RestoreAllPopupWindow();
    void DeletePopupWindow(QWidget* w);

signals:
    void minimizedDialog();

public slots:
    void showSmall();
    void showRestore();
    void showMax();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(InputEvents::EnterEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // A language switch names the buttons again.
    void changeEvent(QEvent* e) override;

private:
    void nameButtons();
    static bool buildGrid(const QRect& available);
    static QRect availableArea(QWidget* window);
    void unsetWindowCursor();
    void occupy(const QRect& rect);
    void releaseHeld();
    void updateSysmenuItems(SystemMenu* menu);
    void rearmSystemMenu();
    void showButton(QToolButton* button);
    void minimizeAsButton();
    void closeAsButton();

    QToolButton* m_pBtnMinimize;
    QToolButton* m_pBtnMaximize;
    QToolButton* m_pBtnRestore;
    QToolButton* m_pBtnClose;
    bool m_bMaximized;
    QPoint m_ptPressGlobal;
    QPoint m_ptPressInWindow;
    QLabel* m_pLabelIcon;
    QLabel* m_pLabelTitle;
    QHBoxLayout* m_pLayout;
    bool m_bPressed;
    bool m_bMaximizeEnabled;
    int m_iType;
    QRect m_rectNormal;
    bool m_bMoveable;
    bool m_bMinimizeHides;
    bool m_bMiniMode;
    // Guarded pointers: a dialog destroyed while listed drops out instead
    // of being shown again.
    QList<QPointer<QWidget>> m_listPopupWindow;
    bool m_bSysmenuShown;
    bool m_bMaximizeAllowed;
    // What this window adds to the grid's counts (null when nothing), so
    // that it releases exactly that, once, whatever its geometry is then.
    QRect m_rectOccupied;

    static STOCCUPY** s_ppMatrixOccupy;
    static int iVerticalCnt;
    static int iHorizontalCnt;
};

#endif
