#include "ProfileStore.h"

#include "CommonUtils.h"
#include "SecretStore.h"
#include "sdk.h"

#include <string>

namespace {
// A profile's value, empty when the profile has none: most profiles are
// not saved, which is no failure worth a warning (as CommonUtils::GetSettings
// gives one).
QString get(const QString& section, const char* key)
{
    const std::u16string sectionText = section.toStdU16String();
    const std::u16string keyText = QString::fromLatin1(key).toStdU16String();
    char16_t* value = nullptr;
    const long status = DVKT_GetSettings(sectionText.c_str(), keyText.c_str(), &value);
    const QString result = status == DVKT_OK && value ? QString::fromStdU16String(value) : QString();
    delete[] value;
    return result;
}

void set(const QString& section, const char* key, const QString& value)
{
    CommonUtils::SetSettings(section, QLatin1String(key), value);
}

// The Secret Service's key of a profile's password.
QString secretKey(const QString& name)
{
    return QStringLiteral("canopy:") + name;
}
}

QString ProfileStore::section(const QString& name)
{
    return QStringLiteral("Profile:") + name;
}

bool ProfileStore::load(const QString& name, NetConnectProfile* profile, bool* keepInSettings) const
{
    const QString at = section(name);
    const QString apn = get(at, "Apn");
    if (name.isEmpty() || apn.isEmpty())
        return false;
    profile->name = name;
    profile->apn = apn;
    profile->user = get(at, "User");
    profile->ipType = qBound(0, get(at, "IpType").toInt(), 2);
    *keepInSettings = get(at, "KeepPassword") == QLatin1String("1");
    profile->password = password(name, *keepInSettings);
    return true;
}

QString ProfileStore::password(const QString& name, bool inSettings) const
{
    QString secret;
    if (SecretStore::Lookup(secretKey(name), &secret))
        return secret;
    if (m_passwords.contains(name))
        return m_passwords.value(name);
    return inSettings ? get(section(name), "Password") : QString();
}

ProfileStore::Keeping ProfileStore::save(const NetConnectProfile& profile, bool keepInSettings)
{
    const QString at = section(profile.name);
    set(at, "Apn", profile.apn);
    set(at, "User", profile.user);
    set(at, "IpType", QString::number(profile.ipType));
    set(at, "KeepPassword", keepInSettings ? QStringLiteral("1") : QStringLiteral("0"));
    m_passwords.remove(profile.name);
    if (SecretStore::Store(secretKey(profile.name), QStringLiteral("Canopy: ") + profile.name, profile.password)) {
        set(at, "Password", QString());
        return SecretService;
    }
    if (keepInSettings) {
        set(at, "Password", profile.password);
        return Settings;
    }
    set(at, "Password", QString());
    m_passwords.insert(profile.name, profile.password);
    return Memory;
}
