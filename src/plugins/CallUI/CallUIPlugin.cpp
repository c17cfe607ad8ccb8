#include "CallUIPlugin.h"

#include "CommonUtils.h"
#include "Log.h"
#include "NumberDialog.h"
#include "NumberEntry.h"
#include "PluginIds.h"

CLOG_CATEGORY(callUiLog, "canopy.plugin.callui")

namespace {
const char kSource[] = "src/plugins/CallUI/CallUIPlugin";
}

// The last call is kept in the settings store ("CallUI": "LastNumber",
// "LastType") for the call history.
int CallUIService::StartCall(QString number, _UI_EN_CALL_TYPE type)
{
    CLOG_DEBUG(callUiLog, "%s: %s: call of type %d", kSource, "StartCall", static_cast<int>(type));
    CommonUtils::SetSettings(QStringLiteral("CallUI"), QStringLiteral("LastNumber"), number);
    CommonUtils::SetSettings(QStringLiteral("CallUI"), QStringLiteral("LastType"), QString::number(type));
    return 0;
}

QString CallUIService::AskNumber(QWidget* parent)
{
    NumberDialog dialog(NumberEntry::InstalledContacts(), parent);
    return dialog.exec() == QDialog::Accepted ? dialog.Number() : QString();
}

CallUIPlugin::CallUIPlugin()
    : ServicePlugin(Clsid::CallUI, "CallUIPlugin", 0, InterfaceNo::Service)
{
    setService(new CallUIService);
}
