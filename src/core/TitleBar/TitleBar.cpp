#include "TitleBar.h"

#include "Change.h"
#include "CommonUtils.h"
#include "Log.h"
#include "ScaledImage.h"
#include "SystemMenu.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <initializer_list>

namespace {
const char kSource[] = "src/core/TitleBar/TitleBar";
// The cursor must stay this far inside the available area while dragging.
const int kDragMargin = 3;
}

// The grid is null until the first window is parked and takes its size and coordinates from that
// window's screen. It is indexed by row first, then column.
TitleBar::STOCCUPY** TitleBar::s_ppMatrixOccupy = nullptr;
int TitleBar::iVerticalCnt = 0;
int TitleBar::iHorizontalCnt = 0;

TitleBar::TitleBar(QWidget* parent, int type)
    : QFrame(nullptr, Qt::WindowFlags())
    , m_pBtnMinimize(nullptr)
    , m_pBtnMaximize(nullptr)
    , m_pBtnRestore(nullptr)
    , m_pBtnClose(nullptr)
    , m_bMaximized(false)
    , m_ptPressGlobal(0, 0)
    , m_ptPressInWindow(0, 0)
    , m_pLabelIcon(nullptr)
    , m_pLabelTitle(nullptr)
    , m_pLayout(nullptr)
    , m_bPressed(false)
    , m_bMaximizeEnabled(true)
    , m_iType(type)
    , m_rectNormal()
    , m_bMoveable(false)
    , m_bMinimizeHides(false)
    , m_bMiniMode(false)
    , m_bSysmenuShown(false)
    , m_bMaximizeAllowed(false)
{
    setParent(parent);
    m_bMaximizeAllowed = CommonUtils::GetSettings(QStringLiteral("system"), QStringLiteral("EnableMaxButton")) ==
                         QLatin1String("true");

    m_pBtnMinimize = new QToolButton(this);
    m_pBtnMaximize = new QToolButton(this);
    m_pBtnRestore = new QToolButton(this);
    m_pBtnClose = new QToolButton(this);
    m_pBtnMaximize->hide();
    m_pBtnRestore->hide();

    m_pLabelIcon = new QLabel(this);
    m_pLabelIcon->setMinimumHeight(16);
    setCusTitleBarIcon(QString(), 16, 16);

    m_pLabelTitle = new QLabel(this);
    // A window title is plain text, whatever a plug-in puts in it.
    m_pLabelTitle->setTextFormat(Qt::PlainText);
    m_pLabelTitle->setMinimumHeight(15);
    m_pLabelTitle->setMinimumWidth(30);
    m_pLabelTitle->setText(Change::tr(QStringLiteral("IDS_CANOPY_TITLE"), QStringLiteral("CanopyPlugin")));

    // The maximize button sits in the layout too: while hidden it takes no
    // room, and when mini mode shows it, it stands beside the others rather
    // than over the icon.
    m_pLayout = new QHBoxLayout;
    m_pLayout->setContentsMargins(1, 0, 5, 0);
    m_pLayout->addWidget(m_pLabelIcon);
    m_pLayout->addWidget(m_pLabelTitle);
    m_pLayout->addStretch();
    m_pLayout->addWidget(m_pBtnMinimize);
    m_pLayout->addWidget(m_pBtnMaximize);
    m_pLayout->addWidget(m_pBtnRestore);
    m_pLayout->addWidget(m_pBtnClose);
    m_pLayout->setSpacing(2);
    if (!m_bMaximizeAllowed)
        m_pBtnMaximize->hide();

    setLayout(m_pLayout);
    m_bMaximized = false;
    m_pBtnRestore->hide();
    connect(m_pBtnMinimize, &QToolButton::clicked, this, &TitleBar::showSmall);
    connect(m_pBtnMaximize, &QToolButton::clicked, this, &TitleBar::showMax);
    connect(m_pBtnRestore, &QToolButton::clicked, this, &TitleBar::showRestore);
    if (parent)
        connect(m_pBtnClose, &QToolButton::clicked, parent, &QWidget::close);
    m_pBtnMinimize->setObjectName(QStringLiteral("Core_ButtonMinimize"));
    m_pBtnMaximize->setObjectName(QStringLiteral("Core_ButtonMaximize"));
    m_pBtnRestore->setObjectName(QStringLiteral("Core_ButtonRestore"));
    m_pBtnClose->setObjectName(QStringLiteral("Core_ButtonClose"));
    m_pLabelIcon->setObjectName(QStringLiteral("Core_LabelTitleIcon"));
    m_pLabelTitle->setObjectName(QStringLiteral("Core_LabelTitle"));
    setFocusPolicy(Qt::NoFocus);
    for (QToolButton* button : {m_pBtnMinimize, m_pBtnMaximize, m_pBtnRestore, m_pBtnClose})
        button->setFocusPolicy(Qt::NoFocus);
    nameButtons();
}

