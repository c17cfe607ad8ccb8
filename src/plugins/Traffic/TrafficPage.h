// The traffic page: the speed down and up, the volume received and sent of
// the current connection, of today and of this month, the chart of the last
// minutes and the monthly limit the user sets (0 for none).
#ifndef CANOPY_TRAFFICPAGE_H
#define CANOPY_TRAFFICPAGE_H

#include "TrafficMeter.h"

#include <QWidget>

class QLabel;
class QSpinBox;
class TrafficChart;

class TrafficPage : public QWidget {
    Q_OBJECT

public:
    TrafficPage(const TrafficMeter* meter, QWidget* parent);
    // Shows the meter's figures now.
    void Refresh();
    // The text a label shows, by object name (for tests and screen readers).
    QString FieldText(const QString& objectName) const;

signals:
    // The user set the monthly limit, in bytes (0: none).
    void limitChanged(quint64 bytes);

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* addField(const QString& name);
    void retranslate();
    void applyLimit();

    const TrafficMeter* m_pMeter;
    QLabel* m_pState;
    QList<QLabel*> m_captions;  // in the order of kCaptions
    QLabel* m_pDownSpeed;
    QLabel* m_pUpSpeed;
    QLabel* m_pVolumes[3][3];   // session, today, month x down, up, total
    TrafficChart* m_pChart;
    QLabel* m_pLimitCaption;
    QSpinBox* m_pLimit;
};

#endif
