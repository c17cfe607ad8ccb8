#include "ExtendDialog.h"

#include "CommonUtils.h"
#include "IMainFrameUIService.h"
#include "Log.h"
#include "Startup.h"
#include "TitleBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QRegion>
#include <QResizeEvent>
#include <QShowEvent>

namespace {
const char kSource[] = "src/core/ExtendDialog/ExtendDialog";

// Flags a caller may not impose: the chrome decides them.
const Qt::WindowFlags kChromeFlags = Qt::CustomizeWindowHint | Qt::FramelessWindowHint;

// Side of the corner squares and diameter of the rounding ellipse.
const int kCorner = 10;
const int kRounding = 18;

bool fixesSizeToContent(enWidgetType type)
{
    return type == WIDGET_MESSAGEBOX || type == WIDGET_FIXEDSIZE;
}
}

ExtendDialog::ExtendDialog(QWidget* parent, Qt::WindowFlags flags, enWidgetType type)
    : QDialog(nullptr), m_enType(type)
{
    // Keeps the dialog a window: the one-argument setParent would make it a child.
    if (parent)
        setParent(parent, windowFlags());
    // Must run before the branch below, which tests the m_bCusTitle it sets. Without custom chrome
    // the sizes keep their defaults, 29 and 3.
    getFrameValue();
    if (m_bCusTitle && m_enType != WIDGET_SYSTEMCHROME) {
        m_pFrame = new QFrame(this);
        // The base version is named on purpose: with m_bCusTitle set, this class's setWindowFlags
        // would not make the window frameless.
        QDialog::setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
        setTtileBar(flags);
        m_pFrame->setObjectName(QStringLiteral("Core_ExtendDialogFrame"));
    } else {
        // Also reached by WIDGET_SYSTEMCHROME when the service asks for custom chrome; clearing
        // the flag sends the later methods down the system-window path.
        m_bCusTitle = false;
        QDialog::setWindowFlags((flags & ~kChromeFlags) | Qt::Dialog);
    }
}

ExtendDialog::~ExtendDialog() = default;

void ExtendDialog::getFrameValue()
{
    IMainFrameUIService* service = Startup::GetMainFrameService();
    m_bCusTitle = service && service->IsCustomTitle();
    if (!m_bCusTitle)
        return;
    m_nTitleHeight = service->GetTitleHeight();
    m_nFrameWidth = service->GetFrameWidth();
}

// Reparenting makes the dialog the owner, so Qt deletes the widget with it. Null only forgets the
// current main widget.
void ExtendDialog::AddMainWidget(QWidget* w)
{
    m_pMainWidget = w;
    if (!w)
        return;
    // The hint carries no window type, so the widget becomes an ordinary child inside the dialog.
    w->setParent(this, Qt::FramelessWindowHint);
    w->move(m_bCusTitle ? QPoint(m_nFrameWidth, m_nTitleHeight) : QPoint(0, 0));
}

QWidget* ExtendDialog::GetMainWidget()
{
    return m_pMainWidget;
}

QWidget* ExtendDialog::GetTileBar()
{
    return m_pTitleBar;
}

bool ExtendDialog::IsCusTitle()
{
    return m_bCusTitle;
}

// Runs in the constructor and again from setWindowFlags, so the bar is created once and later
// calls only update its controls and geometry.
bool ExtendDialog::setTtileBar(Qt::WindowFlags flags)
{
    if (!m_pTitleBar)
        m_pTitleBar = new TitleBar(this, 3);
    if (!m_pTitleBar)
        return false;
    if (flags.testFlag(Qt::CustomizeWindowHint))
        m_pTitleBar->HideAllControl();
    else
        m_pTitleBar->ShowAllControl();
    m_pTitleBar->EnableMinimizeButton(flags.testFlag(Qt::WindowMinimizeButtonHint));
    m_pTitleBar->EnableMaximizeButton(flags.testFlag(Qt::WindowMaximizeButtonHint));
    m_pTitleBar->EnableCloseButton(flags.testFlag(Qt::WindowCloseButtonHint));
    m_pTitleBar->EnableIcon(false);
    // Both corners are inclusive in QRect: with width() 400 they are (3, 0) and (402, 28), a bar
    // 400 wide and 29 high.
    QRect rect(QPoint(3, 0), QPoint(width() + 2, 28));
    return m_pTitleBar->ShowWindow(rect);
}