// The buttons show only images: screen readers name them as the system
// menu names the same commands, in the current language.
void TitleBar::nameButtons()
{
    const QList<QPair<QToolButton*, const char*>> names = {{m_pBtnMinimize, "IDS_SYSMENU_MINIMIZE"},
                                                           {m_pBtnMaximize, "IDS_SYSMENU_MAXIMIZE"},
                                                           {m_pBtnRestore, "IDS_SYSMENU_RESTORE"},
                                                           {m_pBtnClose, "IDS_SYSMENU_CLOSE"}};
    for (const auto& name : names) {
        QString text = Change::tr(QLatin1String(name.second), QStringLiteral("CanopyPlugin"));
        name.first->setAccessibleName(text.remove(QLatin1Char('&')));
    }
}

void TitleBar::changeEvent(QEvent* e)
{
    QFrame::changeEvent(e);
    if (e && e->type() == QEvent::LanguageChange)
        nameButtons();
}

// A window that goes away while parked gives its cell back.
TitleBar::~TitleBar()
{
    releaseHeld();
}

void TitleBar::HideAllControl()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_pLabelIcon, m_pLabelTitle, m_pBtnRestore, m_pBtnMaximize,
                                                      m_pBtnMinimize, m_pBtnClose}) {
        if (w)
            w->hide();
    }
}

void TitleBar::ShowAllControl()
{
    // Maximize and restore are left out, because which of them belongs on the bar depends on the
    // window's state; HideAllControl hides them too.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pLabelIcon, m_pLabelTitle, m_pBtnMinimize, m_pBtnClose}) {
        if (w)
            w->show();
    }
}

void TitleBar::EnableIcon(bool enable)
{
    if (m_pLabelIcon)
        m_pLabelIcon->setVisible(enable);
}

void TitleBar::EnableMinimizeButton(bool enable)
{
    if (m_pBtnMinimize)
        m_pBtnMinimize->setVisible(enable);
}

void TitleBar::EnableCloseButton(bool enable)
{
    if (m_pBtnClose)
        m_pBtnClose->setVisible(enable);
}

// True only records the wish (it also lets the system menu offer Maximize);
// which buttons show stays with the window's state.
void TitleBar::EnableMaximizeButton(bool enable)
{
    m_bMaximizeEnabled = enable;
    if (enable)
        return;
    // Hides the button that goes with the present state: restore while m_bMaximized is set, which
    // includes a window parked from maximized, otherwise maximize.
    if (m_bMaximized) {
        if (m_pBtnRestore)
            m_pBtnRestore->hide();
    } else if (m_bMaximizeAllowed && m_pBtnMaximize) {
        m_pBtnMaximize->hide();
    }
}

void TitleBar::GrayoutCloseButton(bool enable)
{
    // The argument is the enabled state: true makes the button usable, false greys it out.
    if (m_pBtnClose)
        m_pBtnClose->setEnabled(enable);
}

// Visible as far as the bar decides: also before the window is first shown.
bool TitleBar::IsCloseButtonEnable()
{
    return m_pBtnClose && m_pBtnClose->isEnabled() && m_pBtnClose->isVisibleTo(this);
}

bool TitleBar::IsMaximized()
{
    // A window parked from maximized counts as minimized here, although m_bMaximized stays set so
    // that showRestore can bring it back to maximized.
    return m_bMaximized && !m_bMiniMode;
}

bool TitleBar::IsMinimized()
{
    return m_bMiniMode;
}

void TitleBar::SetMoveable(bool moveable)
{
    m_bMoveable = moveable;
}

void TitleBar::SetMinimizeBehavior(bool hide)
{
    m_bMinimizeHides = hide;
}

bool TitleBar::getMinimizeBehavior()
{
    return m_bMinimizeHides;
}

void TitleBar::SetWindowTitle(const QString& title)
{
    if (!m_pLabelTitle) {
        CLOG_DEBUG(Log::ui, "%s, %s : title label is null", kSource, "SetWindowTitle");
        return;
    }
    m_pLabelTitle->setText(QLatin1Char(' ') + title + QLatin1Char(' '));
    m_pLabelTitle->show();
}

