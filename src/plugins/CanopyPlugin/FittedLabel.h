// A status-bar field that shows as much of its text as its width allows: a
// text too long for it is elided and the whole text goes into the tooltip.
// It asks its layout for room for the whole text, but insists only on room
// for about 40 characters, so a long text cannot widen the window beyond
// that.
#ifndef CANOPY_FITTEDLABEL_H
#define CANOPY_FITTEDLABEL_H

#include <QLabel>

class FittedLabel : public QLabel {
    Q_OBJECT

public:
    explicit FittedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_strFull; }
    // The tooltip while the whole text is shown; an elided text's tooltip
    // is the whole text, followed by these details on a line of their own.
    void setDetails(const QString& details);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    QString m_strFull;
    QString m_strDetails;
    bool m_bFitQueued = false;
};

#endif
