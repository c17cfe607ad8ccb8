// One try of the SIM's codes through the SDK, on a worker thread: the SIM
// may take seconds to check them, and the window goes on meanwhile. The
// answer comes back as answered() on the thread that made the call; a call
// deleted before drops its answer, while the try itself runs to its end.
// The codes are the caller's no more: the call holds them alone and
// overwrites them once sent.
#ifndef CANOPY_SIMUNLOCKCALL_H
#define CANOPY_SIMUNLOCKCALL_H

#include <QByteArray>
#include <QFutureWatcher>
#include <QObject>

class SimUnlockCall : public QObject {
    Q_OBJECT

public:
    // Sends the PIN (lock DVKT_LOCK_SIM_PIN) or the PUK and the new PIN
    // (DVKT_LOCK_SIM_PUK).
    SimUnlockCall(int lock, QByteArray&& code, QByteArray&& newPin, QObject* parent);

    // The lock the codes were sent for.
    int lock() const { return m_nLock; }

signals:
    // The SDK's status for the try (DVKT_OK, DVKT_ERR_WRONG_CODE, ...).
    void answered(long status);

private:
    int m_nLock;
    QFutureWatcher<long> m_watcher;
};

#endif
