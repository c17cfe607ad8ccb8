/*
 * Paints a copied speed history with QPainter inside a thin frame. SetHistory stores the samples,
 * finds the largest value of both directions and asks for a repaint. paintEvent then lets line()
 * turn each direction into a path, both divided by that one peak so that the two curves can be
 * compared. The peak's text is drawn even when there is nothing to plot.
 */
#include "TrafficChart.h"

#include "TrafficText.h"

#include <QPainter>
#include <QPainterPath>

namespace {
QPainterPath line(const QVector<TrafficMeter::Rate>& history, bool down, const QRectF& area, double peak)
{
    QPainterPath path;
    // 180 looks have 179 gaps between them, so in an area 358 wide a step is 2: a history of 10
    // starts 18 left of the right edge, and a full one starts at the left edge.
    const double step = area.width() / double(TrafficMeter::kHistory - 1);
    // The newest look stands at the right edge.
    double x = area.right() - step * double(history.size() - 1);
    for (int i = 0; i < history.size(); ++i, x += step) {
        const double value = double(down ? history.at(i).down : history.at(i).up);
        const QPointF point(x, area.bottom() - area.height() * value / peak);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}
}

TrafficChart::TrafficChart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TrafficChart"));
    setMinimumHeight(80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TrafficChart::sizeHint() const
{
    return QSize(360, 120);
}

void TrafficChart::SetHistory(const QVector<TrafficMeter::Rate>& history)
{
    m_history = history;
    // Found anew from the history given, so the scale shrinks again once a burst has dropped out.
    m_ullPeak = 0;
    for (const TrafficMeter::Rate& rate : history)
        m_ullPeak = qMax(m_ullPeak, qMax(rate.down, rate.up));
    update();
}

void TrafficChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRect(frame);
    const QString peak = TrafficText::Speed(m_ullPeak);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(frame.adjusted(4, 2, -4, -2), Qt::AlignTop | Qt::AlignLeading, peak);
    // A single point makes no line, and line() divides by the peak, which must not be 0.
    if (m_history.size() < 2 || m_ullPeak == 0)
        return;
    const int textHeight = fontMetrics().height();
    const QRectF area = frame.adjusted(2, textHeight + 4, -2, -2);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
    painter.drawPath(line(m_history, true, area, double(m_ullPeak)));
    painter.setPen(QPen(palette().color(QPalette::Link).darker(), 1.0, Qt::DashLine));
    painter.drawPath(line(m_history, false, area, double(m_ullPeak)));
}
