// The status bar's signal field: the signal quality as bars (SignalBars)
// with the number in its tooltip and its accessible name.
#ifndef CANOPY_SIGNALFIELD_H
#define CANOPY_SIGNALFIELD_H

#include <QWidget>

class SignalField : public QWidget {
    Q_OBJECT
    // How many bars are filled, for those who read the widget.
    Q_PROPERTY(int bars READ bars)

public:
    explicit SignalField(QWidget* parent = nullptr);

    // 0-100, or negative while unknown; text says it in words.
    void setQuality(int percent, const QString& text);
    int bars() const { return m_nBars; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nBars = 0;
};

#endif