void TitleBar::setCusTitleBarIcon(QString path, int width, int height)
{
    if (!m_pLabelIcon)
        return;
    // The main frame's icon, named without a suffix, is a PNG.
    const char* format = nullptr;
    if (path.isEmpty()) {
        path = CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/CanopyPlugin/Startup");
        format = "png";
    }
    // Drawn with the screen's device pixels (from the @2x picture where
    // there is one), so the icon stays sharp on a scaled screen.
    m_pLabelIcon->setPixmap(ScaledImage::fitted(path, QSize(width, height), devicePixelRatioF(), format));
}

bool TitleBar::ShowWindow(QRect& rect)
{
    // The height is fixed first because setGeometry is bounded by the widget's minimum and maximum
    // size; a height fixed by an earlier call would otherwise win over the new one.
    setFixedHeight(rect.height());
    setGeometry(rect);
    // With tracking on, moves arrive without a button held too, which is how mouseMoveEvent
    // notices a release it never received.
    setMouseTracking(true);
    return true;
}

bool TitleBar::isIconPressed(const QPoint& pos)
{
    if (!m_pLabelIcon) {
        CLOG_DEBUG(Log::ui, "%s, %s : title Icon is null", kSource, "isIconPressed");
        return false;
    }
    if (m_pLabelIcon->isHidden()) {
        CLOG_DEBUG(Log::ui, "%s, %s : title Icon is hidden", kSource, "isIconPressed");
        return false;
    }
    return m_pLabelIcon->geometry().contains(pos, true);
}

void TitleBar::unsetWindowCursor()
{
    QWidget* window = parentWidget();
    // A child without a cursor of its own shows its parent's, so another shape set on the window
    // would also appear over the bar.
    if (window && window->cursor().shape() != Qt::ArrowCursor)
        window->unsetCursor();
}

void TitleBar::mousePressEvent(QMouseEvent* e)
{
    if (!e) {
        CLOG_DEBUG(Log::ui, "%s, %s QMouseEvent is NULL", kSource, "mousePressEvent");
        return;
    }
    m_bPressed = true;
    m_ptPressGlobal = InputEvents::globalPos(e);
    QWidget* window = parentWidget();
    m_ptPressInWindow = window ? mapTo(window, e->pos()) : e->pos();
    if (isIconPressed(e->pos()))
        showSystemMenu(m_ptPressGlobal);
    else
        unsetWindowCursor();
}

void TitleBar::mouseReleaseEvent(QMouseEvent*)
{
    m_bPressed = false;
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!e || !m_pBtnRestore || !m_pBtnMaximize)
        return;
    if (isIconPressed(e->pos())) {
        closeAsButton();
        return;
    }
    const bool offered = m_pBtnRestore->isVisibleTo(this) || m_pBtnMaximize->isVisibleTo(this);
    if (!offered || e->button() != Qt::LeftButton)
        return;
    if (m_bMaximized || m_bMiniMode)
        showRestore();
    else
        showMax();
}

void TitleBar::mouseMoveEvent(QMouseEvent* e)
{
    if (!e || !m_bPressed)
        return;
    // A release that went elsewhere (to the system menu, to another grab)
    // ends the drag at the first move without a button.
    if (e->buttons() == Qt::NoButton) {
        m_bPressed = false;
        return;
    }
    QWidget* window = parentWidget();
    if (!window || (IsMaximized() && !m_bMoveable))
        return;
    const QRect old = window->geometry();
    const QPoint p = window->mapToParent(mapTo(window, e->pos()));
    QScreen* screen = window->screen();
    if (!screen) {
        CLOG_DEBUG(Log::ui, "%s, %s, %s : Can't get desktopwidget!!!", CLOG_TIME, kSource, "mouseMoveEvent");
        return;
    }
    const QRect area = screen->availableGeometry();
    const QPoint margin(kDragMargin, kDragMargin);
    if (!area.contains(p + margin) || !area.contains(p - margin)) {
        CLOG_DEBUG(Log::ui, "%s, %s, %s : Move out of available area!!", CLOG_TIME, kSource, "mouseMoveEvent");
        return;
    }
    window->move(p - m_ptPressInWindow);
    if (m_bMiniMode && window->geometry() != old) {
        releaseHeld();
        occupy(window->geometry());
    }
}

void TitleBar::enterEvent(InputEvents::EnterEvent*)
{
    unsetWindowCursor();
}

void TitleBar::closeEvent(QCloseEvent*)
{
}

