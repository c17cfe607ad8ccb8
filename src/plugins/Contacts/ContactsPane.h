// The address book's window content: the list of contacts, and a name and
// a number field to add a contact or change the chosen one; Remove deletes
// the chosen one. Names and numbers are shown as plain text.
#ifndef CANOPY_CONTACTSPANE_H
#define CANOPY_CONTACTSPANE_H

#include "ContactBook.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class ContactsPane : public QWidget {
    Q_OBJECT

public:
    ContactsPane(ContactBook* book, QWidget* parent = nullptr);

signals:
    void done();
    // The book was changed through the pane.
    void changed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void fill(int current);
    void choose();
    void updateButtons();
    void add();
    void replace();
    void remove();
    void report(bool ok);

    ContactBook* m_pBook;
    QListWidget* m_pList;
    QLabel* m_pListCaption;
    QLabel* m_pNameCaption;
    QLineEdit* m_pName;
    QLabel* m_pNumberCaption;
    QLineEdit* m_pNumber;
    QPushButton* m_pAdd;
    QPushButton* m_pReplace;
    QPushButton* m_pRemove;
    QPushButton* m_pClose;
    QLabel* m_pError;
};

#endif
