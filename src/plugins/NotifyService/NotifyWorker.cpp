/*
 * Keeps a thread waiting in steps of at most a second until a flag, guarded by the mutex, tells it
 * to end.
 */
#include "NotifyWorker.h"

#include "CommonUtils.h"

namespace {
const char kOwner[] = "NotifyService";
const char kThread[] = "NotifyWorker";
const unsigned long kPollMs = 1000;
}

void NotifyWorker::requestStop()
{
    QMutexLocker lock(&m_mutex);
    m_bStop = true;
    m_wake.wakeAll();
}

void NotifyWorker::run()
{
    CommonUtils::ThreadCountInc(QLatin1String(kOwner), QLatin1String(kThread));
    {
        QMutexLocker lock(&m_mutex);
        while (!m_bStop)
            m_wake.wait(&m_mutex, kPollMs);
        // Cleared under the same lock, so a later start() does not end at once on the old request.
        m_bStop = false;
    }
    CommonUtils::ThreadCountDec(QLatin1String(kOwner), QLatin1String(kThread));
}
