/*
 * Builds the labels, the chart and the limit field once and afterwards only rewrites their
 * contents. Refresh copies the meter's figures into the labels and the chart; retranslate sets
 * captions, unit and accessible names and ends with a Refresh. The meter is only read here: a
 * change in the limit field leaves as limitChanged, for the receiver to apply. Fixed positions in
 * kCaptions tie the captions to their grid cells and to the names that screen readers speak.
 */
#include "TrafficPage.h"

#include "TrafficChart.h"
#include "TrafficText.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The captions of the grid, by their object names and text ids.
const char* const kCaptions[][2] = {
    {"CaptionSpeed", "IDS_TRAFFIC_SPEED"},     {"CaptionDown", "IDS_TRAFFIC_DOWN"},
    {"CaptionUp", "IDS_TRAFFIC_UP"},           {"CaptionTotal", "IDS_TRAFFIC_TOTAL"},
    {"CaptionSession", "IDS_TRAFFIC_SESSION"}, {"CaptionToday", "IDS_TRAFFIC_TODAY"},
    {"CaptionMonth", "IDS_TRAFFIC_MONTH"},     {"CaptionChart", "IDS_TRAFFIC_CHART"},
};
// A row name and a column name joined give a label's object name, such as TodayUp, by which
// FieldText finds it.
const char* const kRows[3] = {"Session", "Today", "Month"};
const char* const kColumns[3] = {"Down", "Up", "Total"};
// The largest limit the field takes, in its unit.
const int kLimitMax = 100 * 1024 * 1024;
}

TrafficPage::TrafficPage(const TrafficMeter* meter, QWidget* parent)
    : QWidget(parent)
    , m_pMeter(meter)
    , m_pState(new QLabel)
    , m_pChart(new TrafficChart)
    , m_pLimitCaption(new QLabel)
    , m_pLimit(new QSpinBox)
{
    setObjectName(QStringLiteral("TrafficPage"));
    auto* layout = new QVBoxLayout(this);
    m_pState->setObjectName(QStringLiteral("TrafficState"));
    layout->addWidget(m_pState);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Kept in the order of kCaptions because they are picked by index later: 0 is the speed row, 1
    // to 3 the column heads, 4 to 6 the volume rows and 7 the chart. A new entry in the middle
    // would shift them all.
    for (const auto& caption : kCaptions) {
        auto* label = new QLabel;
        label->setObjectName(QLatin1String(caption[0]));
        m_captions << label;
    }
    // Row 0: the column heads; row 1: the speed; rows 2-4: the volumes.
    for (int c = 0; c < 3; ++c)
        grid->addWidget(m_captions.at(1 + c), 0, 1 + c);
    grid->addWidget(m_captions.at(0), 1, 0);
    m_pDownSpeed = addField(QStringLiteral("SpeedDown"));
    m_pUpSpeed = addField(QStringLiteral("SpeedUp"));
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(m_captions.at(4 + r), 2 + r, 0);
        for (int c = 0; c < 3; ++c) {
            m_pVolumes[r][c] = addField(QLatin1String(kRows[r]) + QLatin1String(kColumns[c]));
            grid->addWidget(m_pVolumes[r][c], 2 + r, 1 + c);
        }
    }
    grid->addWidget(m_pDownSpeed, 1, 1);
    grid->addWidget(m_pUpSpeed, 1, 2);
    layout->addWidget(m_captions.at(7));
    m_captions.at(7)->setBuddy(m_pChart);
    layout->addWidget(m_pChart, 1);
    auto* limitRow = new QHBoxLayout;
    m_pLimitCaption->setObjectName(QStringLiteral("CaptionLimit"));
    m_pLimitCaption->setBuddy(m_pLimit);
    m_pLimit->setObjectName(QStringLiteral("TrafficLimit"));
    // The top value, 104857600, fits an int; multiplied by the unit of 1048576 bytes it needs the
    // quint64 that applyLimit converts to first.
    m_pLimit->setRange(0, kLimitMax);
    // Integer division rounds down to whole units: a limit of 1572864 bytes shows as 1.
    m_pLimit->setValue(int(meter->Limit() / TrafficText::kLimitUnitBytes));
    // Typing 250 then reports once, when the entry is finished, and not 2, 25 and 250 in turn,
    // each of which would be taken as a limit.
    m_pLimit->setKeyboardTracking(false);
    limitRow->addWidget(m_pLimitCaption);
    limitRow->addWidget(m_pLimit);
    limitRow->addStretch(1);
    layout->addLayout(limitRow);
    // Connected after the value is set, so that filling the field from the meter does not emit
    // limitChanged.
    connect(m_pLimit, QOverload<int>::of(&QSpinBox::valueChanged), this, &TrafficPage::applyLimit);
    retranslate();
    Refresh();
}

