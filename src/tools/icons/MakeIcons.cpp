// Draws the main frame's images at build time: for each toolbar button an
// enabled image and a disabled one (the same drawing in faded grey), as
// 24 x 24 PNG files; and the white glyphs of the custom title bar's buttons,
// 16 x 16. Every image also comes as name@2x.png, the same drawing at twice
// the resolution, for screens with a device pixel ratio above 1. The
// application's icon is rendered from packaging/canopy.svg.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {
const int kSize = 24;
const int kGlyphSize = 16;

using Drawing = std::function<void(QPainter&)>;

QPen roundPen(const QColor& color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Four bars of rising height: the mobile network.
void drawConnect(QPainter& p)
{
    const QColor blue(0x1f, 0x6f, 0xb2);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    for (int i = 0; i < 4; ++i) {
        const int h = 5 + i * 5;
        p.drawRoundedRect(QRectF(1 + i * 6, 22 - h, 4, h), 1, 1);
    }
}

// A speech bubble with three dots: text messages.
void drawSms(QPainter& p)
{
    const QColor green(0x2e, 0x9d, 0x4f);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 3, 20, 14), 4, 4);
    QPainterPath tail;
    tail.moveTo(6, 15);
    tail.lineTo(5, 21.5);
    tail.lineTo(12, 16);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPath(bubble.united(tail));
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(7 + i * 5, 10), 1.6, 1.6);
}

// A head and shoulders on a card: the contacts.
void drawContacts(QPainter& p)
{
    const QColor orange(0xe0, 0x7b, 0x1a);
    p.setPen(Qt::NoPen);
    p.setBrush(orange);
    p.drawRoundedRect(QRectF(2, 2, 20, 20), 3.5, 3.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 9), 3.8, 3.8);
    QPainterPath body;
    body.moveTo(4.5, 20);
    body.cubicTo(5, 13.5, 19, 13.5, 19.5, 20);
    body.closeSubpath();
    p.drawPath(body);
}

// A telephone handset: a call.
void drawCall(QPainter& p)
{
    const QColor teal(0x13, 0x8a, 0x8a);
    p.setPen(roundPen(teal, 4.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath handle;
    handle.moveTo(6, 4.5);
    handle.cubicTo(1.5, 9, 9, 21, 19.5, 18);
    p.drawPath(handle);
    p.setPen(Qt::NoPen);
    p.setBrush(teal);
    p.save();
    p.translate(6.2, 5.2);
    p.rotate(45);
    p.drawRoundedRect(QRectF(-4, -2.8, 8, 5.6), 2, 2);
    p.restore();
    p.save();
    p.translate(18.6, 17.6);
    p.rotate(-10);
    p.drawRoundedRect(QRectF(-2.8, -4, 5.6, 8), 2, 2);
    p.restore();
}

// A magnifying glass: search.
void drawSearch(QPainter& p)
{
    const QColor slate(0x44, 0x55, 0x66);
    p.setBrush(QColor(0xcf, 0xe3, 0xf5));
    p.setPen(roundPen(slate, 2.6));
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.setPen(roundPen(slate, 4));
    p.drawLine(QPointF(15.2, 15.2), QPointF(21, 21));
}

QPen glyphPen()
{
    return QPen(Qt::white, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

void drawMinimize(QPainter& p)
{
    p.setPen(glyphPen());
    p.drawLine(QPointF(4, 11.5), QPointF(12, 11.5));
}

void drawMaximize(QPainter& p)
{
    p.setPen(glyphPen());
    p.drawRect(QRectF(3.8, 3.8, 8.4, 8.4));
}

// Two overlapping windows.
void drawRestore(QPainter& p)
{
    p.setPen(glyphPen());
    p.drawRect(QRectF(3.8, 6.3, 6.4, 6.4));
    p.drawPolyline(QPolygonF({QPointF(6.3, 6.3), QPointF(6.3, 3.8), QPointF(12.2, 3.8), QPointF(12.2, 9.7),
                              QPointF(10.2, 9.7)}));
}

void drawClose(QPainter& p)
{
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
}

// The drawing, made for size x size, on an image with scale device pixels
// to each of them.
QImage render(const Drawing& draw, int size, int scale)
{
    QImage image(size * scale, size * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    draw(p);
    p.end();
    return image;
}

// The disabled look: grey, lighter and half transparent.
QImage faded(const QImage& enabled)
{
    QImage image = enabled;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int grey = 110 + qGray(c) / 3;
            line[x] = qRgba(grey, grey, grey, qAlpha(c) * 11 / 20);
        }
    }
    return image;
}
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeIcons <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "MakeIcons: cannot create %s\n", argv[1]);
        return 1;
    }
    const QList<QPair<QString, Drawing>> icons = {{"connect", drawConnect},
                                                  {"sms", drawSms},
                                                  {"contacts", drawContacts},
                                                  {"call", drawCall},
                                                  {"search", drawSearch}};
    const QList<QPair<QString, Drawing>> glyphs = {{"title_minimize", drawMinimize},
                                                   {"title_maximize", drawMaximize},
                                                   {"title_restore", drawRestore},
                                                   {"title_close", drawClose}};
    for (int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png");
        for (const auto& icon : icons) {
            const QImage enabled = render(icon.second, kSize, scale);
            const QString base = folder + QLatin1Char('/') + icon.first;
            if (!enabled.save(base + suffix) || !faded(enabled).save(base + QStringLiteral("_disabled") + suffix)) {
                std::fprintf(stderr, "MakeIcons: cannot write the images of %s\n", qPrintable(icon.first));
                return 1;
            }
        }
        for (const auto& glyph : glyphs) {
            if (!render(glyph.second, kGlyphSize, scale).save(folder + QLatin1Char('/') + glyph.first + suffix)) {
                std::fprintf(stderr, "MakeIcons: cannot write the image %s\n", qPrintable(glyph.first));
                return 1;
            }
        }
    }
    return 0;
}
