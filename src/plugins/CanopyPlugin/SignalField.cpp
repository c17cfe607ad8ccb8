/*
 * A small fixed-width widget that keeps only the bar count and leaves both the count and the
 * drawing to SignalBars.
 */
#include "SignalField.h"

#include "SignalBars.h"

#include <QPainter>

SignalField::SignalField(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusSignal"));
    // The status bar would squeeze a widget without a minimum to nothing.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setMinimumWidth(sizeHint().width());
}

void SignalField::setQuality(int percent, const QString& text)
{
    const int bars = SignalBars::barsFor(percent);
    setToolTip(text);
    setAccessibleName(text);
    // The texts are set before this test: going from 30 to 40 keeps two bars but changes the
    // number.
    if (bars == m_nBars)
        return;
    m_nBars = bars;
    update();
}

QSize SignalField::sizeHint() const
{
    const int side = fontMetrics().height();
    return QSize(side + 6, side);
}

void SignalField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Takes off the 6 pixels sizeHint adds beside the square.
    const int side = qMin(height(), width() - 6);
    const QRectF area(isRightToLeft() ? width() - side : 0, (height() - side) / 2.0, side, side);
    SignalBars::paint(painter, area.adjusted(1, 2, -1, -1), m_nBars, palette().color(QPalette::WindowText),
                      isRightToLeft());
}