void TitleBar::showSmall()
{
    CLOG_DEBUG(Log::ui, "%s, %s : entered", kSource, "showSmall");
    if (m_bMinimizeHides) {
        CLOG_DEBUG(Log::ui, "%s, %s : hide called", kSource, "showSmall");
        if (QWidget* window = parentWidget())
            window->hide();
        return;
    }
    moveToMiniPos();
    if (m_bMiniMode)  // else there was no cell to park in: nothing changes
        setMiniState();
}

void TitleBar::setMiniState()
{
    if (m_bMinimizeHides)
        return;
    if (!m_pBtnRestore) {
        CLOG_DEBUG(Log::ui, "%s, %s : restore button is null", kSource, "setMiniState");
        return;
    }
    if (m_pBtnMinimize)
        m_pBtnMinimize->hide();
    if (m_pBtnRestore->isHidden())
        showButton(m_pBtnRestore);
    else if (m_bMaximizeAllowed && m_pBtnMaximize)
        showButton(m_pBtnMaximize);
}

// A button that hid itself when clicked never saw the mouse leave it; shown
// again, elsewhere, it would still paint as under the mouse until the mouse
// crossed it. The mouse entering it later marks it again.
void TitleBar::showButton(QToolButton* button)
{
    button->setAttribute(Qt::WA_UnderMouse, false);
    button->show();
    button->update();
}

// The user's minimize and close from elsewhere on the bar (the system menu,
// a double click on the icon) go the buttons' way: whoever took over a
// button's click, a window that asks before it closes say, handles them as
// well. A grayed close button closes nothing.
void TitleBar::minimizeAsButton()
{
    if (m_pBtnMinimize)
        m_pBtnMinimize->click();
}

void TitleBar::closeAsButton()
{
    if (m_pBtnClose)
        m_pBtnClose->click();
}

QRect TitleBar::availableArea(QWidget* window)
{
    QScreen* screen = window ? window->screen() : nullptr;
    // A null rectangle tells the callers that there is no screen to measure.
    return screen ? screen->availableGeometry() : QRect();
}

// Row 0 is the lowest, ending one pixel above the area's bottom edge; rows
// stack upwards, columns run left to right.
bool TitleBar::buildGrid(const QRect& available)
{
    // Integer division leaves out a strip too small for a whole cell: if cells were 30 high, a
    // height of 1040 would give 34 rows. The arrays outlive the bar that builds them, as other
    // bars count in them too.
    iVerticalCnt = available.height() / kMiniHeight;
    iHorizontalCnt = available.width() / kMiniWidth;
    s_ppMatrixOccupy = new STOCCUPY*[iVerticalCnt];
    for (int r = 0; r < iVerticalCnt; ++r) {
        s_ppMatrixOccupy[r] = new STOCCUPY[iHorizontalCnt];
        for (int c = 0; c < iHorizontalCnt; ++c) {
            // QRect::bottom() is top + height - 1. With a top of 0, a height of 1040 and cells 30
            // high, it is 1039, so row 0 starts at 1009 and ends at 1038.
            const QRect cell(available.left() + kMiniWidth * c, available.bottom() - kMiniHeight * (r + 1),
                             kMiniWidth, kMiniHeight);
            s_ppMatrixOccupy[r][c] = STOCCUPY{0, cell, nullptr};
        }
    }
    return iVerticalCnt > 0 && iHorizontalCnt > 0;
}

void TitleBar::moveToMiniPos()
{
    QWidget* window = parentWidget();
    // Already parked: it keeps its cell, and its normal geometry stays the
    // one from before mini mode.
    if (!window || m_bMiniMode)
        return;
    if (!m_bMaximized)
        m_rectNormal = window->geometry();
    if (!s_ppMatrixOccupy) {
        const QRect available = availableArea(window);
        if (available.isNull()) {
            CLOG_DEBUG(Log::ui, "%s, %s : no screen for the mini-mode grid", kSource, "moveToMiniPos");
            return;
        }
        buildGrid(available);
    }
    for (int r = 0; r < iVerticalCnt; ++r) {
        for (int c = 0; c < iHorizontalCnt; ++c) {
            STOCCUPY& cell = s_ppMatrixOccupy[r][c];
            if (cell.iCount != 0)
                continue;
            cell.iCount = 1;
            cell.pWidget = window;
            window->setGeometry(cell.rect);
            window->move(cell.rect.topLeft());
            m_bMiniMode = true;
            m_rectOccupied = cell.rect;
            return;
        }
    }
    CLOG_DEBUG(Log::ui, "%s, %s : no free cell in the mini-mode grid", kSource, "moveToMiniPos");
}

