// The speeds of the last minutes as two lines, down and up, scaled to the
// highest speed shown.
#ifndef CANOPY_TRAFFICCHART_H
#define CANOPY_TRAFFICCHART_H

#include "TrafficMeter.h"

#include <QVector>
#include <QWidget>

class TrafficChart : public QWidget {
    Q_OBJECT

public:
    explicit TrafficChart(QWidget* parent = nullptr);
    void SetHistory(const QVector<TrafficMeter::Rate>& history);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<TrafficMeter::Rate> m_history;
    quint64 m_ullPeak = 0;
};

#endif
