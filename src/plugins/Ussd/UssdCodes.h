// The USSD codes to propose for the balance: those the operator
// customization names (plugins/Ussd/Codes.xml, a <customize name="..."> with
// <code> elements, for the name the device reports), then the balance-check
// codes of the provider database (serviceproviders.xml, <balance-check>
// <ussd>) for the network the SIM is registered with. Both are read as
// plain text; a code the user types is used as typed.
#ifndef CANOPY_USSDCODES_H
#define CANOPY_USSDCODES_H

#include <QString>
#include <QStringList>

class QIODevice;

class UssdCodes {
public:
    // For the device in use: its customization and its network.
    static QStringList proposed();
    // $CANOPY_PROVIDER_DATABASE when set, else the installed database.
    static QString databasePath();
    // The balance codes of the providers that list the network.
    static QStringList fromDatabase(QIODevice* device, const QString& mcc, const QString& mnc);
    // The codes of the customization's section.
    static QStringList fromCustomization(QIODevice* device, const QString& name);
};

#endif
