#include "FittedLabel.h"

#include "CommonUtils.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLayout>

namespace {
// Room after the text, which keeps neighbouring fields apart.
const int kGap = 12;
// The text-fitting functions leave this much of a label's width unused.
const int kFitMargin = 2;
// A squeezed field still shows about this much.
const char kShortest[] = "MMMM";
}

FittedLabel::FittedLabel(QWidget* parent)
    : QLabel(parent)
{
}

void FittedLabel::setFullText(const QString& text)
{
    if (text == m_strFull)
        return;
    m_strFull = text;
    // The field's new width first, so that a longer text is not elided to
    // the width of the one before it until the layout gets round to it.
    updateGeometry();
    if (QWidget* parent = parentWidget()) {
        if (QLayout* layout = parent->layout())
            layout->activate();
    }
    fit();
}

void FittedLabel::setDetails(const QString& details)
{
    m_strDetails = details;
    fit();
}

// Wide enough that the fitting functions find the whole text fits, and that
// it is drawn unclipped.
QSize FittedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int text = qMax(metrics.boundingRect(m_strFull).width(), metrics.horizontalAdvance(m_strFull));
    return QSize(text + kFitMargin + kGap, QLabel::sizeHint().height());
}

QSize FittedLabel::minimumSizeHint() const
{
    const int shortest = QFontMetrics(font()).horizontalAdvance(QLatin1String(kShortest)) + kFitMargin;
    return QSize(qMin(shortest, sizeHint().width()), QLabel::minimumSizeHint().height());
}

void FittedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void FittedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        fit();
    }
}

void FittedLabel::fit()
{
    CommonUtils::ElidedText(this, m_strFull, Qt::ElideRight);
    if (m_strDetails.isEmpty())
        return;
    const QString tip = toolTip();
    setToolTip(tip.isEmpty() ? m_strDetails : tip + QLatin1Char('\n') + m_strDetails);
}
