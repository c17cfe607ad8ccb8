#include "FittedLabel.h"

#include "CommonUtils.h"

#include <QEvent>
#include <QFontMetrics>

namespace {
// Room after the text, which keeps neighbouring fields apart.
const int kGap = 12;
// The text-fitting functions leave this much of a label's width unused.
const int kFitMargin = 2;
// A field insists on its whole text up to about this many characters; a
// longer text may be squeezed to that.
const int kShownChars = 40;
}

// The fields show device and network texts, which come from outside: plain
// text, tooltips included.
FittedLabel::FittedLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

// Shown whole at once; fitted once the layout has given the field its new
// width (a resize), or has kept the old one.
void FittedLabel::setFullText(const QString& text)
{
    if (text == m_strFull)
        return;
    m_strFull = text;
    setText(text);
    // Screen readers read the whole text, also while the field shows it elided.
    setAccessibleName(text);
    setToolTip(CommonUtils::PlainTextToolTip(m_strDetails));
    updateGeometry();
    if (m_bFitQueued)
        return;
    m_bFitQueued = true;
    QMetaObject::invokeMethod(this, &FittedLabel::fit, Qt::QueuedConnection);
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
    const int shortest = QFontMetrics(font()).averageCharWidth() * kShownChars + kFitMargin + kGap;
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
    m_bFitQueued = false;
    CommonUtils::ElidedText(this, m_strFull, Qt::ElideRight);
    if (m_strDetails.isEmpty())
        return;
    const bool elided = !toolTip().isEmpty();
    setToolTip(CommonUtils::PlainTextToolTip(elided ? m_strFull + QLatin1Char('\n') + m_strDetails : m_strDetails));
}
