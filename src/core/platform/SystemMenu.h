// A window's system menu: Restore, Move, Size, Minimize, Maximize and Close,
// in the current language, each enabled or grayed by the window's chrome. Move and Size hand the window
// to the window manager; the other items only announce the choice, and the
// window's own chrome carries it out. The menu belongs to the window (one per
// window, made on first use) and is named elsewhere by a small handle.
#ifndef CANOPY_SYSTEMMENU_H
#define CANOPY_SYSTEMMENU_H

#include "CoreExport.h"

#include <QObject>
#include <QMenu>
#include <QPointer>

class QAction;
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

    // Opens the menu at a global position and returns at once.
    void Popup(const QPoint& globalPos);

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
    void startMove();
    void startSize();

    QWidget* m_pWindow;
    QPointer<QMenu> m_pMenu;  // a child of the window, which may delete it first
    QAction* m_pActions[kItemCount];
    unsigned m_uHandle;
};

#endif