void ExtendDialog::EnableCloseButton(bool enable)
{
    if (!m_pTitleBar)
        return;
    m_bCloseEnabled = enable;
    m_pTitleBar->GrayoutCloseButton(enable);
    if (enable)
        CLOG_DEBUG(Log::ui, "%s, %s : releaseKeyboard() called", kSource, "EnableCloseButton");
    else
        CLOG_DEBUG(Log::ui, "%s, %s : grabKeyboard() call", kSource, "EnableCloseButton");
}

void ExtendDialog::setWindowTitle(const QString& title)
{
    if (m_bCusTitle) {
        if (!m_pTitleBar)
            return;
        m_pTitleBar->SetWindowTitle(title);
    }
    // Reached in both modes, so that the title the window system knows matches the drawn one.
    QDialog::setWindowTitle(title);
}

void ExtendDialog::setWindowFlags(Qt::WindowFlags flags)
{
    if (m_bCusTitle && flags.testFlag(Qt::WindowStaysOnTopHint)) {
        CLOG_WARNING(Log::ui, "%s, %s : Qt::WindowStaysOnTopHint set", kSource, "setWindowFlags");
        QDialog::setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    }
    // The frameless window keeps its flags; the title bar follows the flags
    // given, not the window's own, which always hold Qt::CustomizeWindowHint:
    // only a caller's Qt::CustomizeWindowHint hides the title.
    if (m_bCusTitle) {
        setTtileBar(flags);
        return;
    }
    if (m_enType != WIDGET_SYSTEMCHROME)
        flags = (flags & ~kChromeFlags) | windowFlags();
    QDialog::setWindowFlags(flags);
}

void ExtendDialog::setLayout(QLayout* layout)
{
    if (!layout)
        return;
    // With custom chrome the margins keep the layout off the frame and the
    // title bar also when it lays itself out again.
    if (m_bCusTitle)
        setContentsMargins(m_nFrameWidth, m_nTitleHeight, m_nFrameWidth, m_nFrameWidth);
    // Installing a layout invalidates its geometry, so it is set afterwards.
    QDialog::setLayout(layout);
    // The corners are inclusive, hence the extra 1. With custom chrome, the default sizes and a
    // 400 by 300 dialog they are (3, 29) and (396, 296), an area of 394 by 268.
    layout->setGeometry(QRect(QPoint(m_nFrameWidth, m_nTitleHeight),
                              QPoint(width() - 1 - m_nFrameWidth, height() - 1 - m_nFrameWidth)));
}

// Returns the pixels to cut away: the part of each top corner square that lies outside the circle.
// At width() 400 the right square starts at x 390 and its circle at 382.
void ExtendDialog::getCornerRegion(QRegion& left, QRegion& right)
{
    const QRegion leftSquare(0, 0, kCorner, kCorner);
    left = leftSquare - leftSquare.intersected(QRegion(0, 0, kRounding, kRounding, QRegion::Ellipse));
    const QRegion rightSquare(width() - kCorner, 0, kCorner, kCorner);
    right = rightSquare
        - rightSquare.intersected(QRegion(width() - kRounding, 0, kRounding, kRounding, QRegion::Ellipse));
}

// Must stay the inverse of the main widget's sizing in resizeEvent. With the default sizes,
// content of 300 by 200 gives a window of 306 by 232, and resizeEvent gets back 300 by 200.
void ExtendDialog::changeSize(QSize widgetSize)
{
    if (m_bCusTitle)
        resize(widgetSize.width() + 2 * m_nFrameWidth, widgetSize.height() + m_nFrameWidth + m_nTitleHeight);
    else
        resize(widgetSize);
}

