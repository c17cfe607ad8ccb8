#include "DeviceInfoPlugin.h"

#include "DeviceInfoPage.h"

const char DeviceInfoPlugin::kClsid[] = "B40D0CE6-B3E9-4B6A-AA83-8578B53CB908";
const char DeviceInfoPlugin::kName[] = "DeviceInfo";

void DeviceInfoPlugin::Release() {}
int DeviceInfoPlugin::GetLastError() { return 0; }

void DeviceInfoPlugin::OnDestroy()
{
    delete m_pPage;
}

void DeviceInfoPlugin::UnSDKRegisterEvent() {}
bool DeviceInfoPlugin::Init() { return true; }
int DeviceInfoPlugin::GetPluginType() { return 0; }
QString DeviceInfoPlugin::GetCLSID() { return QLatin1String(kClsid); }
int DeviceInfoPlugin::GetVersion() { return 1; }
QString DeviceInfoPlugin::GetPluginName() { return QLatin1String(kName); }
bool DeviceInfoPlugin::IsAllowRelease() { return true; }

bool DeviceInfoPlugin::QueryInterface(int, QObject**)
{
    return false;
}

bool DeviceInfoPlugin::ShowWindow(QWidget* pParent, QRect& rect)
{
    if (!pParent)
        return false;
    if (!m_pPage)
        m_pPage = new DeviceInfoPage(pParent);
    m_pPage->setGeometry(rect);
    m_pPage->show();
    return true;
}

int DeviceInfoPlugin::DoModal() { return 0; }

void DeviceInfoPlugin::Hide()
{
    if (m_pPage)
        m_pPage->hide();
}

void DeviceInfoPlugin::FitSize(QRect& rect)
{
    if (m_pPage)
        m_pPage->setGeometry(rect);
}

bool DeviceInfoPlugin::IsReady() { return true; }

// The page follows QEvent::LanguageChange itself.
bool DeviceInfoPlugin::ChangeLang(const QString&)
{
    return true;
}
