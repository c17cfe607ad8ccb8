#include "NetConnectSettingPlugin.h"

#include "CommonUtils.h"
#include "IMainFrameUIService.h"
#include "PluginIds.h"
#include "ProfileDialog.h"
#include "ProfileProposal.h"
#include "Startup.h"

#include <QApplication>

const char NetConnectSettingService::kProfileCommand[] = "IDS_NETCONNECT_PROFILE";

void NetConnectSettingService::SetActiveProfile(const QString& profileName)
{
    CommonUtils::SetSettings(QStringLiteral("NetConnect"), QStringLiteral("ActiveProfile"), profileName);
}

bool NetConnectSettingService::activeProfile(NetConnectProfile* profile, bool* keepInSettings, QString* provider)
{
    const QString name = CommonUtils::GetSettings(QStringLiteral("NetConnect"), QStringLiteral("ActiveProfile"));
    *keepInSettings = false;
    provider->clear();
    if (m_store.load(name, profile, keepInSettings))
        return true;
    return ProfileProposal::propose(name, profile, provider);
}

bool NetConnectSettingService::GetActiveProfile(NetConnectProfile& profile)
{
    bool keep;
    QString provider;
    return activeProfile(&profile, &keep, &provider);
}

// The page shows the active profile; a SIM whose network the database does
// not know starts from an empty one.
void NetConnectSettingService::RunCommand(const QString& id)
{
    if (id != QLatin1String(kProfileCommand))
        return;
    NetConnectProfile profile;
    bool keep = false;
    QString provider;
    if (!activeProfile(&profile, &keep, &provider))
        profile.name = CommonUtils::GetSettings(QStringLiteral("NetConnect"), QStringLiteral("ActiveProfile"));
    // Before a subscription type is chosen the profile needs a name of its
    // own, and becomes the active one, so that what is saved is used.
    if (profile.name.isEmpty())
        profile.name = QStringLiteral("Internet");
    if (CommonUtils::GetSettings(QStringLiteral("NetConnect"), QStringLiteral("ActiveProfile")).isEmpty())
        SetActiveProfile(profile.name);
    IMainFrameUIService* frame = Startup::GetMainFrameService();
    QWidget* parent = frame ? frame->GetMainWidget() : QApplication::activeWindow();
    ProfileDialog::open(parent, &m_store, profile, keep, provider);
}

UICommandState NetConnectSettingService::GetCommandState(const QString&)
{
    return UICommandState();
}

NetConnectSettingPlugin::NetConnectSettingPlugin()
    : ServicePlugin(Clsid::NetConnectSetting, "NetConnectSetting", 2, InterfaceNo::NetConnectSetting)
    , m_pSettings(new NetConnectSettingService)
{
    setService(m_pSettings);
}

bool NetConnectSettingPlugin::QueryInterface(int nInterface, QObject** ppOut)
{
    if (ppOut && nInterface == InterfaceNo::UICommand) {
        *ppOut = m_pSettings;
        return true;
    }
    return ServicePlugin::QueryInterface(nInterface, ppOut);
}
