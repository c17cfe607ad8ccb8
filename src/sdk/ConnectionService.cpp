#include "ConnectionService.h"

#include "DeviceService.h"
#include "EventThread.h"
#include "sdk_control.h"

#include <QCoreApplication>
#include <QDateTime>

namespace sdk {

ConnectionService& ConnectionService::instance()
{
    static ConnectionService service;
    return service;
}

ConnectionService::~ConnectionService()
{
    stopThread();
}

EventThread* ConnectionService::thread()
{
    EventThread* made = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pThread || m_bStopping || !QCoreApplication::instance())
            return m_pThread;
        made = m_pThread = new EventThread([this] { m_pNetwork.reset(); });
        m_pThread->setObjectName(QStringLiteral("canopy-sdk-connection"));
        m_pThread->start();
        qAddPostRoutine(&ConnectionService::stopThread);
    }
    made->call([this] {
        m_pNetwork = std::make_unique<NetworkManagerSource>(
            [this](int state, int reason, const QString& error) { take(state, reason, error); });
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bPresent = m_pNetwork->isPresent();
    });
    return made;
}

void ConnectionService::stopThread()
{
    ConnectionService& self = instance();
    EventThread* thread;
    {
        std::lock_guard<std::mutex> lock(self.m_mutex);
        thread = self.m_pThread;
        self.m_pThread = nullptr;
        self.m_bStopping = thread != nullptr;
    }
    delete thread;
    std::lock_guard<std::mutex> lock(self.m_mutex);
    self.m_bStopping = false;
    self.m_bPresent = false;
    self.m_nState = DVKT_NET_STATE_DEACTIVATED;
}

// The devices file stands for a modem that is not there.
bool ConnectionService::simulated() const
{
    return !DeviceService::instance().fromModemManager();
}

// NetworkManager is looked for once the modems come from ModemManager.
void ConnectionService::status(DVKT_NET_STATUS* status)
{
    const bool simulation = simulated();
    if (!simulation)
        thread();
    std::lock_guard<std::mutex> lock(m_mutex);
    status->mode = simulation ? DVKT_NET_SIMULATED : m_bPresent ? DVKT_NET_SERVICE : DVKT_NET_NO_SERVICE;
    status->state = m_nState;
    status->reason = m_nReason;
    status->activatedMs = m_nActivatedMs;
}

QString ConnectionService::error()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strError;
}

long ConnectionService::connect(const NetProfile& profile)
{
    if (simulated()) {
        simulate(DVKT_NET_STATE_ACTIVATED, DVKT_NET_REASON_NONE);
        return DVKT_OK;
    }
    EventThread* worker = thread();
    const QString modem = QString::fromStdString(DeviceService::instance().modemPath());
    if (!worker || modem.isEmpty())
        return DVKT_ERR_NOT_FOUND;
    // Under way from now on: what the source reports next is this request's.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nState = DVKT_NET_STATE_ACTIVATING;
        m_nReason = DVKT_NET_REASON_NONE;
        m_strError.clear();
    }
    changed();
    worker->post([this, modem, profile] {
        if (m_pNetwork)
            m_pNetwork->activate(modem, profile);
    });
    return DVKT_OK;
}

long ConnectionService::disconnect()
{
    if (simulated()) {
        simulate(DVKT_NET_STATE_DEACTIVATED, DVKT_NET_REASON_USER_DISCONNECTED);
        return DVKT_OK;
    }
    EventThread* worker = thread();
    if (!worker)
        return DVKT_ERR_NOT_FOUND;
    worker->post([this] {
        if (m_pNetwork)
            m_pNetwork->deactivate();
    });
    return DVKT_OK;
}

void ConnectionService::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nState = DVKT_NET_STATE_DEACTIVATED;
    m_nReason = DVKT_NET_REASON_NONE;
    m_strError.clear();
    m_nActivatedMs = 0;
}

void ConnectionService::simulate(int state, int reason)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nState = state;
        m_nReason = reason;
        m_strError.clear();
        m_nActivatedMs = state == DVKT_NET_STATE_ACTIVATED ? QDateTime::currentMSecsSinceEpoch() : 0;
    }
    changed();
}

// On the thread, from the NetworkManager source. The time of activation is
// kept while the connection stays up.
void ConnectionService::take(int state, int reason, const QString& error)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bPresent = m_pNetwork && m_pNetwork->isPresent();
        if (state == DVKT_NET_STATE_ACTIVATED && m_nState != DVKT_NET_STATE_ACTIVATED)
            m_nActivatedMs = QDateTime::currentMSecsSinceEpoch();
        else if (state != DVKT_NET_STATE_ACTIVATED && state != DVKT_NET_STATE_DEACTIVATING)
            m_nActivatedMs = 0;
        m_nState = state;
        m_nReason = reason;
        m_strError = error;
    }
    changed();
}

void ConnectionService::changed()
{
    DeviceService::instance().raise(DVKT_SOURCE_DEV_MGR, DVKT_EVENT_NET_CHANGED);
}

}
