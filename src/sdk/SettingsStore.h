// The SDK's settings: the user's store in the user-data folder, answered from
// the installation's defaults for keys never written, and the installation's
// read-only INI configuration. Values are cached in memory by QSettings; a
// write goes to the file at once (locked, merged with other processes'
// changes and replaced atomically).
#ifndef CANOPY_SDK_SETTINGSSTORE_H
#define CANOPY_SDK_SETTINGSSTORE_H

#include <QMutex>
#include <QString>

class QSettings;

namespace sdk {

class SettingsStore {
public:
    static SettingsStore& instance();

    long get(const QString& section, const QString& key, QString* value);
    long set(const QString& section, const QString& key, const QString& value);
    long getIni(const QString& section, const QString& key, QString* value);
    // Writes what is pending and closes every file; the next call reopens.
    void reset();

private:
    SettingsStore() = default;
    ~SettingsStore();
    void openLocked();
    void closeLocked();

    QMutex m_mutex;
    QSettings* m_pUser = nullptr;
    QSettings* m_pDefaults = nullptr;
    QSettings* m_pIni = nullptr;
};

}

#endif
