// The application's widget style: Qt's Windows style, except that scroll
// bars are painted from the default skin's images (arrow buttons and the
// slider, in normal, hover and pressed variants) over a flat two-tone groove,
// and that the keyboard focus is marked by a 1-pixel rectangle in the
// palette's highlight colour. In mini mode scroll bars keep the plain
// Windows look. Scroll bars are polished for hover, so the hovered part shows
// its hover image. Every paint looks at the image files on disk: a skin
// changed on disk shows at the next repaint, an unchanged file is not decoded
// again. A missing image draws nothing and the Windows rendering underneath
// shows through.
#ifndef CANOPY_WINCLASSIC_H
#define CANOPY_WINCLASSIC_H

#include "CoreExport.h"

#include <QPixmap>
#include <QProxyStyle>
#include <QString>
#include <memory>

class ImageFileCache;

// Image file names, relative to the style's image folder.
CORE_EXPORT extern QString g_strImageHBack;
CORE_EXPORT extern QString g_strImageHHandle;
CORE_EXPORT extern QString g_strImageHHandlemid;
CORE_EXPORT extern QString g_strImageHHandlehover;
CORE_EXPORT extern QString g_strImageHHandlehovermid;
CORE_EXPORT extern QString g_strImageHHandlepressed;
CORE_EXPORT extern QString g_strImageHHandlepressedmid;
CORE_EXPORT extern QString g_strImageHLArrow;
CORE_EXPORT extern QString g_strImageHLArrowhover;
CORE_EXPORT extern QString g_strImageHLArrowpressed;
CORE_EXPORT extern QString g_strImageHRArrow;
CORE_EXPORT extern QString g_strImageHRArrowhover;
CORE_EXPORT extern QString g_strImageHRArrowpressed;
CORE_EXPORT extern QString g_strImageVBack;
CORE_EXPORT extern QString g_strImageVHandle;
CORE_EXPORT extern QString g_strImageVHandlemid;
CORE_EXPORT extern QString g_strImageVHandlehover;
CORE_EXPORT extern QString g_strImageVHandlehovermid;
CORE_EXPORT extern QString g_strImageVHandlepressed;
CORE_EXPORT extern QString g_strImageVHandlepressedmid;
CORE_EXPORT extern QString g_strImageVUArrow;
CORE_EXPORT extern QString g_strImageVUArrowhover;
CORE_EXPORT extern QString g_strImageVUArrowpressed;
CORE_EXPORT extern QString g_strImageVDArrow;
CORE_EXPORT extern QString g_strImageVDArrowhover;
CORE_EXPORT extern QString g_strImageVDArrowpressed;
CORE_EXPORT extern QString g_strImageVectorNormarl;
CORE_EXPORT extern QString g_strImageVectorHover;
CORE_EXPORT extern QString g_strImageVectorPressed;
CORE_EXPORT extern QString g_strImageHorizontalNormarl;
CORE_EXPORT extern QString g_strImageHorizontalHover;
CORE_EXPORT extern QString g_strImageHorizontalPressed;

// Widths in pixels of the end caps cut from the slider images.
CORE_EXPORT extern int g_HHandleBorderLeft;
CORE_EXPORT extern int g_HHandleBorderRight;
CORE_EXPORT extern int g_VHandleBorderTop;
CORE_EXPORT extern int g_VHandleBorderBottom;

class CORE_EXPORT WinClassic : public QProxyStyle {
public:
    // Over a new Windows style; images from the application folder's
    // "/skin/default/images/".
    WinClassic();
    ~WinClassic() override;

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    // The Windows style's answer for every hint, with or without an option
    // (Qt asks for focus policies, delays and text interaction without one),
    // except that a message box's text is also selectable by mouse.
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    // Scroll bars get Qt::WA_Hover, so they track the part under the mouse;
    // unpolish takes it away again where this style set it.
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;

    // The skin image of an arrow button, scaled into the option's rectangle.
    void customScrollBarArrow(ControlElement element, const QStyleOption* option, QPainter* painter) const;
    // The skin image of the slider, cut into caps and middle and composed at
    // the size of the option's rectangle.
    void customScrollBarSlider(const QStyleOption* option, QPainter* painter) const;
    // The flat groove: dark edge lines, a light inside.
    void customScrollBarVectorNormal(const QStyleOption* option, QPainter* painter) const;

    QPixmap customHScrollBarSlider(const QRect& rect, const QPixmap& middle, const QPixmap& grip,
                                   const QPixmap& leftCap, const QPixmap& rightCap) const;
    QPixmap customVScrollBarSlider(const QRect& rect, const QPixmap& middle, const QPixmap& grip,
                                   const QPixmap& topCap, const QPixmap& bottomCap) const;
    // Cuts a slider image into its two caps and the middle between them; each
    // slice keeps the image's full extent across the bar.
    void customHScrollBarIncisePixmap(const QPixmap& image, QPixmap* leftCap, QPixmap* middle,
                                      QPixmap* rightCap) const;
    void customVScrollBarIncisePixmap(const QPixmap& image, QPixmap* topCap, QPixmap* middle,
                                      QPixmap* bottomCap) const;

    QString imageDirectory() const { return m_strImageDir; }

private:
    void drawArrowButton(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const;
    void drawSliderButton(const QStyleOption* option, QPainter* painter) const;
    void drawGroove(const QStyleOption* option, QPainter* painter) const;
    void drawDisabledPattern(const QStyleOption* option, QPainter* painter) const;
    void drawFocusRect(const QStyleOption* option, QPainter* painter) const;
    QPixmap image(const QString& name) const;

    QString m_strImageDir;
    std::unique_ptr<ImageFileCache> m_images;
};

#endif
