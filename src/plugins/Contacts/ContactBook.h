// The user's address book: contacts.vcf in the user-data folder, private to
// the user (0600) and replaced whole on every change, so that a crash
// leaves the old file or the new one. A file that is missing or cannot be
// read gives an empty book.
#ifndef CANOPY_CONTACTBOOK_H
#define CANOPY_CONTACTBOOK_H

#include "IContacts.h"

#include <QList>
#include <QString>

class ContactBook {
public:
    // The book of the user-data folder; `file` names another file (tests).
    ContactBook();
    explicit ContactBook(const QString& file);

    // Reads the file again.
    void Load();
    const QList<ContactEntry>& Contacts() const { return m_contacts; }
    // Each writes the file; false (the book unchanged) for an empty name or
    // number, an index out of range, or a file that cannot be written.
    bool Add(const ContactEntry& contact);
    bool Replace(int index, const ContactEntry& contact);
    bool Remove(int index);
    // The name kept for a number, digits and a leading + compared.
    QString NameOfNumber(const QString& number) const;
    QString FilePath() const { return m_strFile; }

    static QString DefaultFile();
    // The number's digits, with its + when it has one.
    static QString Dialable(const QString& number);

private:
    bool save(const QList<ContactEntry>& contacts);
    static bool valid(const ContactEntry& contact);

    QString m_strFile;
    QList<ContactEntry> m_contacts;
};

#endif
