/*
 * Paints scroll bars from skin images and focus frames in one solid colour, on top of Qt's Windows
 * style, which handles whatever is not caught here. drawControl is the way in for scroll bars: it
 * sends each part to a helper that first paints a plain version from the palette and then covers
 * it with the skin's picture or colours. Pictures come through image(), which picks the file for
 * the screen and keeps it decoded in a shared cache. Hover pictures depend on polish having
 * switched on hover tracking for the scroll bar.
 */
#include "WinClassic.h"

#include "CommonUtils.h"
#include "ImageFileCache.h"
#include "Log.h"
#include "ScaledImage.h"
#include "SkinImageNames.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

using namespace SkinImages;

// These hold bare file names, which image() joins to the style's image folder at paint time, so a
// name assigned later shows at the next repaint. The three states of a handle differ in their own
// picture but start with the same grip file.
QString g_strImageHBack = QLatin1String(kPluginBack);
QString g_strImageHHandle = QLatin1String(kHHandle);
QString g_strImageHHandlemid = QLatin1String(kHGrip);
QString g_strImageHHandlehover = QLatin1String(kHHandleHover);
QString g_strImageHHandlehovermid = QLatin1String(kHGrip);
QString g_strImageHHandlepressed = QLatin1String(kHHandlePressed);
QString g_strImageHHandlepressedmid = QLatin1String(kHGrip);
QString g_strImageHLArrow = QLatin1String(kLeft);
QString g_strImageHLArrowhover = QLatin1String(kLeftHover);
QString g_strImageHLArrowpressed = QLatin1String(kLeftPressed);
QString g_strImageHRArrow = QLatin1String(kRight);
QString g_strImageHRArrowhover = QLatin1String(kRightHover);
QString g_strImageHRArrowpressed = QLatin1String(kRightPressed);
QString g_strImageVBack = QLatin1String(kVerticalBack);
QString g_strImageVHandle = QLatin1String(kVHandle);
QString g_strImageVHandlemid = QLatin1String(kVGrip);
QString g_strImageVHandlehover = QLatin1String(kVHandleHover);
QString g_strImageVHandlehovermid = QLatin1String(kVGrip);
QString g_strImageVHandlepressed = QLatin1String(kVHandlePressed);
QString g_strImageVHandlepressedmid = QLatin1String(kVGrip);
QString g_strImageVUArrow = QLatin1String(kUp);
QString g_strImageVUArrowhover = QLatin1String(kUpHover);
QString g_strImageVUArrowpressed = QLatin1String(kUpPressed);
QString g_strImageVDArrow = QLatin1String(kDown);
QString g_strImageVDArrowhover = QLatin1String(kDownHover);
QString g_strImageVDArrowpressed = QLatin1String(kDownPressed);
QString g_strImageVectorNormarl = QLatin1String(kUprightBack);
QString g_strImageVectorHover = QLatin1String(kUprightBack);
QString g_strImageVectorPressed = QLatin1String(kUprightBack);
QString g_strImageHorizontalNormarl = QLatin1String(kHorizontalBack);
QString g_strImageHorizontalHover = QLatin1String(kHorizontalBack);
QString g_strImageHorizontalPressed = QLatin1String(kHorizontalBack);

// Cap sizes in pixels of the 1x handle image. The two caps of a direction must together stay
// smaller than the image, or nothing is left for the stretched middle: with 3 and 3 the image has
// to be longer than 6.
int g_HHandleBorderLeft = 3;
int g_HHandleBorderRight = 3;
int g_VHandleBorderTop = 3;
int g_VHandleBorderBottom = 3;

namespace {
// Fixed colours, so the enabled groove looks the same under any palette.
const QColor kGrooveEdge(159, 159, 159);
const QColor kGrooveInside(217, 215, 215);
// Marks a widget that was given Qt::WA_Hover by this style's polish.
const char kHoverBySkin[] = "_canopy_hoverBySkin";

bool isHorizontal(const QStyleOption* option)
{
    // Only slider options carry an orientation; for another option type the cast gives null and
    // the state flag decides.
    if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option))
        return slider->orientation == Qt::Horizontal;
    return option->state & QStyle::State_Horizontal;
}