void ExtendDialog::keyPressEvent(QKeyEvent* e)
{
    CLOG_DEBUG(Log::ui, "%s, %s : entered", kSource, "keyPressEvent");
    if (!e)
        return;
    if (m_pTitleBar && !m_bCloseEnabled) {
        CLOG_DEBUG(Log::ui, "key press %d", e->key());
        if (e->key() == Qt::Key_Escape) {
            CLOG_DEBUG(Log::ui, "%s, %s : Escape key pressed", kSource, "keyPressEvent");
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

void ExtendDialog::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    if (!m_bCusTitle)
        return;
    QRegion left;
    QRegion right;
    getCornerRegion(left, right);
    // Rebuilt at each paint from the current rect(), so the cut corners follow the width after a
    // resize.
    setMask(QRegion(rect()) - left - right);
}

void ExtendDialog::resizeEvent(QResizeEvent* e)
{
    if (!e)
        return;
    QDialog::resizeEvent(e);
    const QSize size = e->size();
    if (!m_bCusTitle) {
        if (m_pMainWidget)
            m_pMainWidget->resize(size);
        return;
    }
    if (m_pFrame)
        m_pFrame->resize(size);
    // The bar starts at x 3, so it is 3 narrower than the window to end at the right edge.
    if (m_pTitleBar)
        m_pTitleBar->resize(size.width() - 3, m_nTitleHeight);
    if (m_pMainWidget)
        m_pMainWidget->resize(size.width() - 2 * m_nFrameWidth, size.height() - m_nFrameWidth - m_nTitleHeight);
    if (m_bCentreOnResize)
        CommonUtils::MoveCentre(this);
}

void ExtendDialog::closeEvent(QCloseEvent* e)
{
    CLOG_DEBUG(Log::ui, "%s, %s : entered", kSource, "closeEvent");
    if (!e)
        return;
    if (m_bCloseEnabled && m_pTitleBar && m_pTitleBar->IsMinimized() && !m_pTitleBar->getMinimizeBehavior())
        m_pTitleBar->ReleaseOccupy();
    // While closing is disabled every close request from the window system
    // is refused (Alt+F4, the window manager's close): the keyboard state
    // cannot tell them apart, as the window manager takes the F4. A close()
    // from code (a button of the content, say) still closes the dialog.
    if (!m_bCloseEnabled && e->spontaneous()) {
        CLOG_DEBUG(Log::ui, "%s, %s : close event ignored", kSource, "closeEvent");
        e->ignore();
        return;
    }
    CLOG_DEBUG(Log::ui, "%s, %s : releaseKeyboard() call", kSource, "closeEvent");
    CLOG_DEBUG(Log::ui, "%s, %s : emit dlgCloseEvent ()", kSource, "closeEvent");
    emit dlgCloseEvent();
    e->accept();
}

void ExtendDialog::showEvent(QShowEvent* e)
{
    CLOG_DEBUG(Log::ui, "%s, %s : entered", kSource, "showEvent");
    if (m_enType == WIDGET_MESSAGEBOX && e)
        CommonUtils::MoveCentre(this);
    QWidget* holder = m_pMainWidget ? m_pMainWidget->parentWidget() : nullptr;
    if (holder && !m_bCusTitle) {
        if (fixesSizeToContent(m_enType))
            holder->setFixedSize(m_pMainWidget->size());
        if (holder->maximumSize() != holder->minimumSize())
            holder->setMinimumSize(100, 100);
    }
    if (!m_bCloseEnabled && QWidget::keyboardGrabber() != this)
        CLOG_DEBUG(Log::ui, "%s, %s : grabKeyBoard() called", kSource, "showEvent");
    QDialog::showEvent(e);
}

// Not every window manager gives the keyboard back when the focused window
// goes (the focus may stay on the root window or follow the pointer): the
// dialog that had it activates its owner's window, which then has it as the
// user expects. Qt learns of an activation from the window system's focus
// events only, and gets none when the owner's window has kept or regained
// the focus before the dialog went: the owner is also made Qt's active
// window at once, or its keys would go nowhere. A dialog hidden while
// another window is active leaves the activation alone.
void ExtendDialog::setVisible(bool visible)
{
    const bool handBack = !visible && isVisible() && isActiveWindow();
    QDialog::setVisible(visible);
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!handBack || !owner || !owner->isVisible())
        return;
    owner->activateWindow();
    QApplication::setActiveWindow(owner);
}

void ExtendDialog::hideEvent(QHideEvent* e)
{
    CLOG_DEBUG(Log::ui, "%s, %s : entered", kSource, "hideEvent");
    CLOG_DEBUG(Log::ui, "%s, %s : releaseKeyboard() called", kSource, "hideEvent");
    QDialog::hideEvent(e);
}
