// Service of the contacts plug-in (interface number 16401,
// InterfaceNo::Contacts): the user's address book, for the plug-ins that
// offer names where a number is entered (calls, messages). Names and
// numbers are outside text: show them as plain text.
#ifndef CANOPY_ICONTACTS_H
#define CANOPY_ICONTACTS_H

#include <QList>
#include <QObject>
#include <QString>

struct ContactEntry {
    QString name;
    QString number;
};

class IContacts {
public:
    virtual ~IContacts() {}
    // Every contact, in the address book's order.
    virtual QList<ContactEntry> AllContacts() = 0;
    // The name kept for a number, empty when none: the digits and a
    // leading + are compared, spaces, dashes and brackets are not.
    virtual QString NameOfNumber(const QString& number) = 0;
};

Q_DECLARE_INTERFACE(IContacts, "com.tarvex.kestrowinfold.plugin.IContacts")

#endif
