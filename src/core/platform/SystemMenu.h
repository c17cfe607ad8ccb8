// A window's system menu: Restore, Move, Size, Minimize, Maximize and Close,
// in the current language, each enabled or grayed by the window's chrome. Move and Size hand the window
// to the window manager; the other items only announce the choice, and the
// window's own chrome carries it out. Opened from a place of the window (its
// icon), the menu takes a double click there as its Close item, as desktop
// window menus do. The menu belongs to the window (one per window, made on
// first use) and is named elsewhere by a small handle.
#ifndef CANOPY_SYSTEMMENU_H
#define CANOPY_SYSTEMMENU_H

#include "CoreExport.h"

#include <QObject>
#include <QMenu>
#include <QPointer>
#include <QRect>

class QAction;
class QMouseEvent;
class QPoint;
class QWidget;

class CORE_EXPORT SystemMenu : public QObject {
    Q_OBJECT
public:
    enum Item { Restore, Move, Size, Minimize, Maximize, Close };
    static constexpr int kItemCount = Close + 1;

    // The window's menu, made on first use; null for a null window.
    static SystemMenu* Of(QWidget* window);
    // The menu behind a handle; null for 0 or a menu that is gone.
    static SystemMenu* FromHandle(unsigned handle);

    unsigned Handle() const;
    QWidget* Window() const;
    QMenu* Menu() const;
    QAction* Action(Item item) const;

    void SetItemEnabled(Item item, bool enabled);
    bool IsItemEnabled(Item item) const;

    // Opens the menu at a global position and returns at once. opener: the
    // place it was opened from, in global coordinates; a press there closes
    // the menu and goes no further, and a double click there is Close.
    void Popup(const QPoint& globalPos, const QRect& opener = QRect());

signals:
    void restoreRequested();
    void minimizeRequested();
    void maximizeRequested();
    void closeRequested();
    // The menu has closed, whatever closed it.
    void closed();

protected:
    // The texts follow a language switch (the menu's LanguageChange).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SystemMenu(QWidget* window);
    ~SystemMenu() override;

    void retranslate();
    bool filterOpenerClick(QMouseEvent* event);
    void startMove();
    void startSize();

    QWidget* m_pWindow;
    QPointer<QMenu> m_pMenu;  // a child of the window, which may delete it first
    QAction* m_pActions[kItemCount];
    unsigned m_uHandle;
    QRect m_rectOpener;
    // The double click on the opener was taken as Close: the release that
    // ends it is not the menu's either.
    bool m_bSwallowRelease = false;
};

#endif
