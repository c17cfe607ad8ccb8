/*
 * Ties the feed, the page and the toolbar button together. The feed is made with the plug-in, so
 * badge and page share one list and one record of opened messages. initPage() connects and fills
 * it; each changed() leads to showUnread(), which touches the badge only when the count differs
 * from the one shown.
 */
#include "MessagesPlugin.h"

#include "IPluginContainer.h"
#include "MessagesFeed.h"
#include "MessagesPage.h"
#include "PluginIds.h"
#include "Startup.h"
#include "UnreadBadge.h"

const char MessagesPlugin::kClsid[] = "D3FCDD7F-D1CB-46EB-BA8B-5B63EE542A7C";
const char MessagesPlugin::kCommand[] = "IDS_TOOL_SMS";

MessagesPlugin::MessagesPlugin()
    : PagePlugin(kClsid, "Messages", InterfaceNo::UICommand)
    , m_pFeed(new MessagesFeed(this))
{
    connect(m_pFeed, &MessagesFeed::changed, this, &MessagesPlugin::showUnread);
}

bool MessagesPlugin::initPage()
{
    // Connected before the first read, so a change told after that read leads to another.
    m_pFeed->follow();
    m_pFeed->refresh();
    return true;
}

QWidget* MessagesPlugin::createPage(QWidget* parent)
{
    return new MessagesPage(m_pFeed, parent);
}

// The commands of its toolbar button.
bool MessagesPlugin::QueryInterface(int nInterface, QObject** ppOut)
{
    if (!ppOut || nInterface != InterfaceNo::UICommand)
        return false;
    *ppOut = this;
    return true;
}

// The page follows QEvent::LanguageChange itself; the button's count is
// told in the new language.
bool MessagesPlugin::ChangeLang(const QString&)
{
    // No count equals -1, so showUnread() does not return early and the badge is set again.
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
    // Called by name through Qt's meta-object, so the frame's class need not be known here; kClsid
    // tells it which page to show.
    if (frame)
        QMetaObject::invokeMethod(frame, "ShowPage", Q_ARG(QString, QLatin1String(kClsid)));
}

UICommandState MessagesPlugin::GetCommandState(const QString&)
{
    return UICommandState();
}

void MessagesPlugin::showUnread()
{
    const int unread = m_pFeed->unread();
    if (unread == m_nShownUnread)
        return;
    m_nShownUnread = unread;
    UnreadBadge::apply(QLatin1String(kCommand), unread);
}
