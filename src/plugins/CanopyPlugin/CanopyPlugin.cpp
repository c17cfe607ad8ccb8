#include "CanopyPlugin.h"

#include "Change.h"
#include "CommonUtils.h"
#include "IPluginContainer.h"
#include "MainFrameService.h"
#include "MainWindow.h"
#include "PluginIds.h"
#include "Startup.h"

#include <QFile>
#include <QTimer>
#include <QXmlStreamReader>

namespace {
const int kDefaultSplashMs = 1500;

// The minimum_ms attribute of the first splash element in the first
// function element of the plug-in's Config.xml: how long the splash stays
// on screen at least, counted from its start.
int splashMinimumMs()
{
    QFile file(CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/CanopyPlugin/Config.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return kDefaultSplashMs;
    QXmlStreamReader xml(&file);
    bool inFunction = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("function")) {
            inFunction = true;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("function")) {
            break;
        } else if (inFunction && xml.isStartElement() && xml.name() == QLatin1String("splash")) {
            bool ok = false;
            const int ms = xml.attributes().value(QLatin1String("minimum_ms")).toInt(&ok);
            return ok && ms >= 0 ? ms : kDefaultSplashMs;
        }
    }
    return kDefaultSplashMs;
}
}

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
    // A splash still waiting for its minimum time ends with the application.
    Startup::CloseSplashScreen();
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

// From the shown main window on, the main frame drives the application:
// the first time, it loads the plug-ins the installation marks active or
// static. The main window replaces the splash screen once the splash has
// been on screen for its minimum time.
bool CanopyPlugin::ShowWindow(QWidget*, QRect&)
{
    m_pService->ShowMainFrame();
    if (!m_bStartupPluginsLoaded) {
        m_bStartupPluginsLoaded = true;
        if (IPluginContainer* container = Startup::GetPluginContainer())
            container->LoadAllStaticOrActivePlugin();
        m_pService->window()->followLoadedPlugins();
    }
    m_pService->window()->settleLayout();
    closeSplashWhenDue();
    return true;
}

void CanopyPlugin::closeSplashWhenDue()
{
    const int remaining = splashMinimumMs() - Startup::GetSplashScreen();
    if (remaining <= 0)
        Startup::CloseSplashScreen();
    else
        QTimer::singleShot(remaining, this, &Startup::CloseSplashScreen);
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
    m_pService->window()->switchLanguage(strLang);
    return true;
}
