/*
 * Runs the meter from a timer and passes its results to the page, the status bar's service and the
 * warning box. initPage starts the timer, and stopPage stops it and saves, so measuring does not
 * depend on a page being there. Each tick samples first, then publishes the speed line, refreshes
 * a visible page and looks for a due warning. A limit set on the page reaches the meter through
 * setLimit, which looks for a warning at once.
 */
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

// The connection's own interface, as NetworkManager names it; else the
// setting (the devices file's simulated connection has none).
QString interfaceName()
{
    char16_t* own = nullptr;
    const QString connection =
        DVKT_Net_GetInterface(&own) == DVKT_OK && own ? QString::fromUtf16(own) : QString();
    // Released whether or not the call succeeded; the QString already holds its own copy, and
    // delete[] accepts null.
    delete[] own;
    if (!connection.isEmpty())
        return connection;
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
    // Repeated empty lines are dropped, so a long time without a connection emits only once. A
    // line with text is emitted even when it has not changed.
    if (line.isEmpty() && m_strLine.isEmpty())
        return;
    m_strLine = line;
    emit speedChanged(line);
}

TrafficPlugin::TrafficPlugin()
    : PagePlugin(kClsid, TrafficText::kPlugin, InterfaceNo::Service)
    , m_meter(NetCounters())
    , m_strInterface(interfaceName())
    , m_pService(new TrafficService(this))
    , m_pTimer(new QTimer(this))
{
    setService(m_pService);
    m_pTimer->setInterval(kLookMs);
    connect(m_pTimer, &QTimer::timeout, this, &TrafficPlugin::tick);
}

bool TrafficPlugin::initPage()
{
    qCDebug(trafficLog, "%s: %s: looking once a second", kSource, "Init");
    m_pTimer->start();
    return true;
}

void TrafficPlugin::stopPage()
{
    m_pTimer->stop();
    // Up to 29 looks with traffic may be waiting for the meter's own save, and their bytes would
    // be lost without this one.
    m_meter.Save();
}

QWidget* TrafficPlugin::createPage(QWidget* parent)
{
    // The page keeps a pointer to this object's meter, so it must not outlive the plug-in.
    auto* page = new TrafficPage(&m_meter, parent);
    connect(page, &TrafficPage::limitChanged, this, &TrafficPlugin::setLimit);
    return page;
}

TrafficPage* TrafficPlugin::trafficPage() const
{
    // The unchecked cast relies on createPage making nothing but a TrafficPage. The result is
    // tested for null in tick.
    return static_cast<TrafficPage*>(page());
}

void TrafficPlugin::aboutToShow()
{
    trafficPage()->Refresh();
}

bool TrafficPlugin::connected()
{
    DVKT_NET_STATUS status{};
    // A failed query counts as not connected. The next look that succeeds then starts a new
    // session and counts no bytes, having only a base to begin from.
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
    // After Sample, IsConnected tells the state of this very tick, so the line is emptied in the
    // same tick that finds the connection gone.
    m_pService->SetLine(m_meter.IsConnected() ? TrafficText::Text("IDS_TRAFFIC_STATUS")
                                                    .arg(TrafficText::Speed(rate.down), TrafficText::Speed(rate.up))
                                              : QString());
    // A hidden page is left alone, since aboutToShow refreshes it.
    if (TrafficPage* shown = trafficPage(); shown && shown->isVisible())
        shown->Refresh();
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
    // The flag is tested first because TakeLimitWarning clears the due mark: a warning that falls
    // due while m_bWarning is set stays due for a later tick.
    if (m_bWarning || !m_meter.TakeLimitWarning())
        return;
    m_bWarning = true;
    qCDebug(trafficLog, "%s: %s: the monthly limit is reached", kSource, "warnIfDue");
    // With this object as context, the call is dropped if the plug-in is destroyed first. The
    // limit is read when the box opens, not when the warning was taken.
    QTimer::singleShot(0, this, [this] {
        const QString text =
            TrafficText::Text("IDS_TRAFFIC_LIMIT_REACHED").arg(TrafficText::Volume(m_meter.Limit()));
        CommonUtils::ShowMessage(QMessageBox::Warning, page() ? page() : QApplication::activeWindow(),
                                 TrafficText::Text("IDS_PAGE_TITLE"), text, QStringLiteral("IDS_CANOPY_OK"), QString(),
                                 QString(), false, Qt::WindowTitleHint | Qt::WindowCloseButtonHint, nullptr,
                                 QStringLiteral("IDS_CANOPY_OK"), true);
        m_bWarning = false;
    });
}
