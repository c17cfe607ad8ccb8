/*
 * Checks that the scroll-bar images the style draws are present and readable in the default skin,
 * and reports an error for each one that is not. An image that passes goes on to the check of its
 * double-size drawing, which reports warnings. The installation supplies the paths and collects
 * the findings, so the order of the names decides only the order of the report.
 */
#include "SkinCheck.h"

#include "Findings.h"
#include "Installation.h"
#include "ScaledImage.h"
#include "SkinImageNames.h"

#include <QImageReader>

namespace {
// The images the style paints: sliders, their grips and the arrow buttons
// (the backgrounds are named but never drawn).
const char* const kDrawn[] = {
    SkinImages::kHHandle, SkinImages::kHHandleHover, SkinImages::kHHandlePressed, SkinImages::kHGrip,
    SkinImages::kVHandle, SkinImages::kVHandleHover, SkinImages::kVHandlePressed, SkinImages::kVGrip,
    SkinImages::kLeft,    SkinImages::kLeftHover,    SkinImages::kLeftPressed,    SkinImages::kRight,
    SkinImages::kRightHover, SkinImages::kRightPressed, SkinImages::kUp,          SkinImages::kUpHover,
    SkinImages::kUpPressed,  SkinImages::kDown,         SkinImages::kDownHover,   SkinImages::kDownPressed};
}

SkinCheck::SkinCheck(Installation& installation)
    : m_installation(installation)
{
}

void SkinCheck::run()
{
    for (const char* name : kDrawn) {
        const QString file = QStringLiteral("skin/default/images/") + QLatin1String(name);
        QString problem;
        if (!m_installation.isFile(file))
            problem = QStringLiteral("missing: scroll bars show the plain Windows look where the style draws it");
        else if (!QImageReader(m_installation.path(file)).canRead())
            problem = QStringLiteral("not an image that can be read: scroll bars show the plain Windows look "
                                     "where the style draws it");
        // An empty problem means the image passed. The double is measured against this image's
        // size, so it is looked at only when that size can come from a readable file.
        if (!problem.isEmpty())
            m_installation.findings().error("skin-image", file, {}, problem);
        else
            checkDouble(file);
    }
}

// The drawing for scaled screens beside the image, where there is one:
// readable and twice the image's size, or the style paints it squeezed or
// stretched.
void SkinCheck::checkDouble(const QString& file)
{
    const QString twice = ScaledImage::doubleName(file);
    // The double-size drawing is optional, so its absence is no finding.
    if (!m_installation.isFile(twice))
        return;
    // The reader is asked for the size alone, so no pixels are kept here.
    const QSize once = QImageReader(m_installation.path(file)).size();
    QImageReader reader(m_installation.path(twice));
    QString problem;
    // Readability is tested before size, since an unreadable file has no size worth comparing.
    // Both sides must match exactly: an image of 16 x 17 needs a double of 32 x 34, and 32 x 33 is
    // reported.
    if (!reader.canRead())
        problem = QStringLiteral("not an image that can be read: scaled screens show the scroll bars without it");
    else if (reader.size() != once * 2)
        problem = QStringLiteral("%1 x %2 pixels, not twice the %3 x %4 of the image beside it: scaled screens "
                                 "show it squeezed or stretched")
                      .arg(reader.size().width())
                      .arg(reader.size().height())
                      .arg(once.width())
                      .arg(once.height());
    if (!problem.isEmpty())
        m_installation.findings().warning("skin-image-double", twice, {}, problem);
}
