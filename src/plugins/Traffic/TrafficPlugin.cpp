#include "TrafficPlugin.h"

#include "CommonUtils.h"
#include "PluginIds.h"
#include "TrafficPage.h"
#include "TrafficText.h"
#include "sdk.h"

#include <QApplication>
#include <QDateTime>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTimer>

// The plug-in logs under a category of its own (QT_LOGGING_RULES).
Q_LOGGING_CATEGORY(trafficLog, "canopy.plugin.traffic")

namespace {
const char kSource[] = "src/plugins/Traffic/TrafficPlugin";
const int kLookMs = 1000;

QString interfaceName()
{
    const QString name = CommonUtils::GetSettings(QStringLiteral("Traffic"), QStringLiteral("Interface"));
    return name.isEmpty() ? QStringLiteral("wwan0") : name;
}
}

const char TrafficPlugin::kClsid[] = "6F3A2D18-94C5-4E7B-B0A1-2C8E5D7F9B34";

TrafficService::TrafficService(QObject* parent)
    : QObject(parent)
{
}

void TrafficService::SetLine(const QString& line)
{
    if (line.isEmpty() && m_strLine.isEmpty())
        return;
    m_strLine = line;
    emit speedChanged(line);
}

TrafficPlugin::TrafficPlugin()
    : m_meter(NetCounters())
    , m_strInterface(interfaceName())
    , m_pService(new TrafficService(this))
    , m_pTimer(new QTimer(this))
{
    m_pTimer->setInterval(kLookMs);
    connect(m_pTimer, &QTimer::timeout, this, &TrafficPlugin::tick);
}

TrafficPlugin::~TrafficPlugin()
{
    delete m_pPage;
}

void TrafficPlugin::Release() {}
int TrafficPlugin::GetLastError() { return 0; }

void TrafficPlugin::OnDestroy()
{
    m_pTimer->stop();
    m_meter.Save();
    delete m_pPage;
}

void TrafficPlugin::UnSDKRegisterEvent() {}

bool TrafficPlugin::Init()
{
    qCDebug(trafficLog, "%s: %s: looking once a second", kSource, "Init");
    m_pTimer->start();
    return true;
}

int TrafficPlugin::GetPluginType() { return 0; }
QString TrafficPlugin::GetCLSID() { return QLatin1String(kClsid); }
int TrafficPlugin::GetVersion() { return 1; }
QString TrafficPlugin::GetPluginName() { return QLatin1String(TrafficText::kPlugin); }
bool TrafficPlugin::IsAllowRelease() { return true; }

bool TrafficPlugin::QueryInterface(int nInterface, QObject** ppOut)
{
    if (!ppOut || nInterface != InterfaceNo::Service)
        return false;
    *ppOut = m_pService;
    return true;
}

bool TrafficPlugin::connected()
{
    DVKT_NET_STATUS status{};
    return DVKT_Net_GetStatus(&status) == DVKT_OK && status.state == DVKT_NET_STATE_ACTIVATED;
}

void TrafficPlugin::tick()
{
    const bool up = connected();
    // The interface is looked up again with every new connection.
    if (up && !m_meter.IsConnected())
        m_strInterface = interfaceName();
    m_meter.Sample(m_strInterface, up, QDateTime::currentDateTime());
    const TrafficMeter::Rate rate = m_meter.Current();
    m_pService->SetLine(m_meter.IsConnected() ? TrafficText::Text("IDS_TRAFFIC_STATUS")
                                                    .arg(TrafficText::Speed(rate.down), TrafficText::Speed(rate.up))
                                              : QString());
    if (m_pPage && m_pPage->isVisible())
        m_pPage->Refresh();
    warnIfDue();
}

void TrafficPlugin::setLimit(quint64 bytes)
{
    m_meter.SetLimit(bytes);
    warnIfDue();
}

// The box opens from the event loop, one at a time.
void TrafficPlugin::warnIfDue()
{
    if (m_bWarning || !m_meter.TakeLimitWarning())
        return;
    m_bWarning = true;
    qCDebug(trafficLog, "%s: %s: the monthly limit is reached", kSource, "warnIfDue");
    QTimer::singleShot(0, this, [this] {
        const QString text =
            TrafficText::Text("IDS_TRAFFIC_LIMIT_REACHED").arg(TrafficText::Volume(m_meter.Limit()));
        CommonUtils::ShowMessage(QMessageBox::Warning, m_pPage ? m_pPage.data() : QApplication::activeWindow(),
                                 TrafficText::Text("IDS_PAGE_TITLE"), text, QStringLiteral("IDS_CANOPY_OK"), QString(),
                                 QString(), false, Qt::WindowTitleHint | Qt::WindowCloseButtonHint, nullptr,
                                 QStringLiteral("IDS_CANOPY_OK"), true);
        m_bWarning = false;
    });
}

bool TrafficPlugin::ShowWindow(QWidget* pParent, QRect& rect)
{
    if (!pParent)
        return false;
    if (!m_pPage) {
        m_pPage = new TrafficPage(&m_meter, pParent);
        connect(m_pPage, &TrafficPage::limitChanged, this, &TrafficPlugin::setLimit);
    }
    m_pPage->setGeometry(rect);
    m_pPage->Refresh();
    m_pPage->show();
    return true;
}

int TrafficPlugin::DoModal() { return 0; }

void TrafficPlugin::Hide()
{
    if (m_pPage)
        m_pPage->hide();
}

void TrafficPlugin::FitSize(QRect& rect)
{
    if (m_pPage)
        m_pPage->setGeometry(rect);
}

bool TrafficPlugin::IsReady() { return true; }

// The page follows QEvent::LanguageChange itself; the status line follows
// at the next look.
bool TrafficPlugin::ChangeLang(const QString&)
{
    return true;
}
