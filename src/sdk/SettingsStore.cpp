#include "SettingsStore.h"

#include "PlainIniFormat.h"
#include "SdkPaths.h"
#include "sdk.h"

#include <QEvent>
#include <QSettings>

namespace sdk {

namespace {

// Every write is synced explicitly under the store's mutex, so the deferred
// sync that QSettings schedules on its own thread's event loop is dropped:
// it would touch the store from another thread without the mutex.
class SyncedSettings : public QSettings {
public:
    explicit SyncedSettings(const QString& file)
        : QSettings(file, PlainIniFormat::format())
    {
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::UpdateRequest)
            return true;
        return QSettings::event(e);
    }
};

long lookup(QSettings* store, const QString& name, QString* value)
{
    const QVariant v = store->value(name);
    if (!v.isValid())
        return DVKT_ERR_NOT_FOUND;
    *value = v.toString();
    return DVKT_OK;
}

}

SettingsStore& SettingsStore::instance()
{
    static SettingsStore store;
    return store;
}

SettingsStore::~SettingsStore()
{
    closeLocked();
}

void SettingsStore::openLocked()
{
    if (m_pUser)
        return;
    m_pUser = new SyncedSettings(SdkPaths::settingsFile());
    m_pDefaults = new SyncedSettings(SdkPaths::defaultsFile());
    m_pIni = new SyncedSettings(SdkPaths::iniFile());
}

void SettingsStore::closeLocked()
{
    delete m_pUser;
    delete m_pDefaults;
    delete m_pIni;
    m_pUser = m_pDefaults = m_pIni = nullptr;
}

long SettingsStore::get(const QString& section, const QString& key, QString* value)
{
    const QString name = PlainIniFormat::settingsKey(section, key);
    QMutexLocker lock(&m_mutex);
    openLocked();
    if (lookup(m_pUser, name, value) == DVKT_OK)
        return DVKT_OK;
    return lookup(m_pDefaults, name, value);
}

long SettingsStore::set(const QString& section, const QString& key, const QString& value)
{
    const QString name = PlainIniFormat::settingsKey(section, key);
    QMutexLocker lock(&m_mutex);
    openLocked();
    m_pUser->setValue(name, value);
    m_pUser->sync();
    return m_pUser->status() == QSettings::NoError ? DVKT_OK : DVKT_ERR_STORE;
}

long SettingsStore::getIni(const QString& section, const QString& key, QString* value)
{
    const QString name = PlainIniFormat::settingsKey(section, key);
    QMutexLocker lock(&m_mutex);
    openLocked();
    return lookup(m_pIni, name, value);
}

void SettingsStore::reset()
{
    QMutexLocker lock(&m_mutex);
    closeLocked();
}

}
