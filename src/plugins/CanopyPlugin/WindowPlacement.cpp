/*
 * Turns a window's position and size into one settings text, "x,y,width,height", and back. save()
 * writes it, saved() reads and checks it, and restore() applies it, all through the same section
 * and key. A text that fails one check is dropped whole, so restore() then falls back to the
 * default size.
 */
#include "WindowPlacement.h"

#include "CommonUtils.h"

#include <QStringList>
#include <QWidget>

namespace {
const char kSection[] = "mainframe";
const char kKey[] = "geometry";
}

QRect WindowPlacement::saved()
{
    const QStringList parts = CommonUtils::GetSettings(QLatin1String(kSection), QLatin1String(kKey))
                                  .split(QLatin1Char(','));
    if (parts.size() != 4)
        return QRect();
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return QRect();
    }
    // Only the size must be positive: "-1200,40,800,600" is accepted, since a screen left of the
    // main one has negative x.
    if (values[2] <= 0 || values[3] <= 0)
        return QRect();
    return QRect(values[0], values[1], values[2], values[3]);
}

void WindowPlacement::restore(QWidget* window, const QSize& defaultSize)
{
    const QRect geometry = saved();
    if (geometry.isValid()) {
        window->move(geometry.topLeft());
        window->resize(geometry.size());
    } else {
        window->resize(defaultSize);
    }
    CommonUtils::FitToScreen(window);
}

void WindowPlacement::save(const QWidget* window)
{
    const QRect g(window->pos(), window->size());
    CommonUtils::SetSettings(QLatin1String(kSection), QLatin1String(kKey),
                             QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
}
