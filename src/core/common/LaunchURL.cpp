/*
 * Finds the default browser's program and hands checked addresses to DefaultBrowser for launching.
 * Open looks the browser up first, but only the withBrowser path depends on the result: without a
 * browser it returns false and launches nothing.
 */
#include "LaunchURL.h"

#include "AddressCheck.h"
#include "DefaultBrowser.h"
#include "Log.h"

namespace {
const char kSource[] = "src/core/common/LaunchURL";
const char kExe[] = ".exe";

// A command line cut after its program's ".exe" (when it names one), quotes
// removed.
QString programOnly(QString command)
{
    // The search is case-sensitive, so GetBrowser lower-cases the command first. For
    // "/opt/web.exe" %1 with its quotes, the match is at 9, the cut leaves 13 characters, and
    // /opt/web.exe remains.
    const int exe = command.indexOf(QLatin1String(kExe));
    if (exe >= 0)
        command.truncate(exe + int(sizeof(kExe)) - 1);
    return command.remove(QLatin1Char('"'));
}
}

QString LaunchURL::GetBrowser()
{
    CLOG_DEBUG(Log::browser, "%s: %s: %s: %d: Enter", CLOG_TIME, kSource, "GetBrowser", __LINE__);
    QString command = DefaultBrowser::executable();
    if (!command.isEmpty())
        CLOG_DEBUG(Log::browser, "Default Browser %s is Launching", CLOG_L8(DefaultBrowser::handlerId()));
    else
        CLOG_DEBUG(Log::browser, "Default Browser %s is Launching on Windows XP Default", CLOG_L8(command));
    command = command.toLower();
    if (command.isEmpty())
        return QString();
    return programOnly(command);
}

bool LaunchURL::Open(QUrl url, bool withBrowser)
{
    const QString browser = GetBrowser();
    if (!AddressCheck::check(url, kSource, "Open"))
        return false;
    const QString address = QString::fromUtf8(url.toEncoded());
    if (withBrowser)
        return !browser.isEmpty() && DefaultBrowser::launchWithHandler(address);
    return DefaultBrowser::launchDefault(address);
}