void TitleBar::setOccupyState(bool release, QRect& rect)
{
    if (!s_ppMatrixOccupy)
        return;
    // Adding and releasing walk the grid in the same way, so the same rectangle reaches the same
    // cells and each count added is taken back.
    const int step = release ? -1 : 1;
    int hits = 0;
    for (int r = 0; r < iVerticalCnt; ++r) {
        for (int c = 0; c < iHorizontalCnt; ++c) {
            STOCCUPY& cell = s_ppMatrixOccupy[r][c];
            // Cells do not overlap, so a rectangle equal to one cell touches no other; setting
            // hits to 4 ends the search after this row.
            if (cell.rect == rect) {
                cell.iCount += step;
                hits = 4;
            } else if (cell.rect.intersects(rect)) {
                cell.iCount += step;
                ++hits;
            }
        }
        // A rectangle of cell size overlaps at most four cells, two by two. Lying across rows 0
        // and 1 and columns 2 and 3, it scores 2 in row 0 and 4 after row 1, and the rows above
        // are skipped.
        if (hits > 3)
            break;
    }
}

void TitleBar::occupy(const QRect& rect)
{
    // Releases nothing by itself: the caller must have called releaseHeld, or the counts of the
    // former rectangle would remain.
    m_rectOccupied = rect;
    setOccupyState(false, m_rectOccupied);
}

void TitleBar::releaseHeld()
{
    // A null rectangle means that this bar holds nothing, which makes repeated calls harmless.
    if (m_rectOccupied.isNull())
        return;
    // The copy is needed because the member is cleared before the cells are counted down.
    QRect held = m_rectOccupied;
    m_rectOccupied = QRect();
    setOccupyState(true, held);
}

// Releases what this window holds in the grid, once: a second call, or one
// after the window left mini mode, changes nothing.
void TitleBar::ReleaseOccupy()
{
    releaseHeld();
}

void TitleBar::showMax()
{
    if (!m_pBtnMinimize || !m_pBtnMaximize || !m_pBtnRestore) {
        CLOG_DEBUG(Log::ui, "%s, %s : maximize or restore button is null", kSource, "showMax");
        return;
    }
    if (!m_bMaximizeAllowed) {
        CLOG_DEBUG(Log::ui, "%s, %s : maximize is disabled", kSource, "showMax");
        return;
    }
    QWidget* window = parentWidget();
    if (!window)
        return;
    // The geometry to restore is the one from before maximizing and before
    // mini mode, never the maximized one.
    if (!m_bMiniMode && !m_bMaximized)
        m_rectNormal = window->geometry();
    m_pBtnMaximize->hide();
    showButton(m_pBtnMinimize);
    releaseHeld();
    m_bMaximized = true;
    m_bMiniMode = false;
    const QRect available = availableArea(window);
    if (!available.isNull())
        window->setGeometry(available);
}

void TitleBar::showRestore()
{
    if (!m_pBtnMinimize || !m_pBtnMaximize || !m_pBtnRestore) {
        CLOG_DEBUG(Log::ui, "%s, %s : maximize or restore button is null", kSource, "showRestore");
        return;
    }
    if (m_bMaximized && m_bMiniMode) {
        showMax();
        return;
    }
    if (IsMaximized() && m_bMaximizeAllowed)
        m_pBtnMaximize->hide();
    m_pBtnRestore->hide();
    showButton(m_pBtnMinimize);
    releaseHeld();
    m_bMaximized = false;
    m_bMiniMode = false;
    // Without a stored geometry (never maximized or parked) the window
    // stays as it is rather than collapsing to an empty rectangle.
    QWidget* window = parentWidget();
    if (window && m_rectNormal.isValid())
        window->setGeometry(m_rectNormal);
}

void TitleBar::initSysmenu()
{
    SystemMenu* menu = SystemMenu::Of(parentWidget());
    SetSysmenuState(menu ? menu->Handle() : 0, false);
}

void TitleBar::SetSysmenuState(unsigned menu, bool)
{
    SystemMenu* systemMenu = SystemMenu::FromHandle(menu);
    // These overrides are only for windows that hide when minimized; for others the items stay as
    // updateSysmenuItems set them.
    if (!systemMenu || !m_bMinimizeHides)
        return;
    systemMenu->SetItemEnabled(SystemMenu::Move, !m_bMaximized || CommonUtils::IsMiniMode());
    systemMenu->SetItemEnabled(SystemMenu::Minimize, true);
}

