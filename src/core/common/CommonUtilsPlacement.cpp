// Finding the main window and placing dialogs relative to it.
#include "CommonUtils.h"

#include "IMainFrameUIService.h"
#include "IPluginContainer.h"
#include "Log.h"
#include "PluginIds.h"
#include "Startup.h"
#include "SubFrame.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
const char kSource[] = "src/core/common/CommonUtils";
// The sub-frame window of the mini mode: dialogs inside it centre over it.
const char kSubFrameName[] = "miniplugin_subframedlg";
// Space kept free above a dialog for its title bar.
const int kTitleSpace = 28;
}

// The search starts at the parent, so a sub-frame passed in is not taken as its own ancestor. It
// climbs the whole parent chain and gives null when no ancestor has the name. The widget itself
// must not be null.
QWidget* subFrameAncestor(const QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (w->objectName() == QLatin1String(kSubFrameName))
            return w;
    }
    return nullptr;
}

QWidget* CommonUtils::GetMainWindow()
{
    CLOG_DEBUG(Log::ui, "%s: %s: %s : %d : Enter", CLOG_TIME, kSource, "GetMainWindow", __LINE__);
    IPluginContainer* pPluginContainer = Startup::GetPluginContainer();
    if (!pPluginContainer) {
        CLOG_DEBUG(Log::ui, "%s: %s: Startup::GetPluginContainer failed", kSource, "GetMainWindow");
        return nullptr;
    }
    auto* service = qobject_cast<IMainFrameUIService*>(
        pPluginContainer->GetPlugin(QLatin1String(Clsid::MainFrame), InterfaceNo::MainFrameService));
    if (!service) {
        CLOG_DEBUG(Log::ui, "%s: %s: pPluginContainer->GetPlugin failed", kSource, "GetMainWindow");
        return nullptr;
    }
    CLOG_DEBUG(Log::ui, "%s: %s: %s : %d : Exit", CLOG_TIME, kSource, "GetMainWindow", __LINE__);
    return service->GetMainWidget();
}

QPoint CommonUtils::GetCentrePoint()
{
    CLOG_DEBUG(Log::ui, "%s: %s: %s Enter", CLOG_TIME, kSource, "GetCentrePoint");
    QPoint pointCentre(0, 0);
    if (QWidget* main = GetMainWindow()) {
        const QRect rect = main->geometry();
        CLOG_DEBUG(Log::ui, "%s: %s: rect x = %d, y = %d, w = %d, y = %d ", kSource, "GetCentrePoint", rect.left(), rect.top(),
                   rect.width(), rect.height());
        pointCentre = QPoint((rect.left() + rect.right()) / 2, (rect.top() + rect.bottom()) / 2);
        CLOG_DEBUG(Log::ui, "%s: %s: pointCentre x = %d, y = %d", kSource, "GetCentrePoint", pointCentre.x(), pointCentre.y());
    } else {
        CLOG_DEBUG(Log::ui, "%s: %s: m_pwidgetParent is NULL", kSource, "GetCentrePoint");
    }
    CLOG_DEBUG(Log::ui, "%s: %s: %s Exit", CLOG_TIME, kSource, "GetCentrePoint");
    return pointCentre;
}

void CommonUtils::MoveCentre(QDialog* pDialog)
{
    CLOG_DEBUG(Log::ui, "%s: %s: Enter", kSource, "MoveCentre");
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!pDialog || !screen) {
        CLOG_DEBUG(Log::ui, "Arg is NULL: %s: %s: %s %d", CLOG_TIME, kSource, "MoveCentre", __LINE__);
        return;
    }
    const QRect area = screen->availableGeometry();
    QWidget* anchor = subFrameAncestor(pDialog);
    if (!anchor)
        anchor = GetMainWindow();
    if (!anchor) {
        CLOG_DEBUG(Log::ui, "Arg is NULL: %s: %s: %s %d", CLOG_TIME, kSource, "MoveCentre", __LINE__);
        return;
    }
    // Where the anchor is on the screen: a sub-frame may be a child widget.
    const QRect a(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const int dw = pDialog->width();
    const int dh = pDialog->height();
    int x = a.left() - (dw - a.width()) / 2;
    int y = a.top() - (dh - a.height()) / 2;
    if (x < 0)
        x = area.left() + 2;
    if (x + dw > area.right())
        x = area.right() - dw;
    if (y - kTitleSpace <= area.top())
        y = area.top() + kTitleSpace + 1;
    if (y + dh > area.bottom())
        y = area.bottom() - dh;
    pDialog->setGeometry(x, y, dw, dh);
    CLOG_DEBUG(Log::ui, "%s: %s: Exit", kSource, "MoveCentre");
}

void CommonUtils::MoveRelatedCentre(QDialog* pDialog)
{
    CLOG_DEBUG(Log::ui, "%s: %s: %s Enter", CLOG_TIME, kSource, "MoveRelatedCentre");
    QWidget* main = GetMainWindow();
    if (!main) {
        // Centring against a window that is not there would push the dialog
        // half out of its parent; it stays where it is.
        CLOG_DEBUG(Log::ui, "%s: %s: m_pwidgetParent is NULL", kSource, "MoveRelatedCentre");
    } else if (!pDialog) {
        CLOG_DEBUG(Log::ui, "Arg is NULL: %s: %s: %s %d", CLOG_TIME, kSource, "MoveRelatedCentre", __LINE__);
    } else {
        const int mainWidth = main->width() - 1;
        const int mainHeight = main->height() - 1;
        pDialog->move((mainWidth - (pDialog->width() - 1)) / 2, (mainHeight - (pDialog->height() - 1)) / 2);
    }
    CLOG_DEBUG(Log::ui, "%s: %s: Exit", kSource, "MoveRelatedCentre");
}

QRect CommonUtils::FitIntoArea(const QRect& rect, const QRect& area)
{
    if (area.isEmpty())
        return rect;
    QRect fitted(rect.topLeft(), rect.size().boundedTo(area.size()));
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    return fitted;
}

void CommonUtils::FitToScreen(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The window system's frame, where it has one, counts: the whole window
    // is to be seen, its title and its bottom edge alike.
    const QRect inner = window->geometry();
    const QRect outer = window->isVisible() ? window->frameGeometry() : inner;
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QRect fitted = FitIntoArea(outer, screen->availableGeometry());
    const QSize size = (fitted - frame).size().expandedTo(window->minimumSize());
    // A top-level window's position is its frame's.
    if (fitted.topLeft() != outer.topLeft())
        window->move(fitted.topLeft());
    if (size != inner.size())
        window->resize(size);
    CLOG_DEBUG(Log::ui, "%s: %s: %d, %d, %d x %d", kSource, "FitToScreen", fitted.left(), fitted.top(), size.width(),
               size.height());
}
