// The connection profiles, each in a settings section of its own
// ("Profile:<name>": Apn, User, IpType, KeepPassword). A password lives in
// the desktop's Secret Service when one runs; otherwise in memory while the
// program runs, or in the profile's section ("Password") when the user asks
// to keep it there. No password is ever logged.
#ifndef CANOPY_PROFILESTORE_H
#define CANOPY_PROFILESTORE_H

#include "INetConnectSetting.h"

#include <QHash>
#include <QString>

class ProfileStore {
public:
    // Where a saved password went.
    enum Keeping { SecretService, Settings, Memory };

    // The saved profile of that name; false when none is saved.
    bool load(const QString& name, NetConnectProfile* profile, bool* keepInSettings) const;
    // Saves the profile; keepInSettings lets its password go into the
    // settings when no Secret Service takes it.
    Keeping save(const NetConnectProfile& profile, bool keepInSettings);

private:
    static QString section(const QString& name);
    QString password(const QString& name, bool inSettings) const;

    // Passwords no Secret Service took, for this run only.
    QHash<QString, QString> m_passwords;
};

#endif
