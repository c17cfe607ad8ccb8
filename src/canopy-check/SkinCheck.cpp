/*
 * Goes through a fixed list of image names and tests each file in the default skin's folder, first
 * for existence and then for a readable image format. A failed test becomes an error in the
 * installation's findings, at most one for an image.
 */
#include "SkinCheck.h"

#include "Findings.h"
#include "Installation.h"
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

// Keeps a reference, so the installation must outlive the check.
SkinCheck::SkinCheck(Installation& installation)
    : m_installation(installation)
{
}

void SkinCheck::run()
{
    for (const char* name : kDrawn) {
        // The existence test comes first so that a missing file is not reported as unreadable.
        // canRead judges the format without decoding the whole image.
        const QString file = QStringLiteral("skin/default/images/") + QLatin1String(name);
        QString problem;
        if (!m_installation.isFile(file))
            problem = QStringLiteral("missing: scroll bars show the plain Windows look where the style draws it");
        else if (!QImageReader(m_installation.path(file)).canRead())
            problem = QStringLiteral("not an image that can be read: scroll bars show the plain Windows look "
                                     "where the style draws it");
        // The empty position makes the finding stand for the file as a whole.
        if (!problem.isEmpty())
            m_installation.findings().error("skin-image", file, {}, problem);
    }
}