// The palette the Windows style paints scroll-bar buttons with: Button and
// Light exchanged.
QPalette swappedPalette(const QPalette& palette)
{
    QPalette swapped = palette;
    // Both colours are read from the untouched original. Read from the copy, the second would find
    // Light already stored under Button, and both roles would end up the same.
    swapped.setColor(QPalette::Button, palette.light().color());
    swapped.setColor(QPalette::Light, palette.button().color());
    return swapped;
}

// Normal, hover and pressed variants of one image.
struct Variants {
    // References to the global names, not copies: a table built once still sees a name that is
    // changed afterwards.
    const QString& normal;
    const QString& hover;
    const QString& pressed;

    const QString& pick(QStyle::State state) const
    {
        // Pressed is tested before hover because a part being pressed normally has the mouse over
        // it too; the other way round, the pressed picture would hardly show.
        if (state & QStyle::State_Sunken)
            return pressed;
        if (state & QStyle::State_MouseOver)
            return hover;
        return normal;
    }
};
}

// Needs the application object to exist, since the image folder is found from
// applicationDirPath(). The proxy style takes ownership of the Windows style it is given.
WinClassic::WinClassic()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))),
      m_strImageDir(QCoreApplication::applicationDirPath() + QStringLiteral("/skin/default/images/")),
      m_images(std::make_unique<ImageFileCache>())
{
}

// Defined here, where ImageFileCache is a complete type, as a std::unique_ptr needs in order to
// delete it.
WinClassic::~WinClassic() = default;

void WinClassic::drawPrimitive(PrimitiveElement pe, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // Replaces the base style's focus rectangle altogether, hence the return. A line edit's frame
    // below is painted by the base style first and then drawn over; in the reverse order the frame
    // would cover the focus colour.
    if (pe == PE_FrameFocusRect && option) {
        drawFocusRect(option, painter);
        return;
    }
    QProxyStyle::drawPrimitive(pe, option, painter, widget);
    // A line edit with the focus: its frame's outer edge in the focus colour.
    if (pe == PE_FrameLineEdit && option && (option->state & State_HasFocus) && (option->state & State_Enabled))
        drawFocusRect(option, painter);
}

int WinClassic::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    // The base style is asked first for every hint, so returnData is filled as usual and the
    // message box flag is added to its answer instead of replacing it.
    const int answer = QProxyStyle::styleHint(hint, option, widget, returnData);
    // A message's text can be selected and copied, e.g. into a support request.
    if (hint == SH_MessageBox_TextInteractionFlags)
        return answer | Qt::TextSelectableByMouse;
    return answer;
}

void WinClassic::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // With WA_Hover Qt repaints the widget when the mouse enters or leaves it; without it the
    // hover pictures could appear late or stick. An attribute that is already set, by the base
    // polish just above or by other code, is not marked, so unpolish leaves it alone.
    if (qobject_cast<QScrollBar*>(widget) && !widget->testAttribute(Qt::WA_Hover)) {
        widget->setAttribute(Qt::WA_Hover);
        widget->setProperty(kHoverBySkin, true);
    }
}

void WinClassic::unpolish(QWidget* widget)
{
    // Undoes only what polish did: the marker tells this style's own WA_Hover from one set
    // elsewhere. Setting an invalid QVariant removes the dynamic property, so a later polish
    // starts afresh.
    if (widget->property(kHoverBySkin).toBool()) {
        widget->setAttribute(Qt::WA_Hover, false);
        widget->setProperty(kHoverBySkin, QVariant());
    }
    QProxyStyle::unpolish(widget);
}

