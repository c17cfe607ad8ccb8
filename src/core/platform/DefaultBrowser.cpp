// GIO first: its headers use "signals" as a name, which Qt's headers define
// as a keyword.
#include <gio/gio.h>

#include "DefaultBrowser.h"

#include "Log.h"

namespace {
const char kSource[] = "src/core/platform/DefaultBrowser";

// Owns one GObject reference.
struct AppInfo {
    AppInfo() : info(g_app_info_get_default_for_uri_scheme("http")) {}
    ~AppInfo()
    {
        if (info)
            g_object_unref(info);
    }
    AppInfo(const AppInfo&) = delete;
    AppInfo& operator=(const AppInfo&) = delete;
    GAppInfo* info;
};

bool reportError(GError* error, const char* what)
{
    if (!error)
        return true;
    CLOG_WARNING("%s: %s: %s", kSource, what, error->message);
    g_error_free(error);
    return false;
}
}

QString DefaultBrowser::handlerId()
{
    AppInfo app;
    if (!app.info)
        return QString();
    const char* id = g_app_info_get_id(app.info);
    return id ? QString::fromUtf8(id) : QString::fromUtf8(g_app_info_get_name(app.info));
}

// The program of the handler's command line: its first word, quotes and
// arguments gone.
QString DefaultBrowser::executable()
{
    AppInfo app;
    if (!app.info)
        return QString();
    const char* commandLine = g_app_info_get_commandline(app.info);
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
    const bool started = g_app_info_launch_uris(app.info, uris, nullptr, &error);
    g_list_free(uris);
    return reportError(error, "launchWithHandler") && started;
}

bool DefaultBrowser::launchDefault(const QString& address)
{
    GError* error = nullptr;
    const bool started = g_app_info_launch_default_for_uri(address.toUtf8().constData(), nullptr, &error);
    return reportError(error, "launchDefault") && started;
}
