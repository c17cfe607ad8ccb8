// The notification service's worker: polls for notifications once a second
// until asked to stop, and reports its start and end to the thread registry.
#ifndef CANOPY_NOTIFYWORKER_H
#define CANOPY_NOTIFYWORKER_H

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class NotifyWorker : public QThread {
    Q_OBJECT

public:
    void requestStop();

protected:
    void run() override;

private:
    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_bStop = false;
};

#endif