// The label has no parent yet; adding it to the grid gives it to the page, which then owns it.
QLabel* TrafficPage::addField(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // Screen readers reach the figures by keyboard too.
    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Must follow the interaction flags, because QLabel sets a focus policy of its own when they
    // change, and the Tab key would then skip the figure.
    label->setFocusPolicy(Qt::TabFocus);
    return label;
}

void TrafficPage::applyLimit()
{
    emit limitChanged(quint64(m_pLimit->value()) * TrafficText::kLimitUnitBytes);
}

void TrafficPage::Refresh()
{
    const TrafficMeter::Rate rate = m_pMeter->Current();
    m_pState->setText(TrafficText::Text(m_pMeter->IsConnected() ? "IDS_TRAFFIC_CONNECTED" : "IDS_TRAFFIC_NOT_CONNECTED"));
    m_pDownSpeed->setText(TrafficText::Speed(rate.down));
    m_pUpSpeed->setText(TrafficText::Speed(rate.up));
    const TrafficMeter::Volume volumes[3] = {m_pMeter->Session(), m_pMeter->Today(), m_pMeter->Month()};
    for (int r = 0; r < 3; ++r) {
        const quint64 values[3] = {volumes[r].rx, volumes[r].tx, volumes[r].total()};
        for (int c = 0; c < 3; ++c) {
            m_pVolumes[r][c]->setText(TrafficText::Volume(values[c]));
            // Names a figure by its row and column captions, as a bare number would not tell a
            // listener what it counts. The captions must have their texts by now, which is why
            // retranslate sets them before it calls Refresh.
            m_pVolumes[r][c]->setAccessibleName(m_captions.at(4 + r)->text() + QStringLiteral(", ")
                                                + m_captions.at(1 + c)->text());
        }
    }
    m_pChart->SetHistory(m_pMeter->History());
}

QString TrafficPage::FieldText(const QString& objectName) const
{
    // An unknown name, or one that belongs to another kind of widget such as TrafficLimit, gives
    // an empty text.
    const auto* label = findChild<QLabel*>(objectName);
    return label ? label->text() : QString();
}

void TrafficPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void TrafficPage::retranslate()
{
    for (int i = 0; i < m_captions.size(); ++i)
        m_captions.at(i)->setText(TrafficText::Text(kCaptions[i][1]));
    m_pDownSpeed->setAccessibleName(m_captions.at(0)->text() + QStringLiteral(", ") + m_captions.at(1)->text());
    m_pUpSpeed->setAccessibleName(m_captions.at(0)->text() + QStringLiteral(", ") + m_captions.at(2)->text());
    m_pChart->setAccessibleName(m_captions.at(7)->text());
    m_pLimitCaption->setText(TrafficText::Text("IDS_TRAFFIC_LIMIT"));
    // Its caption without the mnemonic marker and the colon.
    m_pLimit->setAccessibleName(TrafficText::Text("IDS_TRAFFIC_LIMIT").remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    m_pLimit->setSuffix(QLatin1Char(' ') + TrafficText::LimitUnit());
    // QSpinBox shows this text in place of number and suffix at its minimum, here 0.
    m_pLimit->setSpecialValueText(TrafficText::Text("IDS_TRAFFIC_NO_LIMIT"));
    // The state line and the figures' units are translated texts too, and the volume labels'
    // accessible names are built from the new captions.
    Refresh();
}
