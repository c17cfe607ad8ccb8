// The internet APN of a mobile network from the public provider database
// (serviceproviders.xml of mobile-broadband-provider-info), read when a SIM
// has no connection profile yet.
//
// Rules: the providers that list the network's MCC and MNC under <gsm>
// (MNC as written: "01" is not "1"); of them the first marked
// primary="true", else the first; of its APNs the first with a usage of
// type "internet", with its user name and password. The database is
// outside text: every value is taken as plain text, trimmed.
#ifndef CANOPY_PROVIDERDATABASE_H
#define CANOPY_PROVIDERDATABASE_H

#include <QString>

class QIODevice;

struct ProviderApn {
    QString provider;  // the provider's first name
    QString apn;
    QString user;
    QString password;
};

class ProviderDatabase {
public:
    // $CANOPY_PROVIDER_DATABASE when set, else the installed database.
    static QString path();
    // The APN of the network in the database at path; false when it has none
    // or cannot be read.
    static bool find(const QString& path, const QString& mcc, const QString& mnc, ProviderApn* out);
    // The same from the database's bytes.
    static bool read(QIODevice* device, const QString& mcc, const QString& mnc, ProviderApn* out);
    // The network of an IMSI: its first three digits are the MCC, the MNC
    // has three digits or two; three are tried first.
    static bool findForImsi(const QString& path, const QString& imsi, ProviderApn* out);
};

#endif
