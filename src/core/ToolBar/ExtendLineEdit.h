// A line edit that takes the application's right-to-left direction as its
// own explicit direction when it is built.
#ifndef CANOPY_EXTENDLINEEDIT_H
#define CANOPY_EXTENDLINEEDIT_H

#include "CoreExport.h"

#include <QLineEdit>

class CORE_EXPORT ExtendLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ExtendLineEdit(QWidget* parent = nullptr);
    ExtendLineEdit(const QString& contents, QWidget* parent = nullptr);
};

#endif