void WinClassic::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    // The helpers below use option without checking it, so this test is what keeps a null one away
    // from them. In mini mode the whole scroll bar is left to the base style.
    if (option && !CommonUtils::IsMiniMode()) {
        switch (element) {
        case CE_ScrollBarAddLine:
        case CE_ScrollBarSubLine:
            drawArrowButton(element, option, painter, widget);
            return;
        case CE_ScrollBarSlider:
            drawSliderButton(option, painter);
            return;
        case CE_ScrollBarAddPage:
        case CE_ScrollBarSubPage:
            drawGroove(option, painter);
            return;
        default:
            break;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void WinClassic::drawArrowButton(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (!(option->state & State_Enabled)) {
        drawDisabledPattern(option, painter);
        return;
    }
    // The pressed button is a flat rectangle with a dark outline; the 1-pixel pen draws on the far
    // side of the right and bottom edges, so the rectangle is made one pixel smaller to stay
    // inside the option's.
    if (option->state & State_Sunken) {
        painter->save();
        painter->setPen(option->palette.dark().color());
        painter->setBrush(option->palette.button());
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    } else {
        const QPalette palette = swappedPalette(option->palette);
        qDrawWinButton(painter, option->rect, palette, option->state & (State_Sunken | State_On),
                       &palette.brush(QPalette::Button));
    }

    PrimitiveElement arrow;
    const bool add = element == CE_ScrollBarAddLine;
    if (isHorizontal(option)) {
        // The line-adding button points right, except in a right-to-left layout, where the two
        // swap: add with left-to-right gives true != false, so right; add with right-to-left gives
        // true != true, so left. customScrollBarArrow uses the same rule, and the two must agree.
        const bool rightward = add != (option->direction == Qt::RightToLeft);
        arrow = rightward ? PE_IndicatorArrowRight : PE_IndicatorArrowLeft;
    } else {
        arrow = add ? PE_IndicatorArrowDown : PE_IndicatorArrowUp;
    }
    // A copy, as the caller's option is const. The arrow is inset by 4 pixels on each side, so a
    // 16 by 16 button gets an 8 by 8 arrow. Going through proxy() lets a style wrapped around this
    // one draw it instead.
    QStyleOption arrowOption = *option;
    arrowOption.rect = option->rect.adjusted(4, 4, -4, -4);
    proxy()->drawPrimitive(arrow, &arrowOption, painter, widget);

    // Painted last, over the button and arrow above. When the picture cannot be read the null
    // pixmap draws nothing, and they remain visible as the fallback.
    customScrollBarArrow(element, option, painter);
}

void WinClassic::customScrollBarArrow(ControlElement element, const QStyleOption* option, QPainter* painter) const
{
    // Built on the first call and kept; as the entries are references, they follow later changes
    // of the names.
    static const Variants left{g_strImageHLArrow, g_strImageHLArrowhover, g_strImageHLArrowpressed};
    static const Variants right{g_strImageHRArrow, g_strImageHRArrowhover, g_strImageHRArrowpressed};
    static const Variants up{g_strImageVUArrow, g_strImageVUArrowhover, g_strImageVUArrowpressed};
    static const Variants down{g_strImageVDArrow, g_strImageVDArrowhover, g_strImageVDArrowpressed};

    const bool add = element == CE_ScrollBarAddLine;
    const Variants* variants;
    if (isHorizontal(option)) {
        const bool rightward = add != (option->direction == Qt::RightToLeft);
        variants = rightward ? &right : &left;
    } else {
        variants = add ? &down : &up;
    }
    painter->save();
    painter->setOpacity(1.0);
    painter->drawPixmap(option->rect, image(variants->pick(option->state)));
    painter->restore();
}

void WinClassic::drawSliderButton(const QStyleOption* option, QPainter* painter) const
{
    if (!(option->state & State_Enabled)) {
        drawDisabledPattern(option, painter);
        return;
    }
    const QPalette palette = swappedPalette(option->palette);
    // A plain button under the picture: it shows through transparent pixels and stays alone if the
    // images cannot be read.
    qDrawWinButton(painter, option->rect, palette, false, &palette.brush(QPalette::Button));
    customScrollBarSlider(option, painter);
}

void WinClassic::customScrollBarSlider(const QStyleOption* option, QPainter* painter) const
{
    painter->save();
    painter->setOpacity(1.0);
    qCDebug(Log::ui) << "customScrollBarSlider option->state" << option->state;

    // The state picks handle and grip together, pressed before hover, so both always come from the
    // same state.
    const bool horizontal = isHorizontal(option);
    const QString* sliderName;
    const QString* gripName;
    if (option->state & State_Sunken) {
        sliderName = horizontal ? &g_strImageHHandlepressed : &g_strImageVHandlepressed;
        gripName = horizontal ? &g_strImageHHandlepressedmid : &g_strImageVHandlepressedmid;
    } else if (option->state & State_MouseOver) {
        sliderName = horizontal ? &g_strImageHHandlehover : &g_strImageVHandlehover;
        gripName = horizontal ? &g_strImageHHandlehovermid : &g_strImageVHandlehovermid;
        if (horizontal)
            qCDebug(Log::ui) << "customScrollBarSlider State_MouseOver" << option->state;
    } else {
        sliderName = horizontal ? &g_strImageHHandle : &g_strImageVHandle;
        gripName = horizontal ? &g_strImageHHandlemid : &g_strImageVHandlemid;
        if (horizontal)
            qCDebug(Log::ui) << "customScrollBarSlider State_other" << option->state;
    }

    const QPixmap slider = image(*sliderName);
    const QPixmap grip = image(*gripName);
    QPixmap first, middle, last;
    QPixmap picture;
    // Composed in the images' own pixels (twice as many from @2x images).
    const qreal ratio = slider.devicePixelRatio();
    // The slider's size in image pixels. A 60 by 16 slider with an @2x handle is composed at 120
    // by 32 and then drawn back into the 60 by 16 rectangle, which keeps the fine detail on a
    // dense screen.
    const QRect pixels(0, 0, qRound(option->rect.width() * ratio), qRound(option->rect.height() * ratio));
    if (horizontal) {
        // Cuts the handle in three so that its ends keep their length while only the middle
        // stretches with the slider.
        customHScrollBarIncisePixmap(slider, &first, &middle, &last);
        picture = customHScrollBarSlider(pixels, middle, grip, first, last);
    } else {
        customVScrollBarIncisePixmap(slider, &first, &middle, &last);
        picture = customVScrollBarSlider(pixels, middle, grip, first, last);
    }
    painter->drawPixmap(option->rect, picture);
    painter->restore();
}

void WinClassic::customHScrollBarIncisePixmap(const QPixmap& image, QPixmap* leftCap, QPixmap* middle,
                                              QPixmap* rightCap) const
{
    // Pixmap sizes and copy() count the image's own pixels, so the caps must be scaled to match. A
    // 1x image 20 wide splits into 3, 14 and 3; its @2x version, 40 wide, into 6, 28 and 6.
    const int w = image.width();
    const int h = image.height();
    // The caps' widths are pixels of the 1x image.
    const int left = qRound(g_HHandleBorderLeft * image.devicePixelRatio());
    const int right = qRound(g_HHandleBorderRight * image.devicePixelRatio());
    *leftCap = image.copy(0, 0, left, h);
    *rightCap = image.copy(w - right, 0, right, h);
    *middle = image.copy(left, 0, w - left - right, h);
}

void WinClassic::customVScrollBarIncisePixmap(const QPixmap& image, QPixmap* topCap, QPixmap* middle,
                                              QPixmap* bottomCap) const
{
    // Same split as in the horizontal case, turned: the caps are full-width strips at the top and
    // bottom, scaled by the image's ratio.
    const int w = image.width();
    const int h = image.height();
    const int top = qRound(g_VHandleBorderTop * image.devicePixelRatio());
    const int bottom = qRound(g_VHandleBorderBottom * image.devicePixelRatio());
    *topCap = image.copy(0, 0, w, top);
    *bottomCap = image.copy(0, h - bottom, w, bottom);
    *middle = image.copy(0, top, w, h - top - bottom);
}

QPixmap WinClassic::customHScrollBarSlider(const QRect& rect, const QPixmap& middle, const QPixmap& grip,
                                           const QPixmap& leftCap, const QPixmap& rightCap) const
{
    const int W = rect.width();
    const int H = rect.height();
    // An empty slider yields a null pixmap, which the caller draws as nothing; a painter could not
    // be opened on a pixmap without size.
    if (W <= 0 || H <= 0)
        return QPixmap();
    QPixmap picture(W, H);
    // A new pixmap's contents are undefined, so it is cleared before images with transparent parts
    // are laid on it.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setOpacity(1.0);
    // The middle is stretched over the full width, under the places of the caps too.
    p.drawPixmap(QRect(0, 0, W, H), middle);
    const int lw = leftCap.width();
    const int rw = rightCap.width();
    // A slider too short for both caps shows the stretched middle alone, with neither caps nor
    // grip, since the caps would overlap.
    if (W >= lw + rw) {
        const int gw = grip.width();
        const int gh = grip.height();
        const int gy = (H - gh) / 2;
        // The grip keeps its size in a direction where it is smaller than the slider and is
        // squeezed to the slider's size where it is not. The offset gy is used only when the grip
        // is lower than the slider, so it is never negative there: a grip 10 high in 32 starts at
        // 11.
        if (gw < W) {
            const int x = (W - gw - lw - rw) / 2;
            if (gh < H)
                p.drawPixmap(QRect(x, gy, gw, gh), grip);
            else
                p.drawPixmap(QRect(x, 0, gw, H), grip);
        } else if (gh < H) {
            p.drawPixmap(QRect(0, gy, W, gh), grip);
        } else {
            p.drawPixmap(QRect(0, 0, W, H), grip);
        }
        // The caps go on last, so they cover the middle, and any part of the grip, that lies
        // beneath them. Their length is kept; only their height is fitted to the slider.
        p.drawPixmap(QRect(0, 0, lw, H), leftCap);
        p.drawPixmap(QRect(W - rw, 0, rw, H), rightCap);
    }
    return picture;
}

QPixmap WinClassic::customVScrollBarSlider(const QRect& rect, const QPixmap& middle, const QPixmap& grip,
                                           const QPixmap& topCap, const QPixmap& bottomCap) const
{
    const int W = rect.width();
    const int H = rect.height();
    if (W <= 0 || H <= 0)
        return QPixmap();
    QPixmap picture(W, H);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setOpacity(1.0);
    p.drawPixmap(QRect(0, 0, W, H), middle);
    const int th = topCap.height();
    const int bh = bottomCap.height();
    // The vertical mirror of customHScrollBarSlider: caps and grip need room for both caps along
    // the height, and a grip as large as the slider or larger is squeezed in that direction. A
    // change to the layering there belongs here as well.
    if (H >= th + bh) {
        const int gw = grip.width();
        const int gh = grip.height();
        const int gx = (W - gw) / 2;
        if (gh < H) {
            const int y = (H - gh - th - bh) / 2;
            if (gw < W)
                p.drawPixmap(QRect(gx, y, gw, gh), grip);
            else
                p.drawPixmap(QRect(0, y, W, gh), grip);
        } else if (gw < W) {
            p.drawPixmap(QRect(gx, 0, gw, H), grip);
        } else {
            p.drawPixmap(QRect(0, 0, W, H), grip);
        }
        p.drawPixmap(QRect(0, 0, W, th), topCap);
        p.drawPixmap(QRect(0, H - bh, W, bh), bottomCap);
    }
    return picture;
}

void WinClassic::drawGroove(const QStyleOption* option, QPainter* painter) const
{
    if (!(option->state & State_Enabled)) {
        drawDisabledPattern(option, painter);
        return;
    }
    painter->save();
    painter->setPen(Qt::NoPen);
    // In opaque mode the gaps of the dense pattern are filled with the background colour, which
    // gives a two-colour mix; otherwise whatever lay beneath would show through them.
    painter->setBackgroundMode(Qt::OpaqueMode);
    if (option->state & State_Sunken) {
        painter->setBrush(QBrush(option->palette.shadow().color(), Qt::Dense4Pattern));
        painter->setBackground(option->palette.dark().color());
    } else {
        // A palette whose light brush has a texture is painted with that texture; otherwise its
        // plain colour is used as a dense pattern.
        const QBrush light = option->palette.light();
        if (!light.texture().isNull())
            painter->setBrush(QBrush(light.texture()));
        else
            painter->setBrush(QBrush(light.color(), Qt::Dense4Pattern));
        painter->setBackground(option->palette.window().color());
    }
    painter->drawRect(option->rect);
    painter->restore();

    // Has to follow the pattern, which would otherwise hide the skin's groove colours.
    customScrollBarVectorNormal(option, painter);
}

void WinClassic::customScrollBarVectorNormal(const QStyleOption* option, QPainter* painter) const
{
    const QRect r = option->rect;
    painter->save();
    if (isHorizontal(option)) {
        painter->fillRect(QRect(QPoint(r.left(), r.top()), QPoint(r.right(), r.top())), kGrooveEdge);
        painter->fillRect(QRect(r.left(), r.height() - 1, r.width(), 1), kGrooveEdge);
        // The inside leaves out one row at the top and one at the bottom for the edge lines: with
        // rows 0 to 15 it fills 1 to 14. The ends get no line, so the parts of the groove before
        // and after the slider run on without a border.
        painter->fillRect(QRect(QPoint(r.left(), r.top() + 1), QPoint(r.right(), r.bottom() - 1)), kGrooveInside);
    } else {
        painter->fillRect(QRect(QPoint(r.left(), r.top()), QPoint(r.left(), r.bottom())), kGrooveEdge);
        painter->fillRect(QRect(r.width() - 1, r.top(), 1, r.height()), kGrooveEdge);
        painter->fillRect(QRect(QPoint(r.left() + 1, r.top()), QPoint(r.right() - 1, r.bottom())), kGrooveInside);
    }
    painter->restore();
}

// The common look of a disabled arrow, slider or groove: the palette's light pattern without any
// skin image, as each caller returns right after it.
void WinClassic::drawDisabledPattern(const QStyleOption* option, QPainter* painter) const
{
    const QBrush light = option->palette.light();
    painter->save();
    painter->setPen(Qt::NoPen);
    if (!light.texture().isNull())
        painter->setBrush(QBrush(light.texture()));
    else
        painter->setBrush(QBrush(light.color(), Qt::Dense4Pattern));
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->drawRect(option->rect);
    painter->restore();
}

// A 1-pixel rectangle along the option's rectangle in the highlight colour;
// over a highlighted background (a selected item) in the highlighted text's.
void WinClassic::drawFocusRect(const QStyleOption* option, QPainter* painter) const
{
    QColor colour = option->palette.color(QPalette::Highlight);
    // Null for the line edit's frame option that drawPrimitive also passes in, so that one keeps
    // the highlight colour.
    const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
    if (focus && focus->backgroundColor == colour)
        colour = option->palette.color(QPalette::HighlightedText);
    const QRect r = option->rect;
    if (r.width() < 1 || r.height() < 1)
        return;
    // Four filled strips, so the painter's pen and brush are neither used nor changed and need no
    // save. right() and bottom() are the last pixels inside: a rectangle 10 by 5 at the origin has
    // its far strips at 9 and 4, and nothing falls outside it.
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

QPixmap WinClassic::image(const QString& name) const
{
    // The @2x drawing where a pixel has more than one device pixel; it
    // carries ratio 2, so it paints at the 1x image's size.
    const QString path = m_strImageDir + name;
    // The application's ratio is the highest among all screens, so with a 1x and a 2x screen both
    // get the @2x file. Where fileFor hands back the plain path the picture counts as 1x. The
    // cache checks the file's stamp at each call, so an image replaced on disk shows at the next
    // repaint.
    const QString file = ScaledImage::fileFor(path, qGuiApp->devicePixelRatio());
    return m_images->pixmap(file, file == path ? 1.0 : 2.0);
}
