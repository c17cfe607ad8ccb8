// Opening web addresses and placing calls through the call plug-in.
#include "CommonUtils.h"

#include "AddressCheck.h"
#include "ICallUIPlugin.h"
#include "IPluginContainer.h"
#include "LaunchURL.h"
#include "Log.h"
#include "PluginIds.h"
#include "Startup.h"

#include <QDesktopServices>
#include <memory>

namespace {
// Each function tries its preferred route first and treats failure as an ordinary outcome, with no
// error shown to the user. An address goes to a LaunchURL object and then to the desktop, and a
// call goes through the plug-in container to the call plug-in.
const char kSource[] = "src/core/common/CommonUtils";
}

void CommonUtils::LaunchBrowser(QUrl url)
{
    CLOG_DEBUG(Log::browser, "%s: %s: %s: Entered", CLOG_TIME, kSource, "LaunchBrowser");
    std::unique_ptr<LaunchURL> launcher(new LaunchURL);
    // An address that Open refused goes nowhere else either: the desktop
    // services would hand it to a program just the same.
    if (!launcher->Open(url, true) && AddressCheck::passes(url))
        QDesktopServices::openUrl(url);
    launcher.reset();
    CLOG_DEBUG(Log::browser, "%s: %s: %s: Exit", CLOG_TIME, kSource, "LaunchBrowser");
}

int CommonUtils::MakeCall(QString number, _UI_EN_CALL_TYPE type)
{
    CLOG_DEBUG(Log::browser, "Start: %s: %s: %s %d", CLOG_TIME, kSource, "MakeCall", __LINE__);
    IPluginContainer* container = Startup::GetPluginContainer();
    if (!container || number.isEmpty()) {
        CLOG_DEBUG(Log::browser, "Null pointer returning from : %s: %s: %s %d", CLOG_TIME, kSource, "MakeCall", __LINE__);
        return 0;
    }
    QObject* plugin = container->GetPlugin(QLatin1String(Clsid::CallUI), InterfaceNo::Service);
    if (!plugin) {
        CLOG_DEBUG(Log::browser, "Null pointer returning from : %s: %s: %s %d", CLOG_TIME, kSource, "MakeCall", __LINE__);
        return 0;
    }
    if (auto* call = qobject_cast<ICallUIPlugin*>(plugin))
        return call->StartCall(number, type);
    CLOG_DEBUG(Log::browser, "End  : %s: %s: %s %d", CLOG_TIME, kSource, "MakeCall", __LINE__);
    return 0;
}
