#include "CanopyPlugin.h"

#include "Change.h"
#include "MainFrameService.h"
#include "MainWindow.h"
#include "PluginIds.h"
#include "Startup.h"

CanopyPlugin::CanopyPlugin()
    : m_pService(new MainFrameService(this))
{
}

void CanopyPlugin::Release() {}
int CanopyPlugin::GetLastError() { return 0; }
void CanopyPlugin::UnSDKRegisterEvent() {}

void CanopyPlugin::OnDestroy()
{
    if (QWidget* w = m_pService->GetMainWidget())
        w->hide();
}

bool CanopyPlugin::Init()
{
    m_pService->window();
    return true;
}

int CanopyPlugin::GetPluginType() { return 1; }
QString CanopyPlugin::GetCLSID() { return QLatin1String(Clsid::MainFrame); }
int CanopyPlugin::GetVersion() { return 1; }
QString CanopyPlugin::GetPluginName() { return QStringLiteral("CanopyPlugin"); }
bool CanopyPlugin::IsAllowRelease() { return false; }

bool CanopyPlugin::QueryInterface(int nInterface, QObject** ppOut)
{
    if (!ppOut || nInterface != InterfaceNo::MainFrameService)
        return false;
    *ppOut = m_pService;
    return true;
}

// The main window replaces the splash screen.
bool CanopyPlugin::ShowWindow(QWidget*, QRect&)
{
    m_pService->ShowMainFrame();
    Startup::CloseSplashScreen();
    return true;
}

int CanopyPlugin::DoModal() { return 0; }

void CanopyPlugin::Hide()
{
    m_pService->window()->hide();
}

void CanopyPlugin::FitSize(QRect&) {}
bool CanopyPlugin::IsReady() { return true; }

bool CanopyPlugin::ChangeLang(const QString& strLang)
{
    Change::SetLangName(strLang);
    m_pService->window()->retranslate();
    return true;
}
