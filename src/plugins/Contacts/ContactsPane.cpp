/*
 * Shows the book in a list and edits it through two text fields. Choosing a row copies its contact
 * into the fields; the Add, Replace and Remove slots call the ContactBook, pass the result to
 * report(), and on success rebuild the list with fill(). List rows are used as book indexes, so
 * the list must be refilled after a change to the book. On failure the list and fields stay as
 * they are, and the user can try again.
 */
#include "ContactsPane.h"

#include "Change.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString text(const char* id)
{
    return Change::tr(QLatin1String(id), QStringLiteral("Contacts"));
}

// A caption's text as a screen reader's name: no mnemonic marker, no colon.
QString spoken(const QString& caption)
{
    // For example, "&Name:" becomes "Name".
    QString out = caption;
    out.remove(QLatin1Char('&'));
    if (out.endsWith(QLatin1Char(':')))
        out.chop(1);
    return out.trimmed();
}

QPushButton* button(const char* name)
{
    auto* b = new QPushButton;
    b->setObjectName(QLatin1String(name));
    // In a QDialog, Enter in a text field may press an auto-default button; this keeps typing from
    // starting an action.
    b->setAutoDefault(false);
    return b;
}
}

// The widgets are made without a parent; the layouts installed on the pane hand them to it, so Qt
// deletes them with the pane. The book is only pointed to and must outlive the pane.
ContactsPane::ContactsPane(ContactBook* book, QWidget* parent)
    : QWidget(parent)
    , m_pBook(book)
    , m_pList(new QListWidget)
    , m_pListCaption(new QLabel)
    , m_pNameCaption(new QLabel)
    , m_pName(new QLineEdit)
    , m_pNumberCaption(new QLabel)
    , m_pNumber(new QLineEdit)
    , m_pAdd(button("ContactAdd"))
    , m_pReplace(button("ContactReplace"))
    , m_pRemove(button("ContactRemove"))
    , m_pClose(button("ContactsClose"))
    , m_pError(new QLabel)
{
    setObjectName(QStringLiteral("ContactsPane"));
    m_pList->setObjectName(QStringLiteral("ContactList"));
    m_pName->setObjectName(QStringLiteral("ContactName"));
    m_pNumber->setObjectName(QStringLiteral("ContactNumber"));
    m_pError->setObjectName(QStringLiteral("ContactsError"));
    m_pError->setTextFormat(Qt::PlainText);
    m_pError->hide();
    m_pListCaption->setBuddy(m_pList);
    m_pNameCaption->setBuddy(m_pName);
    m_pNumberCaption->setBuddy(m_pNumber);
    m_pName->setMaxLength(200);
    m_pNumber->setMaxLength(40);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pListCaption);
    layout->addWidget(m_pList, 1);
    auto* form = new QFormLayout;
    form->addRow(m_pNameCaption, m_pName);
    form->addRow(m_pNumberCaption, m_pNumber);
    layout->addLayout(form);
    layout->addWidget(m_pError);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_pAdd, m_pReplace, m_pRemove})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_pClose);
    layout->addLayout(buttons);

    connect(m_pList, &QListWidget::currentRowChanged, this, &ContactsPane::choose);
    connect(m_pName, &QLineEdit::textChanged, this, &ContactsPane::updateButtons);
    connect(m_pNumber, &QLineEdit::textChanged, this, &ContactsPane::updateButtons);
    connect(m_pAdd, &QPushButton::clicked, this, &ContactsPane::add);
    connect(m_pReplace, &QPushButton::clicked, this, &ContactsPane::replace);
    connect(m_pRemove, &QPushButton::clicked, this, &ContactsPane::remove);
    connect(m_pClose, &QPushButton::clicked, this, &ContactsPane::done);
    retranslate();
    // Row -1 chooses nothing. fill() ends in updateButtons(), so with both fields empty Add,
    // Replace and Remove start disabled.
    fill(-1);
}

void ContactsPane::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ContactsPane::retranslate()
{
    m_pListCaption->setText(text("IDS_CONTACTS_LIST"));
    m_pNameCaption->setText(text("IDS_CONTACTS_NAME"));
    m_pNumberCaption->setText(text("IDS_CONTACTS_NUMBER"));
    m_pList->setAccessibleName(spoken(m_pListCaption->text()));
    m_pName->setAccessibleName(spoken(m_pNameCaption->text()));
    m_pNumber->setAccessibleName(spoken(m_pNumberCaption->text()));
    const QList<QPair<QPushButton*, const char*>> buttons = {
        {m_pAdd, "IDS_CONTACTS_ADD"},
        {m_pReplace, "IDS_CONTACTS_REPLACE"},
        {m_pRemove, "IDS_CONTACTS_REMOVE"},
        {m_pClose, "IDS_CONTACTS_CLOSE"},
    };
    for (const auto& b : buttons) {
        b.first->setText(text(b.second));
        b.first->setAccessibleName(spoken(b.first->text()));
    }
    if (m_pError->isVisible())
        m_pError->setText(text("IDS_CONTACTS_NOT_SAVED"));
}

void ContactsPane::fill(int current)
{
    // clear() and setCurrentRow() would otherwise emit currentRowChanged and run choose() in the
    // middle of the rebuild; it is called once at the end instead.
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    for (const ContactEntry& contact : m_pBook->Contacts())
        m_pList->addItem(contact.name + QStringLiteral(" \u2014 ") + contact.number);
    // Held to the last row: after removing row 2 of three, qMin(2, 1) chooses row 1. An empty list
    // gives -1.
    m_pList->setCurrentRow(qMin(current, m_pList->count() - 1));
    choose();
}

void ContactsPane::choose()
{
    const int row = m_pList->currentRow();
    const QList<ContactEntry>& contacts = m_pBook->Contacts();
    // With no row chosen the fields keep their text.
    if (row >= 0 && row < contacts.size()) {
        m_pName->setText(contacts.at(row).name);
        m_pNumber->setText(contacts.at(row).number);
    }
    updateButtons();
}

void ContactsPane::updateButtons()
{
    // The same test as ContactBook::valid(), so Add is not offered for a contact the book would
    // refuse as blank.
    const bool filled = !m_pName->text().trimmed().isEmpty() && !m_pNumber->text().trimmed().isEmpty();
    const bool chosen = m_pList->currentRow() >= 0;
    m_pAdd->setEnabled(filled);
    m_pReplace->setEnabled(filled && chosen);
    m_pRemove->setEnabled(chosen);
}

// changed() goes out before the caller refills the list: a receiver finds the new book while the
// list still shows the old rows.
void ContactsPane::report(bool ok)
{
    m_pError->setVisible(!ok);
    if (!ok)
        m_pError->setText(text("IDS_CONTACTS_NOT_SAVED"));
    else
        emit changed();
}

void ContactsPane::add()
{
    const bool ok = m_pBook->Add(ContactEntry{m_pName->text(), m_pNumber->text()});
    report(ok);
    // Add() appends, so the new contact is at the last index.
    if (ok)
        fill(m_pBook->Contacts().size() - 1);
}

void ContactsPane::replace()
{
    const int row = m_pList->currentRow();
    const bool ok = m_pBook->Replace(row, ContactEntry{m_pName->text(), m_pNumber->text()});
    report(ok);
    if (ok)
        fill(row);
}

void ContactsPane::remove()
{
    const int row = m_pList->currentRow();
    const bool ok = m_pBook->Remove(row);
    report(ok);
    if (ok) {
        // Cleared before fill(), because choose() leaves the fields alone when the list is empty,
        // and the removed contact would stay in them.
        m_pName->clear();
        m_pNumber->clear();
        fill(row);
    }
}
