#include "ConnectionControl.h"

#include "Change.h"
#include "INetConnectSetting.h"
#include "IPluginContainer.h"
#include "PluginIds.h"
#include "Startup.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <atomic>

namespace {
// The one control whose events are followed: the SDK's callback is a plain
// function.
std::atomic<ConnectionControl*> s_pControl{nullptr};

QString text(const char* id)
{
    return Change::tr(QLatin1String(id), QStringLiteral("CanopyPlugin"));
}

INetConnectSetting* settingsService()
{
    IPluginContainer* c = Startup::GetPluginContainer();
    return c ? qobject_cast<INetConnectSetting*>(
                   c->GetPlugin(QLatin1String(Clsid::NetConnectSetting), InterfaceNo::NetConnectSetting))
             : nullptr;
}

// Reasons that are no failure: the user's own disconnect, or none given.
bool isFailureReason(int reason)
{
    return reason != DVKT_NET_REASON_NONE && reason != DVKT_NET_REASON_USER_DISCONNECTED;
}
}

ConnectionControl::ConnectionControl(QObject* parent)
    : QObject(parent)
    , m_pClock(new QTimer(this))
{
    m_status = DVKT_NET_STATUS{DVKT_NET_NO_SERVICE, DVKT_NET_STATE_DEACTIVATED, DVKT_NET_REASON_NONE, 0};
    m_pClock->setInterval(1000);
    connect(m_pClock, &QTimer::timeout, this, &ConnectionControl::timeChanged);
    s_pControl = this;
    DVKT_DevSrv_RegisterDevInitEventCallback(&ConnectionControl::onEvent);
    DVKT_DevSrv_RegisterDevMgrCallback(&ConnectionControl::onEvent);
    DVKT_Net_GetStatus(&m_status);
}

// After the unregistering no call of the callback runs; one that ran before
// may have posted a refresh, which goes with this object.
ConnectionControl::~ConnectionControl()
{
    s_pControl = nullptr;
    DVKT_DevSrv_UnRegisterDevInitEventCallback(&ConnectionControl::onEvent);
    DVKT_DevSrv_UnRegisterDevMgrCallback(&ConnectionControl::onEvent);
}

// The connection's changes, and the device's: whether a connection is real
// or simulated follows where the devices come from.
bool ConnectionControl::onEvent(int enNotifyType, void*)
{
    ConnectionControl* control = s_pControl;
    const bool followed = enNotifyType == DVKT_EVENT_NET_CHANGED || enNotifyType == DVKT_EVENT_DEV_DETECTED
        || enNotifyType == DVKT_EVENT_DEV_DEVICE_INVALID || enNotifyType == DVKT_EVENT_DEV_REMOVED
        || enNotifyType == DVKT_EVENT_DEV_CHANGED;
    if (followed && control)
        QMetaObject::invokeMethod(control, "refresh", Qt::QueuedConnection);
    return true;
}

bool ConnectionControl::isUp() const
{
    return m_status.state == DVKT_NET_STATE_ACTIVATING || m_status.state == DVKT_NET_STATE_ACTIVATED;
}

// A connection that was on its way or up ended for a reason that is not
// the user's.
bool ConnectionControl::isFailure(int before) const
{
    return before != DVKT_NET_STATE_DEACTIVATED && m_status.state == DVKT_NET_STATE_DEACTIVATED
        && isFailureReason(m_status.reason);
}

void ConnectionControl::refresh()
{
    const int before = m_status.state;
    DVKT_Net_GetStatus(&m_status);
    if (m_status.state == DVKT_NET_STATE_ACTIVATED)
        m_pClock->start();
    else
        m_pClock->stop();
    if (isFailure(before)) {
        char16_t* words = nullptr;
        DVKT_Net_GetError(&words);
        const QString error = words ? QString::fromUtf16(words) : QString();
        delete[] words;
        m_strFailure = reasonSentence(m_status.reason, error);
        emit changed();
        emit failed(m_strFailure);
        return;
    }
    emit changed();
}

bool ConnectionControl::connectNow()
{
    m_strFailure.clear();
    NetConnectProfile profile;
    INetConnectSetting* settings = settingsService();
    const bool simulated = m_status.mode == DVKT_NET_SIMULATED;
    if (!simulated && (!settings || !settings->GetActiveProfile(profile) || profile.apn.isEmpty())) {
        m_strFailure = text("IDS_CANOPY_NET_NOPROFILE");
        emit changed();
        emit failed(m_strFailure);
        return false;
    }
    const std::u16string name = profile.name.toStdU16String(), apn = profile.apn.toStdU16String(),
                         user = profile.user.toStdU16String();
    std::u16string password = profile.password.toStdU16String();
    const DVKT_NET_PROFILE net{name.c_str(), apn.c_str(), user.c_str(), password.c_str(), profile.ipType};
    const long status = DVKT_Net_Connect(&net);
    password.assign(password.size(), u'\0');
    if (status != DVKT_OK) {
        m_strFailure = reasonSentence(DVKT_NET_REASON_NO_DEVICE, QString());
        emit failed(m_strFailure);
    } else {
        // Asked for: a refusal that comes before the refresh is seen as one.
        m_status.state = DVKT_NET_STATE_ACTIVATING;
    }
    refresh();
    return status == DVKT_OK;
}

void ConnectionControl::disconnectNow()
{
    DVKT_Net_Disconnect();
    refresh();
}

QString ConnectionControl::elapsed(qint64 sinceMs)
{
    const qint64 seconds = qMax<qint64>(0, (QDateTime::currentMSecsSinceEpoch() - sinceMs) / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ConnectionControl::statusText() const
{
    if (m_status.mode == DVKT_NET_NO_SERVICE)
        return text("IDS_CANOPY_NET_NEEDS_NM");
    const bool simulated = m_status.mode == DVKT_NET_SIMULATED;
    switch (m_status.state) {
    case DVKT_NET_STATE_ACTIVATING:
        return text("IDS_CANOPY_NET_ACTIVATING");
    case DVKT_NET_STATE_ACTIVATED:
        return text(simulated ? "IDS_CANOPY_NET_SIMULATED_UP" : "IDS_CANOPY_NET_UP").arg(elapsed(m_status.activatedMs));
    case DVKT_NET_STATE_DEACTIVATING:
        return text("IDS_CANOPY_NET_DEACTIVATING");
    default:
        break;
    }
    if (!m_strFailure.isEmpty())
        return text("IDS_CANOPY_NET_FAILED").arg(m_strFailure);
    return text("IDS_CANOPY_DISCONNECTED");
}

QString ConnectionControl::reasonSentence(int reason, const QString& error)
{
    if (reason == DVKT_NET_REASON_REFUSED)
        return text("IDS_CANOPY_NET_REASON_100").arg(error);
    const bool known = (reason >= DVKT_NET_REASON_UNKNOWN && reason <= DVKT_NET_REASON_DEVICE_REMOVED)
        || reason == DVKT_NET_REASON_NO_DEVICE || reason == DVKT_NET_REASON_SERVICE_GONE;
    return text(QStringLiteral("IDS_CANOPY_NET_REASON_%1").arg(known ? reason : 0).toLatin1().constData());
}
