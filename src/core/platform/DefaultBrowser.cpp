// GIO first: its headers use "signals" as a name, which Qt's headers define
// as a keyword.
#include <gio/gio.h>

#include "DefaultBrowser.h"

#include "Log.h"

#include <QLibrary>

namespace {
const char kSource[] = "src/core/platform/DefaultBrowser";

// The GIO functions used here. GIO is opened on the first use, not linked:
// the start does not load it (nor GObject under it). GLib itself is linked,
// as Qt loads it anyway.
struct Gio {
    decltype(&g_app_info_get_default_for_uri_scheme) defaultForScheme;
    decltype(&g_app_info_get_id) id;
    decltype(&g_app_info_get_name) name;
    decltype(&g_app_info_get_commandline) commandLine;
    decltype(&g_app_info_launch_uris) launchUris;
    decltype(&g_app_info_launch_default_for_uri) launchDefault;
    decltype(&g_object_unref) unref;
};

template <typename Function>
bool resolve(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        CLOG_WARNING(Log::browser, "%s: %s: %s", kSource, "gio", CLOG_L8(library.errorString()));
    return function != nullptr;
}

// Null (after one warning) when GIO cannot be opened.
const Gio* gio()
{
    static const Gio* loaded = [] () -> const Gio* {
        static Gio functions{};
        // GObject's functions are found through GIO, which depends on it.
        QLibrary library(QStringLiteral("gio-2.0"), 0);
        const bool all = resolve(library, "g_app_info_get_default_for_uri_scheme", functions.defaultForScheme)
                         && resolve(library, "g_app_info_get_id", functions.id)
                         && resolve(library, "g_app_info_get_name", functions.name)
                         && resolve(library, "g_app_info_get_commandline", functions.commandLine)
                         && resolve(library, "g_app_info_launch_uris", functions.launchUris)
                         && resolve(library, "g_app_info_launch_default_for_uri", functions.launchDefault)
                         && resolve(library, "g_object_unref", functions.unref);
        return all ? &functions : nullptr;
    }();
    return loaded;
}

// Owns one GObject reference.
struct AppInfo {
    AppInfo() : info(gio() ? gio()->defaultForScheme("http") : nullptr) {}
    ~AppInfo()
    {
        if (info)
            gio()->unref(info);
    }
    AppInfo(const AppInfo&) = delete;
    AppInfo& operator=(const AppInfo&) = delete;
    GAppInfo* info;
};

bool reportError(GError* error, const char* what)
{
    if (!error)
        return true;
    CLOG_WARNING(Log::browser, "%s: %s: %s", kSource, what, error->message);
    g_error_free(error);
    return false;
}
}

QString DefaultBrowser::handlerId()
{
    AppInfo app;
    if (!app.info)
        return QString();
    const char* id = gio()->id(app.info);
    return id ? QString::fromUtf8(id) : QString::fromUtf8(gio()->name(app.info));
}

// The program of the handler's command line: its first word, quotes and
// arguments gone.
QString DefaultBrowser::executable()
{
    AppInfo app;
    if (!app.info)
        return QString();
    const char* commandLine = gio()->commandLine(app.info);
    gchar** argv = nullptr;
    if (!commandLine || !g_shell_parse_argv(commandLine, nullptr, &argv, nullptr))
        return QString();
    gchar* found = g_find_program_in_path(argv[0]);
    const QString path = QString::fromLocal8Bit(found ? found : argv[0]);
    g_free(found);
    g_strfreev(argv);
    return path;
}

bool DefaultBrowser::launchWithHandler(const QString& address)
{
    AppInfo app;
    if (!app.info)
        return false;
    const QByteArray uri = address.toUtf8();
    GList* uris = g_list_append(nullptr, const_cast<char*>(uri.constData()));
    GError* error = nullptr;
    const bool started = gio()->launchUris(app.info, uris, nullptr, &error);
    g_list_free(uris);
    return reportError(error, "launchWithHandler") && started;
}

bool DefaultBrowser::launchDefault(const QString& address)
{
    if (!gio())
        return false;
    GError* error = nullptr;
    const bool started = gio()->launchDefault(address.toUtf8().constData(), nullptr, &error);
    return reportError(error, "launchDefault") && started;
}
