/*
 * Builds one menu per window, lets other code find it by number, and turns the user's choice into
 * signals or a window-manager request. Of creates the menu as a child of the window, and the
 * constructor enters it in a process-wide table that FromHandle reads and the destructor clears.
 * The QMenu is a second child of the same window and may go first, so access to the items goes
 * through a check of its guarded pointer.
 */
#include "SystemMenu.h"

#include "Log.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QWidget>
#include <QWindow>

namespace {
const char kSource[] = "src/core/platform/SystemMenu";

// Menus by handle; GUI thread only, like the windows they belong to.
QHash<unsigned, SystemMenu*>& registry()
{
    static QHash<unsigned, SystemMenu*> menus;
    return menus;
}

unsigned nextHandle()
{
    // Counts up from 1, so a number comes back only after the counter has wrapped.
    static unsigned last = 0;
    if (++last == 0)  // 0 names no menu
        ++last;
    return last;
}
}

SystemMenu* SystemMenu::Of(QWidget* window)
{
    if (!window)
        return nullptr;
    // Direct children only, or a menu belonging to a nested widget could be taken for this
    // window's own.
    SystemMenu* menu = window->findChild<SystemMenu*>(QString(), Qt::FindDirectChildrenOnly);
    return menu ? menu : new SystemMenu(window);
}

SystemMenu* SystemMenu::FromHandle(unsigned handle)
{
    return registry().value(handle, nullptr);
}

SystemMenu::SystemMenu(QWidget* window)
    : QObject(window)
    , m_pWindow(window)
    , m_pMenu(new QMenu(window))
    , m_pActions{}
    , m_uHandle(nextHandle())
{
    m_pMenu->setObjectName(QStringLiteral("Core_SystemMenu"));
    addItem(Restore, QCoreApplication::translate("SystemMenu", "&Restore"));
    addItem(Move, QCoreApplication::translate("SystemMenu", "&Move"));
    addItem(Size, QCoreApplication::translate("SystemMenu", "&Size"));
    addItem(Minimize, QCoreApplication::translate("SystemMenu", "Mi&nimize"));
    addItem(Maximize, QCoreApplication::translate("SystemMenu", "Ma&ximize"));
    m_pMenu->addSeparator();
    addItem(Close, QCoreApplication::translate("SystemMenu", "&Close"));

    // Queued: the window manager takes the pointer only once the menu has
    // closed and let its grab go; the chrome acts after the menu is gone too.
    connect(m_pActions[Restore], &QAction::triggered, this, &SystemMenu::restoreRequested, Qt::QueuedConnection);
    connect(m_pActions[Move], &QAction::triggered, this, &SystemMenu::startMove, Qt::QueuedConnection);
    connect(m_pActions[Size], &QAction::triggered, this, &SystemMenu::startSize, Qt::QueuedConnection);
    connect(m_pActions[Minimize], &QAction::triggered, this, &SystemMenu::minimizeRequested, Qt::QueuedConnection);
    connect(m_pActions[Maximize], &QAction::triggered, this, &SystemMenu::maximizeRequested, Qt::QueuedConnection);
    connect(m_pActions[Close], &QAction::triggered, this, &SystemMenu::closeRequested, Qt::QueuedConnection);
    // Not queued, unlike the items: closed goes out while the menu hides, ahead of the chosen
    // item's signal.
    connect(m_pMenu, &QMenu::aboutToHide, this, &SystemMenu::closed);
    registry().insert(m_uHandle, this);
}

SystemMenu::~SystemMenu()
{
    registry().remove(m_uHandle);
    // The pointer is null if the window has already deleted the QMenu, and deleting null does
    // nothing.
    delete m_pMenu.data();
}

void SystemMenu::addItem(Item item, const QString& text)
{
    m_pActions[item] = m_pMenu->addAction(text);
}

unsigned SystemMenu::Handle() const
{
    return m_uHandle;
}

QWidget* SystemMenu::Window() const
{
    return m_pWindow;
}

QMenu* SystemMenu::Menu() const
{
    return m_pMenu;
}

QAction* SystemMenu::Action(Item item) const
{
    // The actions are owned by the QMenu and die with it, so the stored pointers may be used only
    // while it lives.
    return m_pMenu ? m_pActions[item] : nullptr;
}

void SystemMenu::SetItemEnabled(Item item, bool enabled)
{
    if (QAction* action = Action(item))
        action->setEnabled(enabled);
}

bool SystemMenu::IsItemEnabled(Item item) const
{
    QAction* action = Action(item);
    // False also when the QMenu is gone.
    return action && action->isEnabled();
}

void SystemMenu::Popup(const QPoint& globalPos)
{
    if (m_pMenu)
        m_pMenu->popup(globalPos);
}

void SystemMenu::startMove()
{
    // Null until the widget has a native window of its own; that case ends in the same log line as
    // a refusal.
    QWindow* handle = m_pWindow->windowHandle();
    if (!handle || !handle->startSystemMove())
        CLOG_DEBUG("%s, %s : the window manager does not move the window", kSource, "startMove");
}

// A keyboard-less resize has no edge to start from; the lower right corner
// is where a user would take the window.
void SystemMenu::startSize()
{
    QWindow* handle = m_pWindow->windowHandle();
    if (!handle || !handle->startSystemResize(Qt::RightEdge | Qt::BottomEdge))
        CLOG_DEBUG("%s, %s : the window manager does not resize the window", kSource, "startSize");
}