// The items as the window's state offers them, as a window manager would set
// them before its menu opens; SetSysmenuState has the last word.
void TitleBar::updateSysmenuItems(SystemMenu* menu)
{
    // A window parked from maximized is not normal: Restore and Move are offered, Size is not, and
    // Maximize is offered if allowed, since IsMaximized is false in mini mode.
    const bool normal = !m_bMaximized && !m_bMiniMode;
    menu->SetItemEnabled(SystemMenu::Restore, !normal);
    menu->SetItemEnabled(SystemMenu::Move, !IsMaximized() || m_bMoveable);
    menu->SetItemEnabled(SystemMenu::Size, normal);
    menu->SetItemEnabled(SystemMenu::Minimize, m_pBtnMinimize && m_pBtnMinimize->isVisibleTo(this));
    menu->SetItemEnabled(SystemMenu::Maximize, m_bMaximizeAllowed && m_bMaximizeEnabled && !IsMaximized());
    menu->SetItemEnabled(SystemMenu::Close, IsCloseButtonEnable());
    // Must come last, or the settings above would overwrite what SetSysmenuState decides.
    initSysmenu();
}

void TitleBar::showSystemMenu(const QPoint& pos)
{
    if (m_bSysmenuShown) {
        m_bSysmenuShown = false;
        return;
    }
    QWidget* window = parentWidget();
    SystemMenu* menu = SystemMenu::Of(window);
    if (!menu)
        return;
    connect(menu, &SystemMenu::restoreRequested, this, &TitleBar::showRestore, Qt::UniqueConnection);
    connect(menu, &SystemMenu::minimizeRequested, this, &TitleBar::minimizeAsButton, Qt::UniqueConnection);
    connect(menu, &SystemMenu::maximizeRequested, this, &TitleBar::showMax, Qt::UniqueConnection);
    connect(menu, &SystemMenu::closeRequested, this, &TitleBar::closeAsButton, Qt::UniqueConnection);
    // Here the press that closes the menu ends in the menu, so the flag is
    // cleared once the menu is gone; queued, so that a press handed on to the
    // bar while the menu closes still finds it set and does not reopen it.
    connect(menu, &SystemMenu::closed, this, &TitleBar::rearmSystemMenu,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    updateSysmenuItems(menu);
    // The press that opened the menu is the menu's now: its release goes
    // there, and no drag follows it.
    m_bPressed = false;
    const QRect icon = m_pLabelIcon ? QRect(m_pLabelIcon->mapToGlobal(QPoint(0, 0)), m_pLabelIcon->size()) : QRect();
    menu->Popup(pos, icon);
    m_bSysmenuShown = true;
}

void TitleBar::rearmSystemMenu()
{
    m_bSysmenuShown = false;
}

void TitleBar::HideAllPopupWindow()
{
    m_listPopupWindow.clear();
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* w : widgets) {
        if (!w || w == window() || w->windowModality() != Qt::NonModal || w->isHidden() ||
            !w->inherits("ExtendDialog"))
            continue;
        CLOG_DEBUG(Log::ui, "%s, %s :hide widget %s during hide main", kSource, "HideAllPopupWindow", CLOG_L8(w->objectName()));
        w->hide();
        m_listPopupWindow.append(w);
    }
}

void TitleBar::RestoreAllPopupWindow()
{
    for (const QPointer<QWidget>& w : qAsConst(m_listPopupWindow)) {
        // The QPointer has become null if the dialog was destroyed meanwhile. The list is not
        // emptied, so a second call shows the same dialogs again.
        if (w)
            w->show();
    }
}

void TitleBar::DeletePopupWindow(QWidget* w)
{
    CLOG_DEBUG(Log::ui, "%s, %s, %s : Enter", CLOG_TIME, kSource, "DeletePopupWindow");
    if (!w) {
        CLOG_DEBUG(Log::ui, "%s, %s, %s : Exit: the widget is null", CLOG_TIME, kSource, "DeletePopupWindow");
        return;
    }
    for (int i = 0; i < m_listPopupWindow.size(); ++i) {
        if (m_listPopupWindow.at(i) == w) {
            m_listPopupWindow.removeAt(i);
            CLOG_DEBUG(Log::ui, "%s, %s, %s : the widget is deleted from list", CLOG_TIME, kSource, "DeletePopupWindow");
            break;
        }
    }
    CLOG_DEBUG(Log::ui, "%s, %s, %s : Exit", CLOG_TIME, kSource, "DeletePopupWindow");
}
