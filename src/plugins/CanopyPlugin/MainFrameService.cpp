#include "MainFrameService.h"

#include "CommonUtils.h"
#include "MainWindow.h"

namespace {
const char kSection[] = "mainframe";

// Text that is empty or not a whole number gives the fallback; 0 and negative numbers are kept as
// they stand.
int intSetting(const char* key, int fallback)
{
    bool ok = false;
    const int value = CommonUtils::GetSettings(QLatin1String(kSection), QLatin1String(key)).toInt(&ok);
    return ok ? value : fallback;
}
}

MainFrameService::MainFrameService(QObject* parent)
    : QObject(parent)
{
}

MainFrameService::~MainFrameService()
{
    delete m_pWindow;
}

MainWindow* MainFrameService::window()
{
    if (!m_pWindow)
        m_pWindow = new MainWindow(IsCustomTitle(), GetFrameWidth(), GetTitleHeight());
    return m_pWindow;
}

QString MainFrameService::GetLayoutPluginName()
{
    return QStringLiteral("Layout");
}

QWidget* MainFrameService::GetMainWidget()
{
    return m_pWindow;
}

bool MainFrameService::ShowPage(const QString& clsid)
{
    return window()->showPage(clsid);
}

void MainFrameService::SetCommandPicture(const QString& id, const QIcon& icon, const QString& detail)
{
    window()->setCommandPicture(id, icon, detail);
}

void MainFrameService::ShowMainFrame()
{
    window()->showMainFrame();
}

// The frame's own chrome unless the setting asks for something else: a
// stated value means custom chrome only when it is "true".
bool MainFrameService::IsCustomTitle()
{
    const QString value = CommonUtils::GetSettings(QLatin1String(kSection), QStringLiteral("customtitle"));
    return value.isEmpty() || value == QLatin1String("true");
}

int MainFrameService::GetFrameWidth()
{
    return intSetting("framewidth", 3);
}

int MainFrameService::GetTitleHeight()
{
    return intSetting("titleheight", 29);
}
