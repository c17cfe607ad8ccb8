// Asks for the number to call, with the contacts offered by name.
#ifndef CANOPY_NUMBERDIALOG_H
#define CANOPY_NUMBERDIALOG_H

#include "IContacts.h"

#include <QDialog>

class NumberEntry;
class QDialogButtonBox;
class QLabel;

class NumberDialog : public QDialog {
    Q_OBJECT

public:
    NumberDialog(const QList<ContactEntry>& contacts, QWidget* parent);
    QString Number() const;
    NumberEntry* Entry() const { return m_pEntry; }

private:
    void updateOk();

    QLabel* m_pPrompt;
    NumberEntry* m_pEntry;
    QDialogButtonBox* m_pButtons;
};

#endif
