#include "WindowChrome.h"

#include "Change.h"
#include "CommonUtils.h"
#include "TitleBar.h"

#include <QEvent>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QToolButton>

namespace {
// The look of every title bar of the application (the main window's, the
// frameless dialogs' and the message boxes') and of the frames around them.
const char kChromeStyle[] =
    "TitleBar { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #3585cb, stop: 1 #1b5f9a); }"
    "TitleBar QLabel#Core_LabelTitleIcon { padding-left: 4px; }"
    "TitleBar QLabel#Core_LabelTitle { color: white; font-weight: bold; }"
    "TitleBar QToolButton { border: none; border-radius: 3px; padding: 3px; background: transparent; }"
    "TitleBar QToolButton:hover { background: rgba(255, 255, 255, 48); }"
    "TitleBar QToolButton:pressed { background: rgba(0, 0, 0, 56); }"
    "TitleBar QToolButton:disabled { background: transparent; }"
    "TitleBar QToolButton#Core_ButtonClose:hover { background: #d9453b; }"
    "TitleBar QToolButton#Core_ButtonClose:pressed { background: #a8322a; }"
    "TitleBar QToolButton#Core_ButtonMinimize { qproperty-icon: url(%1/title_minimize.png); }"
    "TitleBar QToolButton#Core_ButtonMaximize { qproperty-icon: url(%1/title_maximize.png); }"
    "TitleBar QToolButton#Core_ButtonRestore { qproperty-icon: url(%1/title_restore.png); }"
    "TitleBar QToolButton#Core_ButtonClose { qproperty-icon: url(%1/title_close.png); }"
    "QFrame#CanopyWindowFrame, QFrame#Core_ExtendDialogFrame"
    " { border: %2px solid #1b5f9a; background: palette(window); }";

// The chrome's sheet, marked so that it is found in the application's.
const char kMarker[] = "/* canopy chrome */";

QString chromeSheet(int frameWidth)
{
    const QString images = CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/CanopyPlugin/images");
    return QLatin1String(kMarker) + QString::fromLatin1(kChromeStyle).arg(images).arg(frameWidth);
}

// Once per application, after whatever style sheet it has, unless a skin
// applied after WindowChrome::prepareStyle brought it already.
void applyChromeStyle(int frameWidth)
{
    const QString chrome = chromeSheet(frameWidth);
    Change::SetSkinAddition(chrome);
    const QString sheet = qApp->styleSheet();
    if (!sheet.contains(QLatin1String(kMarker)))
        qApp->setStyleSheet(sheet + chrome);
}
}

// Every skin's sheet is followed by the chrome's (Change applies both as one).
void WindowChrome::prepareStyle(int frameWidth) { Change::SetSkinAddition(chromeSheet(frameWidth)); }

WindowChrome::WindowChrome(QMainWindow* window, int frameWidth, int titleHeight)
    : QObject(window)
    , m_pWindow(window)
    , m_pBar(nullptr)
    , m_pFrame(new QFrame(window))
    , m_nTitleHeight(titleHeight)
    , m_marginsContents(frameWidth, titleHeight, frameWidth, frameWidth)
    , m_strTitle(window->windowTitle())
{
    window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint);
    // The frame lies under everything: its border shows around the contents.
    m_pFrame->setObjectName(QStringLiteral("CanopyWindowFrame"));
    m_pBar = new TitleBar(window, 0);
    m_pBar->setObjectName(QStringLiteral("CanopyTitleBar"));
    applyChromeStyle(frameWidth);
    window->setContentsMargins(m_marginsContents);

    // The bar's minimize button parks the window after it has put its parts
    // away (else the window could not shrink to the tile), and its close
    // button leaves the decision to the window's owner.
    auto* minimize = m_pBar->findChild<QToolButton*>(QStringLiteral("Core_ButtonMinimize"));
    auto* restore = m_pBar->findChild<QToolButton*>(QStringLiteral("Core_ButtonRestore"));
    auto* close = m_pBar->findChild<QToolButton*>(QStringLiteral("Core_ButtonClose"));
    if (minimize) {
        disconnect(minimize, &QToolButton::clicked, m_pBar, &TitleBar::showSmall);
        connect(minimize, &QToolButton::clicked, this, &WindowChrome::park);
    }
    if (close) {
        disconnect(close, &QToolButton::clicked, window, &QWidget::close);
        connect(close, &QToolButton::clicked, this, &WindowChrome::closeRequested);
    }
    // After the bar's own restore, which comes first.
    if (restore)
        connect(restore, &QToolButton::clicked, this, &WindowChrome::followBar);

    window->installEventFilter(this);
    placeChrome();
    fitTitle();
}

