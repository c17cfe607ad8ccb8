#include "PagePlugin.h"

PagePlugin::PagePlugin(const char* clsid, const char* name, int serviceNumber)
    : m_szClsid(clsid)
    , m_szName(name)
    , m_nServiceNumber(serviceNumber)
{
}

PagePlugin::~PagePlugin()
{
    delete m_pPage;
}

void PagePlugin::setService(QObject* service)
{
    service->setParent(this);
    m_pService = service;
}

void PagePlugin::Release() {}
int PagePlugin::GetLastError() { return 0; }

void PagePlugin::OnDestroy()
{
    stopPage();
    delete m_pPage;
}

void PagePlugin::UnSDKRegisterEvent() {}
bool PagePlugin::Init() { return initPage(); }
int PagePlugin::GetPluginType() { return 0; }
QString PagePlugin::GetCLSID() { return QLatin1String(m_szClsid); }
int PagePlugin::GetVersion() { return 1; }
QString PagePlugin::GetPluginName() { return QLatin1String(m_szName); }
bool PagePlugin::IsAllowRelease() { return true; }

bool PagePlugin::QueryInterface(int nInterface, QObject** ppOut)
{
    if (!ppOut || nInterface != m_nServiceNumber || !m_pService)
        return false;
    *ppOut = m_pService;
    return true;
}

bool PagePlugin::ShowWindow(QWidget* pParent, QRect& rect)
{
    if (!pParent)
        return false;
    if (!m_pPage)
        m_pPage = createPage(pParent);
    if (!m_pPage)
        return false;
    m_pPage->setGeometry(rect);
    aboutToShow();
    m_pPage->show();
    return true;
}

int PagePlugin::DoModal() { return 0; }

void PagePlugin::Hide()
{
    if (m_pPage)
        m_pPage->hide();
}

void PagePlugin::FitSize(QRect& rect)
{
    if (m_pPage)
        m_pPage->setGeometry(rect);
}

bool PagePlugin::IsReady() { return true; }

bool PagePlugin::ChangeLang(const QString&)
{
    return true;
}
