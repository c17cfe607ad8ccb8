#include "HelloPage.h"

#include "Change.h"
#include "Log.h"
#include "PluginIds.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

CLOG_CATEGORY(helloPageLog, "canopy.plugin.hellopage")

namespace {
// The CLSID of HelloPage's registry entry (HelloPage.xml).
const char kClsid[] = "8D1C2E4A-7B39-4F60-A5D2-3E9B0C71F4A8";
const char kName[] = "HelloPage";

// A text of plugins/HelloPage/HelloPage_<language>.lang.
QString helloText(const char* id)
{
    return Change::tr(QLatin1String(id), QLatin1String(kName));
}
}

void HelloPage::Release() {}
int HelloPage::GetLastError() { return 0; }
void HelloPage::OnDestroy() {}
void HelloPage::UnSDKRegisterEvent() {}

bool HelloPage::Init()
{
    CLOG_DEBUG(helloPageLog, "%s: %s: ready", kName, "Init");
    return true;
}

// Type 0: a plug-in with a page in the main window.
int HelloPage::GetPluginType() { return 0; }
QString HelloPage::GetCLSID() { return QLatin1String(kClsid); }
int HelloPage::GetVersion() { return 1; }
QString HelloPage::GetPluginName() { return QLatin1String(kName); }
bool HelloPage::IsAllowRelease() { return true; }

// The commands of its menu entry and toolbar button.
bool HelloPage::QueryInterface(int nInterface, QObject** ppOut)
{
    if (!ppOut || nInterface != InterfaceNo::UICommand)
        return false;
    *ppOut = this;
    return true;
}

// The Tools entry and the toolbar button both greet.
void HelloPage::RunCommand(const QString& id)
{
    CLOG_DEBUG(helloPageLog, "%s: %s: %s", kName, "RunCommand", CLOG_L8(id));
    QMessageBox::information(QApplication::activeWindow(), helloText("IDS_PAGE_TITLE"),
                             helloText("IDS_HELLOPAGE_MESSAGE"));
}

// Always there and enabled.
UICommandState HelloPage::GetCommandState(const QString& id)
{
    CLOG_DEBUG(helloPageLog, "%s: %s: %s", kName, "GetCommandState", CLOG_L8(id));
    return UICommandState();
}

// The main frame calls this when the page is chosen: the page fills `rect`
// of the page area `pParent`.
bool HelloPage::ShowWindow(QWidget* pParent, QRect& rect)
{
    if (!pParent)
        return false;
    if (!m_pPage)
        m_pPage = new HelloPageWidget(pParent);
    m_pPage->setGeometry(rect);
    m_pPage->show();
    CLOG_DEBUG(helloPageLog, "%s: %s: %s", kName, "ShowWindow", CLOG_L8(m_pPage->text()));
    return true;
}

// Another page was chosen.
void HelloPage::Hide()
{
    if (m_pPage)
        m_pPage->hide();
}

// The page area changed its size.
void HelloPage::FitSize(QRect& rect)
{
    if (m_pPage)
        m_pPage->setGeometry(rect);
}

int HelloPage::DoModal() { return 0; }
bool HelloPage::IsReady() { return true; }

HelloPageWidget::HelloPageWidget(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("HelloPage"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    retranslate();
}

// A language switch reaches every widget as QEvent::LanguageChange, after
// Change has the new language's texts.
void HelloPageWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QLabel::changeEvent(event);
}

void HelloPageWidget::retranslate()
{
    setText(helloText("IDS_HELLOPAGE_TEXT"));
}

// The widgets retranslate themselves on QEvent::LanguageChange; here only
// what has no widget would follow the language.
bool HelloPage::ChangeLang(const QString& strLang)
{
    CLOG_DEBUG(helloPageLog, "%s: %s: %s", kName, "ChangeLang", CLOG_L8(strLang));
    return true;
}
