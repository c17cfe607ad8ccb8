#include "FaderWidget.h"

#include <QPainter>
#include <QTimer>

namespace {
const int kOpaque = 255;
const int kIntervalMs = 100;
}

FaderWidget::FaderWidget(QWidget* parent)
    : QWidget(parent), m_pTimer(new QTimer(this)), m_nCurrentAlpha(0), m_colorFade(Qt::white), m_nDuration(1000)
{
    connect(m_pTimer, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
    if (parent)
        resize(parent->size());
}

void FaderWidget::start()
{
    m_nCurrentAlpha = kOpaque;
    m_pTimer->start(kIntervalMs);
    show();
}

void FaderWidget::paintEvent(QPaintEvent*)
{
    QColor colour = m_colorFade;
    // A fader shown again after it closed, without start(), holds a spent
    // alpha below 0; it paints as fully transparent.
    colour.setAlpha(qBound(0, m_nCurrentAlpha, kOpaque));
    QPainter painter(this);
    painter.fillRect(0, 0, width(), height(), colour);
    m_nCurrentAlpha -= (kOpaque * m_pTimer->interval()) / m_nDuration;
    if (m_nCurrentAlpha <= 0) {
        m_pTimer->stop();
        close();
    }
}
