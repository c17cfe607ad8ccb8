// Secrets (connection passwords) in the desktop's Secret Service, through
// libsecret: each kept under a key of the caller's (a profile name) in the
// default collection. Where no Secret Service runs, every operation answers
// false at once, and the caller keeps the secret itself. Secrets are never
// logged.
#ifndef CANOPY_SECRETSTORE_H
#define CANOPY_SECRETSTORE_H

#include "CoreExport.h"

#include <QString>

class CORE_EXPORT SecretStore {
public:
    // Keeps the secret under the key, labelled for the desktop's keyring
    // manager; false when no Secret Service took it.
    static bool Store(const QString& key, const QString& label, const QString& secret);
    // The secret kept under the key; false when there is none, or no
    // Secret Service answers.
    static bool Lookup(const QString& key, QString* secret);
    // Removes the secret kept under the key; false when none was removed.
    static bool Remove(const QString& key);
};

#endif
