#include "SystemMenu.h"

#include "Change.h"
#include "InputEvents.h"
#include "Log.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QMouseEvent>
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

// The items in menu order, their text ids and the English text shown when
// the installation has no text for one.
struct ItemText {
    SystemMenu::Item item;
    const char* id;
    const char* english;
};
const ItemText kItems[] = {
    {SystemMenu::Restore, "IDS_SYSMENU_RESTORE", "&Restore"},
    {SystemMenu::Move, "IDS_SYSMENU_MOVE", "&Move"},
    {SystemMenu::Size, "IDS_SYSMENU_SIZE", "&Size"},
    {SystemMenu::Minimize, "IDS_SYSMENU_MINIMIZE", "Mi&nimize"},
    {SystemMenu::Maximize, "IDS_SYSMENU_MAXIMIZE", "Ma&ximize"},
    {SystemMenu::Close, "IDS_SYSMENU_CLOSE", "&Close"},
};
const char kTextPlugin[] = "CanopyPlugin";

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
    for (const ItemText& item : kItems) {
        if (item.item == Close)
            m_pMenu->addSeparator();
        m_pActions[item.item] = m_pMenu->addAction(QString());
    }
    retranslate();
    m_pMenu->installEventFilter(this);

    // Queued: the window manager takes the pointer only once the menu has
    // closed and let its grab go; the chrome acts after the menu is gone too.
    connect(m_pActions[Restore], &QAction::triggered, this, &SystemMenu::restoreRequested, Qt::QueuedConnection);
    connect(m_pActions[Move], &QAction::triggered, this, &SystemMenu::startMove, Qt::QueuedConnection);
    connect(m_pActions[Size], &QAction::triggered, this, &SystemMenu::startSize, Qt::QueuedConnection);
    connect(m_pActions[Minimize], &QAction::triggered, this, &SystemMenu::minimizeRequested, Qt::QueuedConnection);
    connect(m_pActions[Maximize], &QAction::triggered, this, &SystemMenu::maximizeRequested, Qt::QueuedConnection);
    connect(m_pActions[Close], &QAction::triggered, this, &SystemMenu::closeRequested, Qt::QueuedConnection);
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

// The texts of the main frame's language file, in the current language.
void SystemMenu::retranslate()
{
    for (const ItemText& item : kItems) {
        const QString text = Change::tr(QLatin1String(item.id), QLatin1String(kTextPlugin));
        m_pActions[item.item]->setText(text.isEmpty() ? QLatin1String(item.english) : text);
    }
}

bool SystemMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the menu's events come here while it is destroyed
    // too, when the cast inside the QPointer<QMenu> meets no QMenu.
    switch (event->type()) {
    case QEvent::LanguageChange:
        if (watched == m_pMenu)
            retranslate();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        if (watched == m_pMenu && filterOpenerClick(static_cast<QMouseEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// While the menu is open every press comes to it. One on the opener (where
// the menu may cover it, too) closes the menu and is not handed on, so the
// opener does not open it again. When Qt makes it a double click (its
// interval and distance), the Close item is chosen, which does nothing while
// grayed; the release that ends that click is nobody's.
bool SystemMenu::filterOpenerClick(QMouseEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const bool swallow = m_bSwallowRelease;
        m_bSwallowRelease = false;
        return swallow;
    }
    if (!m_rectOpener.contains(InputEvents::globalPos(event)))
        return false;
    m_pMenu->setAttribute(Qt::WA_NoMouseReplay);
    m_pMenu->hide();
    if (event->type() == QEvent::MouseButtonDblClick) {
        m_bSwallowRelease = true;
        m_pActions[Close]->trigger();
    }
    return true;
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

void SystemMenu::Popup(const QPoint& globalPos, const QRect& opener)
{
    if (!m_pMenu)
        return;
    m_rectOpener = opener;
    m_bSwallowRelease = false;
    m_pMenu->setAttribute(Qt::WA_NoMouseReplay, false);
    m_pMenu->popup(globalPos);
}

void SystemMenu::startMove()
{
    QWindow* handle = m_pWindow->windowHandle();
    if (!handle || !handle->startSystemMove())
        CLOG_DEBUG(Log::ui, "%s, %s : the window manager does not move the window", kSource, "startMove");
}

// A keyboard-less resize has no edge to start from; the lower right corner
// is where a user would take the window.
void SystemMenu::startSize()
{
    QWindow* handle = m_pWindow->windowHandle();
    if (!handle || !handle->startSystemResize(Qt::RightEdge | Qt::BottomEdge))
        CLOG_DEBUG(Log::ui, "%s, %s : the window manager does not resize the window", kSource, "startSize");
}
