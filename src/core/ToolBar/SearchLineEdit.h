// The edit of a toolbar's search box: Ctrl+N and Ctrl+F are announced to the
// owner of the toolbar, and the Up and Down keys move the cursor left and
// right.
#ifndef CANOPY_SEARCHLINEEDIT_H
#define CANOPY_SEARCHLINEEDIT_H

#include "ExtendLineEdit.h"

class QKeyEvent;

class CORE_EXPORT SearchLineEdit : public ExtendLineEdit {
    Q_OBJECT
public:
    explicit SearchLineEdit(QWidget* parent = nullptr);

signals:
    void controlN();
    void controlF();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

#endif
