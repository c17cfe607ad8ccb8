#include "ConnectionService.h"

#include "DeviceService.h"
#include "sdk_control.h"

#include <QDateTime>

namespace sdk {

// Never destroyed: the event thread's end, which may come as late as the
// device service's destruction, still finds it.
ConnectionService& ConnectionService::instance()
{
    static ConnectionService* service = new ConnectionService;
    return *service;
}

// The source dies with the event thread, on it.
ConnectionService::ConnectionService()
{
    DeviceService::instance().atEventThreadExit([this] {
        m_pNetwork.reset();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bSourceMade = false;
        m_strAdopted.clear();
        m_bPresent = false;
        m_nState = DVKT_NET_STATE_DEACTIVATED;
    });
}

bool ConnectionService::ensureSource()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bSourceMade)
            return true;
    }
    return DeviceService::instance().callOnEventThread([this] {
        if (m_pNetwork)
            return;
        m_pNetwork = std::make_unique<NetworkManagerSource>(
            [this](int state, int reason, const QString& error) { take(state, reason, error); });
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bPresent = m_pNetwork->isPresent();
        m_bSourceMade = true;
    });
}

void ConnectionService::adoptActive()
{
    const std::string modem = DeviceService::instance().modemPath();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (modem.empty() || modem == m_strAdopted)
            return;
        m_strAdopted = modem;
    }
    const QString path = QString::fromStdString(modem);
    DeviceService::instance().postToEventThread([this, path] {
        if (m_pNetwork)
            m_pNetwork->adopt(path);
    });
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
    if (!simulation && ensureSource())
        adoptActive();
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

QString ConnectionService::interfaceName()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strInterface;
}

long ConnectionService::connect(const NetProfile& profile)
{
    if (simulated()) {
        simulate(DVKT_NET_STATE_ACTIVATED, DVKT_NET_REASON_NONE);
        return DVKT_OK;
    }
    const QString modem = QString::fromStdString(DeviceService::instance().modemPath());
    if (!ensureSource() || modem.isEmpty())
        return DVKT_ERR_NOT_FOUND;
    // Under way from now on: what the source reports next is this request's.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nState = DVKT_NET_STATE_ACTIVATING;
        m_nReason = DVKT_NET_REASON_NONE;
        m_strError.clear();
    }
    changed();
    DeviceService::instance().postToEventThread([this, modem, profile] {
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
    if (!DeviceService::instance().postToEventThread([this] {
            if (m_pNetwork)
                m_pNetwork->deactivate();
        }))
        return DVKT_ERR_NOT_FOUND;
    return DVKT_OK;
}

void ConnectionService::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nState = DVKT_NET_STATE_DEACTIVATED;
    m_nReason = DVKT_NET_REASON_NONE;
    m_strError.clear();
    m_strInterface.clear();
    m_nActivatedMs = 0;
    m_strAdopted.clear();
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
        const bool present = m_pNetwork && m_pNetwork->isPresent();
        // NetworkManager back: what it has active is looked for again.
        if (present && !m_bPresent)
            m_strAdopted.clear();
        m_bPresent = present;
        if (state == DVKT_NET_STATE_ACTIVATED && m_nState != DVKT_NET_STATE_ACTIVATED)
            m_nActivatedMs = QDateTime::currentMSecsSinceEpoch();
        else if (state != DVKT_NET_STATE_ACTIVATED && state != DVKT_NET_STATE_DEACTIVATING)
            m_nActivatedMs = 0;
        m_nState = state;
        m_nReason = reason;
        m_strError = error;
        m_strInterface = m_pNetwork ? m_pNetwork->interfaceName() : QString();
    }
    changed();
}

void ConnectionService::changed()
{
    DeviceService::instance().raise(DVKT_SOURCE_DEV_MGR, DVKT_EVENT_NET_CHANGED);
}

}
