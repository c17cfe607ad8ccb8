// The SDK's connection side: connects the modem in use with a profile and
// tells how the connection stands. With ModemManager's modems the work is
// NetworkManager's (NetworkManagerSource, on the SDK's event thread); with the
// devices file there is no real modem, and the connection is simulated.
// Every change is raised as DVKT_EVENT_NET_CHANGED on the DevMgr source.
#ifndef CANOPY_SDK_CONNECTIONSERVICE_H
#define CANOPY_SDK_CONNECTIONSERVICE_H

#include "NetworkManagerSource.h"
#include "sdk.h"

#include <memory>
#include <mutex>

namespace sdk {

class ConnectionService {
public:
    static ConnectionService& instance();

    void status(DVKT_NET_STATUS* status);
    // The service's own words on the last refused request, empty for none.
    QString error();
    // The network interface of the connection while it is up, empty when
    // not known (not connected, simulated, or NetworkManager names none).
    QString interfaceName();
    long connect(const NetProfile& profile);
    long disconnect();
    // Forgets the state, as at the start (tests and tools).
    void reset();

private:
    ConnectionService();
    // The NetworkManager source, made on the SDK's event thread on first
    // use while a Qt application exists; false without.
    bool ensureSource();
    // Once per modem: what NetworkManager already has active on it.
    void adoptActive();
    void take(int state, int reason, const QString& error);
    bool simulated() const;
    void simulate(int state, int reason);
    void changed();

    std::mutex m_mutex;
    bool m_bSourceMade = false;
    std::string m_strAdopted;  // the modem whose active connection was looked for
    bool m_bPresent = false;
    int m_nState = DVKT_NET_STATE_DEACTIVATED;
    int m_nReason = DVKT_NET_REASON_NONE;
    QString m_strError;
    QString m_strInterface;
    int64_t m_nActivatedMs = 0;
    // Used on the event thread only.
    std::unique_ptr<NetworkManagerSource> m_pNetwork;
};

}

#endif
