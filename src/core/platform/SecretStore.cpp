// libsecret first: GLib's headers use "signals" as a name, which Qt's
// headers define as a keyword.
#include <libsecret/secret.h>

#include "SecretStore.h"

#include "Log.h"

#include <QLibrary>

namespace {
const char kSource[] = "src/core/platform/SecretStore";

// The libsecret functions used here. libsecret is opened on the first use,
// not linked: the start does not load it (nor GIO under it).
struct Secret {
    decltype(&secret_password_storev_sync) store;
    decltype(&secret_password_lookupv_sync) lookup;
    decltype(&secret_password_clearv_sync) clear;
    decltype(&secret_password_free) free;
};

template <typename Function>
bool resolve(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

// Null (after one warning) when libsecret cannot be opened.
const Secret* secret()
{
    static const Secret* loaded = []() -> const Secret* {
        static Secret functions{};
        QLibrary library(QStringLiteral("secret-1"), 0);
        const bool all = resolve(library, "secret_password_storev_sync", functions.store)
                         && resolve(library, "secret_password_lookupv_sync", functions.lookup)
                         && resolve(library, "secret_password_clearv_sync", functions.clear)
                         && resolve(library, "secret_password_free", functions.free);
        if (!all)
            CLOG_WARNING(Log::settings, "%s: %s: %s", kSource, "secret", CLOG_L8(library.errorString()));
        return all ? &functions : nullptr;
    }();
    return loaded;
}

const SecretSchema* schema()
{
    static const SecretSchema passwords = {
        "org.canopy.ConnectionPassword",
        SECRET_SCHEMA_NONE,
        {{"profile", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &passwords;
}

// The attributes that name the key's secret; the key's bytes live as long as
// the table is used.
struct Attributes {
    explicit Attributes(const QString& key)
        : utf8(key.toUtf8())
        , table(g_hash_table_new(g_str_hash, g_str_equal))
    {
        g_hash_table_insert(table, const_cast<char*>("profile"), utf8.data());
    }
    ~Attributes() { g_hash_table_unref(table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    QByteArray utf8;
    GHashTable* table;
};

// The service's message only: it never holds the secret.
bool succeeded(GError* error, const char* what)
{
    if (!error)
        return true;
    CLOG_DEBUG(Log::settings, "%s: %s: no Secret Service: %s", kSource, what, error->message);
    g_error_free(error);
    return false;
}
}

bool SecretStore::Store(const QString& key, const QString& label, const QString& secretText)
{
    const Secret* functions = secret();
    if (!functions)
        return false;
    Attributes attributes(key);
    QByteArray value = secretText.toUtf8();
    GError* error = nullptr;
    const gboolean stored = functions->store(schema(), attributes.table, SECRET_COLLECTION_DEFAULT,
                                             label.toUtf8().constData(), value.constData(), nullptr, &error);
    value.fill('\0');
    return succeeded(error, "Store") && stored;
}

bool SecretStore::Lookup(const QString& key, QString* secretText)
{
    const Secret* functions = secret();
    if (!functions)
        return false;
    Attributes attributes(key);
    GError* error = nullptr;
    gchar* value = functions->lookup(schema(), attributes.table, nullptr, &error);
    if (!succeeded(error, "Lookup") || !value)
        return false;
    *secretText = QString::fromUtf8(value);
    functions->free(value);
    return true;
}

bool SecretStore::Remove(const QString& key)
{
    const Secret* functions = secret();
    if (!functions)
        return false;
    Attributes attributes(key);
    GError* error = nullptr;
    const gboolean removed = functions->clear(schema(), attributes.table, nullptr, &error);
    return succeeded(error, "Remove") && removed;
}