WindowChrome::~WindowChrome() { Change::SetSkinAddition(QString()); }

void WindowChrome::restore()
{
    if (m_pBar->IsMinimized())
        m_pBar->showRestore();
    followBar();
}

void WindowChrome::park()
{
    if (m_bParked || m_pBar->IsMinimized())
        return;
    m_bParking = true;
    setParked(true);
    m_pBar->showSmall();
    m_bParking = false;
    // No free cell: the window stays as it was.
    if (!m_pBar->IsMinimized())
        setParked(false);
}

// The bar also changes the window's state by itself (a double click, its
// system menu): the window's parts follow.
void WindowChrome::followBar()
{
    const bool parked = m_pBar->IsMinimized();
    if (m_bParking || parked == m_bParked)
        return;
    setParked(parked);
    if (parked)
        m_pWindow->resize(TitleBar::kMiniWidth, TitleBar::kMiniHeight);
}

void WindowChrome::setParked(bool parked)
{
    m_bParked = parked;
    if (parked) {
        m_listHidden.clear();
        const QList<QWidget*> children = m_pWindow->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* child : children) {
            if (child == m_pBar || child == m_pFrame || child->isWindow() || child->isHidden())
                continue;
            m_listHidden << child;
            child->hide();
        }
        m_pWindow->setContentsMargins(QMargins());
    } else {
        for (const QPointer<QWidget>& child : qAsConst(m_listHidden)) {
            if (child)
                child->show();
        }
        m_listHidden.clear();
        m_pWindow->setContentsMargins(m_marginsContents);
    }
    // The window's minimum size follows its parts at once, before anyone
    // sets its geometry.
    if (QLayout* layout = m_pWindow->layout())
        layout->activate();
    placeChrome();
    fitTitle();
}

void WindowChrome::placeChrome()
{
    QRect bar(0, 0, m_pWindow->width(), m_bParked ? m_pWindow->height() : m_nTitleHeight);
    m_pBar->ShowWindow(bar);
    m_pFrame->setGeometry(m_pWindow->rect());
    m_pFrame->lower();
    m_pBar->raise();
}

// On the tile the title is elided to the room left beside the buttons, the
// whole title in the tooltip.
void WindowChrome::fitTitle()
{
    m_pBar->SetWindowTitle(m_strTitle);
    auto* label = m_pBar->findChild<QLabel*>(QStringLiteral("Core_LabelTitle"));
    if (!label)
        return;
    if (!m_bParked) {
        label->setToolTip(QString());
        return;
    }
    if (QLayout* layout = m_pBar->layout())
        layout->activate();
    CommonUtils::ElidedText(label, label->text(), Qt::ElideRight);
}

bool WindowChrome::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pWindow) {
        switch (event->type()) {
        case QEvent::Resize:
            followBar();
            placeChrome();
            if (m_bParked)
                fitTitle();
            break;
        case QEvent::Move:
            followBar();
            break;
        case QEvent::WindowTitleChange:
            if (m_pWindow->windowTitle() != m_strTitle) {
                m_strTitle = m_pWindow->windowTitle();
                fitTitle();
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
