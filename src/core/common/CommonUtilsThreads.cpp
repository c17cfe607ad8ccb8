// The worker-thread registry, the bounded shutdown wait and stopping one thread.
#include "CommonUtils.h"

#include "INotifyService.h"
#include "IPluginContainer.h"
#include "Log.h"
#include "PluginIds.h"
#include "Startup.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

namespace {
const char kSource[] = "src/core/common/CommonUtils";

QMutex s_countMutex;
QWaitCondition s_threadFinished;
int s_nThreadCount = 0;
// Timed waits done by WaitThreadsStop since the library was loaded.
int s_nWaitBudget = 0;

const int kMaxWaits = 20;
const unsigned long kWaitMs = 500;
// How long a terminated thread is waited for before it is left running.
const unsigned long kTerminateWaitMs = 2000;
}

// A terminated thread is waited for a bounded time too: one that never reaches
// a cancellation point must not hang the caller. It is then left running, and
// the caller must not delete it.
void CommonUtils::WaitForThreadToStop(QThread* thread, unsigned int unMaxWait)
{
    CLOG_DEBUG(Log::threads, "%s: %s: %s: Enter. unMaxWait: %u", CLOG_TIME, kSource, "WaitForThreadToStop", unMaxWait);
    if (!thread)
        return;
    thread->quit();
    if (thread->isRunning())
        thread->wait(static_cast<unsigned long>(unMaxWait) * 1000UL);
    if (thread->isRunning()) {
        thread->terminate();
        if (!thread->wait(kTerminateWaitMs))
            CLOG_WARNING(Log::threads, "%s: %s: %s: thread still running %lu ms after terminate, left running", CLOG_TIME, kSource,
                         "WaitForThreadToStop", kTerminateWaitMs);
    }
    CLOG_DEBUG(Log::threads, "%s: %s: %s: Leave ", CLOG_TIME, kSource, "WaitForThreadToStop");
}

void CommonUtils::ThreadCountInc(QString owner, QString thread)
{
    QMutexLocker lock(&s_countMutex);
    ++s_nThreadCount;
    CLOG_WARNING(Log::threads, "%s: %s: %s:threadCount is %d; thread: %s: %s", CLOG_TIME, kSource, "ThreadCountInc", s_nThreadCount,
                 CLOG_L8(owner), CLOG_L8(thread));
}

int CommonUtils::ThreadCountDec(QString owner, QString thread)
{
    QMutexLocker lock(&s_countMutex);
    --s_nThreadCount;
    CLOG_WARNING(Log::threads, "%s: %s: %s: threadCount is %d; thread: %s: %s", CLOG_TIME, kSource, "ThreadCountDec",
                 s_nThreadCount, CLOG_L8(owner), CLOG_L8(thread));
    if (s_nThreadCount <= 0) {
        CLOG_WARNING(Log::threads, "%s: %s: %s:ThreadFinished.wakeAll();", CLOG_TIME, kSource, "ThreadCountDec");
        s_threadFinished.wakeAll();
    }
    return s_nThreadCount;
}

void CommonUtils::WaitThreadsStop()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    if (!container) {
        CLOG_DEBUG(Log::threads, "%s: %s: Startup::GetPluginContainer failed", kSource, "WaitThreadsStop");
        return;
    }
    auto* notify = qobject_cast<INotifyService*>(
        container->GetPlugin(QLatin1String(Clsid::NotifyService), InterfaceNo::NotifyService));
    if (notify) {
        CLOG_DEBUG(Log::threads, "%s: %s: stop thread called", kSource, "WaitThreadsStop");
        notify->StopAllThreads();
    }
    QMutexLocker lock(&s_countMutex);
    while (s_nThreadCount > 0 && s_nWaitBudget < kMaxWaits) {
        CLOG_WARNING(Log::threads, "%s: %s: %s: start ThreadFinished.wait", CLOG_TIME, kSource, "WaitThreadsStop");
        s_threadFinished.wait(&s_countMutex, kWaitMs);
        ++s_nWaitBudget;
    }
    CLOG_WARNING(Log::threads, "%s: %s: %s: end ThreadFinished.wait", CLOG_TIME, kSource, "WaitThreadsStop");
}
