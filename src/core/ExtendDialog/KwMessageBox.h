// The content of every message dialog: a QMessageBox shown inside an
// ExtendDialog, which follows the box's size and may refuse the Escape key.
#ifndef CANOPY_KWMESSAGEBOX_H
#define CANOPY_KWMESSAGEBOX_H

#include "CoreExport.h"

#include <QMessageBox>
#include <QSize>

class CORE_EXPORT KwMessageBox : public QMessageBox {
    Q_OBJECT

public:
    explicit KwMessageBox(QWidget* parent = nullptr);

    // false: the box ignores Escape, so the key goes on to its parent.
    void setEscapeAllowed(bool allowed);
    bool isEscapeAllowed() const;

signals:
    void changeSize(QSize boxSize);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool m_bEscapeAllowed = true;
};

#endif
