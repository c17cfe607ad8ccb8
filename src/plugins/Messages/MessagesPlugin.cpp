#include "MessagesPlugin.h"

#include "IPluginContainer.h"
#include "MessagesFeed.h"
#include "MessagesPage.h"
#include "PluginIds.h"
#include "Startup.h"
#include "UnreadBadge.h"

const char MessagesPlugin::kClsid[] = "D3FCDD7F-D1CB-46EB-BA8B-5B63EE542A7C";
const char MessagesPlugin::kName[] = "Messages";
const char MessagesPlugin::kCommand[] = "IDS_TOOL_SMS";

void MessagesPlugin::Release() {}
int MessagesPlugin::GetLastError() { return 0; }

void MessagesPlugin::OnDestroy()
{
    delete m_pPage;
    delete m_pFeed;
    m_pFeed = nullptr;
}

void MessagesPlugin::UnSDKRegisterEvent() {}

bool MessagesPlugin::Init()
{
    if (m_pFeed)
        return true;
    m_pFeed = new MessagesFeed;
    connect(m_pFeed, &MessagesFeed::changed, this, &MessagesPlugin::showUnread);
    m_pFeed->follow();
    m_pFeed->refresh();
    return true;
}

int MessagesPlugin::GetPluginType() { return 0; }
QString MessagesPlugin::GetCLSID() { return QLatin1String(kClsid); }
int MessagesPlugin::GetVersion() { return 1; }
QString MessagesPlugin::GetPluginName() { return QLatin1String(kName); }
bool MessagesPlugin::IsAllowRelease() { return true; }

bool MessagesPlugin::QueryInterface(int nInterface, QObject** ppOut)
{
    if (!ppOut || nInterface != InterfaceNo::UICommand)
        return false;
    *ppOut = this;
    return true;
}

bool MessagesPlugin::ShowWindow(QWidget* pParent, QRect& rect)
{
    if (!pParent || !m_pFeed)
        return false;
    if (!m_pPage)
        m_pPage = new MessagesPage(m_pFeed, pParent);
    m_pPage->setGeometry(rect);
    m_pPage->show();
    return true;
}

int MessagesPlugin::DoModal() { return 0; }

void MessagesPlugin::Hide()
{
    if (m_pPage)
        m_pPage->hide();
}

void MessagesPlugin::FitSize(QRect& rect)
{
    if (m_pPage)
        m_pPage->setGeometry(rect);
}

bool MessagesPlugin::IsReady() { return true; }

// The page follows QEvent::LanguageChange itself; the button's count is
// told in the new language.
bool MessagesPlugin::ChangeLang(const QString&)
{
    m_nShownUnread = -1;
    showUnread();
    return true;
}

// The button opens the page.
void MessagesPlugin::RunCommand(const QString& id)
{
    if (id != QLatin1String(kCommand))
        return;
    IPluginContainer* container = Startup::GetPluginContainer();
    QObject* frame = container ? container->GetPlugin(QLatin1String(Clsid::MainFrame), InterfaceNo::MainFrameService)
                               : nullptr;
    if (frame)
        QMetaObject::invokeMethod(frame, "ShowPage", Q_ARG(QString, QLatin1String(kClsid)));
}

UICommandState MessagesPlugin::GetCommandState(const QString&)
{
    return UICommandState();
}

void MessagesPlugin::showUnread()
{
    if (!m_pFeed)
        return;
    const int unread = m_pFeed->unread();
    if (unread == m_nShownUnread)
        return;
    m_nShownUnread = unread;
    UnreadBadge::apply(QLatin1String(kCommand), unread);
}
