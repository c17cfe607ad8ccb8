// The field a number to call is typed into. It offers the address book's
// contacts whose name (or number) holds what was typed; choosing one puts
// its number into the field.
#ifndef CANOPY_NUMBERENTRY_H
#define CANOPY_NUMBERENTRY_H

#include "IContacts.h"

#include <QLineEdit>

class QStandardItemModel;

class NumberEntry : public QLineEdit {
    Q_OBJECT

public:
    explicit NumberEntry(QWidget* parent = nullptr);
    void SetContacts(const QList<ContactEntry>& contacts);
    // The contacts of the contacts plug-in, when it is installed.
    static QList<ContactEntry> InstalledContacts();

private:
    QStandardItemModel* m_pModel;
};

#endif
