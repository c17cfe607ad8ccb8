// Draws the default skin's scroll-bar images at build time: the arrow
// buttons (16 x 16, a rounded tile with a triangle), the sliders with their
// 3-pixel rounded end caps, the grip lines laid over the sliders, and the
// plain background tiles; every button and slider in a normal, a hover
// (lighter) and a pressed (darker) variant. Each image also comes as
// name@2x.png, the same drawing at twice the resolution, for screens with a
// device pixel ratio above 1.
#include "SkinImageNames.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <cstdio>
#include <functional>

using namespace SkinImages;

namespace {
const int kExtent = 16;       // the Windows style's scroll-bar thickness
const int kSliderLength = 40;
const int kGripSize = 8;

enum class Variant { Normal, Hover, Pressed };
enum class Direction { Left, Right, Up, Down };

QColor base(Variant v)
{
    switch (v) {
    case Variant::Hover:
        return QColor(0x6f, 0xa8, 0xdc);
    case Variant::Pressed:
        return QColor(0x2b, 0x5f, 0x93);
    default:
        return QColor(0x4a, 0x86, 0xc0);
    }
}

using Drawing = std::function<void(QPainter&, const QSize&)>;

// The drawing at size, in device-independent pixels, on an image with scale
// device pixels to each of them.
QImage render(const QSize& size, int scale, const Drawing& draw)
{
    QImage image(size * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    draw(p, size);
    p.end();
    return image;
}

// A rounded tile with a soft gradient along the bar's cross direction.
void drawTile(QPainter& p, const QSize& size, Variant v, bool horizontal)
{
    const QColor c = base(v);
    QLinearGradient g(0, 0, horizontal ? 0 : size.width(), horizontal ? size.height() : 0);
    g.setColorAt(0, c.lighter(125));
    g.setColorAt(1, c.darker(110));
    p.setPen(QPen(c.darker(140), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 2.5, 2.5);
}

Drawing arrowButton(Direction d, Variant v)
{
    return [d, v](QPainter& p, const QSize& size) {
        drawTile(p, size, v, d == Direction::Left || d == Direction::Right);
        const qreal c = size.width() / 2.0;
        QPolygonF triangle;
        switch (d) {
        case Direction::Left:
            triangle << QPointF(c - 3, c) << QPointF(c + 2, c - 4) << QPointF(c + 2, c + 4);
            break;
        case Direction::Right:
            triangle << QPointF(c + 3, c) << QPointF(c - 2, c - 4) << QPointF(c - 2, c + 4);
            break;
        case Direction::Up:
            triangle << QPointF(c, c - 3) << QPointF(c - 4, c + 2) << QPointF(c + 4, c + 2);
            break;
        case Direction::Down:
            triangle << QPointF(c, c + 3) << QPointF(c - 4, c - 2) << QPointF(c + 4, c - 2);
            break;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(triangle);
    };
}

Drawing slider(bool horizontal, Variant v)
{
    return [horizontal, v](QPainter& p, const QSize& size) { drawTile(p, size, v, horizontal); };
}

// Three short light lines across the slider, drawn over its middle.
Drawing grip(bool horizontal)
{
    return [horizontal](QPainter& p, const QSize&) {
        // One-pixel lines as filled rectangles: exact at either resolution.
        const QColor light(0xe8, 0xf1, 0xfa);
        for (int i = 1; i < kGripSize; i += 3) {
            if (horizontal)
                p.fillRect(QRect(i, 1, 1, kGripSize - 2), light);
            else
                p.fillRect(QRect(1, i, kGripSize - 2, 1), light);
        }
    };
}

Drawing background(bool horizontal)
{
    return [horizontal](QPainter& p, const QSize& size) {
        QLinearGradient g(0, 0, horizontal ? 0 : size.width(), horizontal ? size.height() : 0);
        g.setColorAt(0, QColor(0xf4, 0xf6, 0xf9));
        g.setColorAt(1, QColor(0xdc, 0xe3, 0xec));
        p.fillRect(QRect(QPoint(0, 0), size), g);
    };
}

struct Picture {
    const char* name;
    QSize size;
    Drawing draw;
};

QList<Picture> pictures()
{
    const QSize button(kExtent, kExtent);
    const QSize hSlider(kSliderLength, kExtent);
    const QSize vSlider(kExtent, kSliderLength);
    const QSize gripSize(kGripSize, kGripSize);
    return {
        {kLeft, button, arrowButton(Direction::Left, Variant::Normal)},
        {kLeftHover, button, arrowButton(Direction::Left, Variant::Hover)},
        {kLeftPressed, button, arrowButton(Direction::Left, Variant::Pressed)},
        {kRight, button, arrowButton(Direction::Right, Variant::Normal)},
        {kRightHover, button, arrowButton(Direction::Right, Variant::Hover)},
        {kRightPressed, button, arrowButton(Direction::Right, Variant::Pressed)},
        {kUp, button, arrowButton(Direction::Up, Variant::Normal)},
        {kUpHover, button, arrowButton(Direction::Up, Variant::Hover)},
        {kUpPressed, button, arrowButton(Direction::Up, Variant::Pressed)},
        {kDown, button, arrowButton(Direction::Down, Variant::Normal)},
        {kDownHover, button, arrowButton(Direction::Down, Variant::Hover)},
        {kDownPressed, button, arrowButton(Direction::Down, Variant::Pressed)},
        {kHHandle, hSlider, slider(true, Variant::Normal)},
        {kHHandleHover, hSlider, slider(true, Variant::Hover)},
        {kHHandlePressed, hSlider, slider(true, Variant::Pressed)},
        {kVHandle, vSlider, slider(false, Variant::Normal)},
        {kVHandleHover, vSlider, slider(false, Variant::Hover)},
        {kVHandlePressed, vSlider, slider(false, Variant::Pressed)},
        {kHGrip, gripSize, grip(true)},
        {kVGrip, gripSize, grip(false)},
        {kPluginBack, QSize(32, 32), background(true)},
        {kHorizontalBack, QSize(32, kExtent), background(true)},
        {kVerticalBack, QSize(kExtent, 32), background(false)},
        {kUprightBack, QSize(kExtent, 32), background(false)},
    };
}
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakeSkin <image folder> <stamp file>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "MakeSkin: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const Picture& picture : pictures()) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(picture.name);
        QString twice = path;
        twice.replace(twice.size() - 4, 4, QStringLiteral("@2x.png"));
        for (const auto& output : {qMakePair(path, 1), qMakePair(twice, 2)}) {
            if (!render(picture.size, output.second, picture.draw).save(output.first, "PNG")) {
                std::fprintf(stderr, "MakeSkin: cannot write %s\n", qPrintable(output.first));
                return 1;
            }
        }
    }
    // Written last: the images are complete once it exists.
    QFile stamp(QString::fromLocal8Bit(argv[2]));
    if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "MakeSkin: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
