#include "UssdPlugin.h"

#include "UssdPage.h"

const char UssdPlugin::kClsid[] = "A442E243-5BF6-4599-8787-10ED1B94D6B7";
const char UssdPlugin::kName[] = "Ussd";

void UssdPlugin::Release() {}
int UssdPlugin::GetLastError() { return 0; }

void UssdPlugin::OnDestroy()
{
    delete m_pPage;
}

void UssdPlugin::UnSDKRegisterEvent() {}
bool UssdPlugin::Init() { return true; }
int UssdPlugin::GetPluginType() { return 0; }
QString UssdPlugin::GetCLSID() { return QLatin1String(kClsid); }
int UssdPlugin::GetVersion() { return 1; }
QString UssdPlugin::GetPluginName() { return QLatin1String(kName); }
bool UssdPlugin::IsAllowRelease() { return true; }

bool UssdPlugin::QueryInterface(int, QObject**)
{
    return false;
}

bool UssdPlugin::ShowWindow(QWidget* pParent, QRect& rect)
{
    if (!pParent)
        return false;
    if (!m_pPage)
        m_pPage = new UssdPage(pParent);
    m_pPage->setGeometry(rect);
    m_pPage->show();
    return true;
}

int UssdPlugin::DoModal() { return 0; }

void UssdPlugin::Hide()
{
    if (m_pPage)
        m_pPage->hide();
}

void UssdPlugin::FitSize(QRect& rect)
{
    if (m_pPage)
        m_pPage->setGeometry(rect);
}

bool UssdPlugin::IsReady() { return true; }

// The page follows QEvent::LanguageChange itself.
bool UssdPlugin::ChangeLang(const QString&)
{
    return true;
}
