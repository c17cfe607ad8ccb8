// A white overlay that fades a widget in: laid over its parent at the
// parent's size, it grows more transparent on every paint until it closes.
// Create it over a widget about to be shown and call start().
#ifndef CANOPY_FADERWIDGET_H
#define CANOPY_FADERWIDGET_H

#include "CoreExport.h"

#include <QColor>
#include <QWidget>

class QTimer;

class CORE_EXPORT FaderWidget : public QWidget {
    Q_OBJECT
public:
    // Sized to the parent's current size (a null parent keeps the default
    // size); it does not follow later resizes of the parent.
    explicit FaderWidget(QWidget* parent);

    // Opaque again, repainted every 100 ms, shown; may be called again.
    void start();

protected:
    // Every paint, whatever caused it, advances the fade by one step.
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* m_pTimer;
    int m_nCurrentAlpha;
    QColor m_colorFade;
    int m_nDuration;  // milliseconds
};

#endif
