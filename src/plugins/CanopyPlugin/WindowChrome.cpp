#include "WindowChrome.h"

#include "CommonUtils.h"
#include "TitleBar.h"

#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QToolButton>

namespace {
const char kFrameColour[] = "#1b5f9a";

const char kBarStyle[] =
    "TitleBar#CanopyTitleBar { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,"
    " stop: 0 #3585cb, stop: 1 #1b5f9a); }"
    "QLabel#Core_LabelTitleIcon { padding-left: 4px; }"
    "QLabel#Core_LabelTitle { color: white; font-weight: bold; }"
    "QToolButton { border: none; border-radius: 3px; padding: 3px; background: transparent; }"
    "QToolButton:hover { background: rgba(255, 255, 255, 48); }"
    "QToolButton:pressed { background: rgba(0, 0, 0, 56); }"
    "QToolButton#Core_ButtonClose:hover { background: #d9453b; }"
    "QToolButton#Core_ButtonClose:pressed { background: #a8322a; }";

QString image(const char* name)
{
    return CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/CanopyPlugin/images/") +
           QLatin1String(name) + QStringLiteral(".png");
}
}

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
    m_pFrame->setStyleSheet(QStringLiteral("QFrame#CanopyWindowFrame { border: %1px solid %2; background: palette(window); }")
                                .arg(frameWidth)
                                .arg(QLatin1String(kFrameColour)));
    m_pBar = new TitleBar(window, 0);
    m_pBar->setObjectName(QStringLiteral("CanopyTitleBar"));
    styleBar();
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

void WindowChrome::styleBar()
{
    m_pBar->setStyleSheet(QLatin1String(kBarStyle));
    const QList<QPair<const char*, const char*>> glyphs = {{"Core_ButtonMinimize", "title_minimize"},
                                                           {"Core_ButtonMaximize", "title_maximize"},
                                                           {"Core_ButtonRestore", "title_restore"},
                                                           {"Core_ButtonClose", "title_close"}};
    for (const auto& glyph : glyphs) {
        if (auto* button = m_pBar->findChild<QToolButton*>(QLatin1String(glyph.first))) {
            button->setIcon(QIcon(image(glyph.second)));
            button->setIconSize(QSize(16, 16));
        }
    }
}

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
