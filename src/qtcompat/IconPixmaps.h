// An icon's picture for the screen of a window: Qt 6 takes the window's
// device pixel ratio where Qt 5 took the window.
#ifndef CANOPY_QTCOMPAT_ICONPIXMAPS_H
#define CANOPY_QTCOMPAT_ICONPIXMAPS_H

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QWindow>
#include <QtGlobal>

class IconPixmaps {
public:
    IconPixmaps() = delete;

    // size in device-independent pixels; the picture has the window's
    // device pixel ratio.
    static QPixmap forWindow(const QIcon& icon, QWindow* window, const QSize& size, QIcon::Mode mode)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        return icon.pixmap(size, window->devicePixelRatio(), mode);
#else
        return icon.pixmap(window, size, mode);
#endif
    }
};

#endif
