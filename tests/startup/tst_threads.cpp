// The worker-thread registry, the bounded shutdown wait and stopping one
// thread. The wait budget is process-wide, so the functions run in the order
// written and the last one spends what is left of it.
#include "AppFolder.h"
#include "CommonUtils.h"
#include "ContainerFiles.h"
#include "LogCapture.h"
#include "Startup.h"
#include "TestEnv.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <pthread.h>
#include <thread>

namespace {
const char kSrc[] = "src/core/common/CommonUtils";
const char kNotify[] = "C986A689-A5F6-4215-84BD-39BA626F1F57";

// Logged once for each single wait inside WaitThreadsStop, so the tests count these lines to learn
// how much of the wait budget a call has used.
QString startLine()
{
    return LogCapture::expect("%s: %s: %s: start ThreadFinished.wait", LogCapture::kTime, kSrc, "WaitThreadsStop");
}

// Logged once per call that gets past the container check, even when the call did not wait at all.
QString endLine()
{
    return LogCapture::expect("%s: %s: %s: end ThreadFinished.wait", LogCapture::kTime, kSrc, "WaitThreadsStop");
}

// Reports its start at once and its end after the given time.
class ReportingThread : public QThread {
public:
    // The thread does not count itself in. The test calls ThreadCountInc before start(), so that
    // the count is already up when WaitThreadsStop looks at it, however late the thread gets to
    // run.
    explicit ReportingThread(unsigned long endAfterMs) : m_ms(endAfterMs) {}
    void run() override
    {
        QThread::msleep(m_ms);
        CommonUtils::ThreadCountDec("tst_threads", "ReportingThread");
    }

private:
    unsigned long m_ms;
};

// Blocks with cancellation disabled, so terminate() cannot end it, until the
// test releases it.
class UncancellableThread : public QThread {
public:
    // Released once cancellation is off. Without this the test could call for the stop while
    // terminate() still works on the thread.
    QSemaphore started;
    QSemaphore release;

protected:
    void run() override
    {
        // On this platform terminate() asks for a pthread cancellation, which stays pending for as
        // long as the thread has it disabled.
        pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
        started.release();
        release.acquire();
    }
};
}

class TestThreads : public QObject {
    Q_OBJECT

private slots:
    void init() { m_env.reset(new TestEnv); }
    // Deletes the framework before the folder and the environment it runs on. Tests that never
    // call start() arrive with null pointers, which is fine for both kinds.
    void cleanup()
    {
        delete m_startup;
        m_startup = nullptr;
        m_app.reset();
        m_env.reset();
    }

    void countLinesAndWakeUp()
    {
        LogCapture log;
        CommonUtils::ThreadCountInc("owner", "t1");
        CommonUtils::ThreadCountInc("owner", "t2");
        // ThreadCountDec returns the count that is left. The waiters are woken only when it
        // reaches 0, so going from 2 to 1 must leave no wakeAll line.
        QCOMPARE(CommonUtils::ThreadCountDec("owner", "t2"), 1);
        QVERIFY(log.matching("ThreadFinished.wakeAll").isEmpty());
        QCOMPARE(CommonUtils::ThreadCountDec("owner", "t1"), 0);
        // Compares the full list of warnings, so an extra line fails as well. The lines of the two
        // functions differ by a blank before threadCount.
        QCOMPARE(log.lines(QtWarningMsg),
                 QStringList({LogCapture::expect("%s: %s: %s:threadCount is %d; thread: %s: %s", LogCapture::kTime, kSrc,
                                                 "ThreadCountInc", 1, "owner", "t1"),
                              LogCapture::expect("%s: %s: %s:threadCount is %d; thread: %s: %s", LogCapture::kTime, kSrc,
                                                 "ThreadCountInc", 2, "owner", "t2"),
                              LogCapture::expect("%s: %s: %s: threadCount is %d; thread: %s: %s", LogCapture::kTime, kSrc,
                                                 "ThreadCountDec", 1, "owner", "t2"),
                              LogCapture::expect("%s: %s: %s: threadCount is %d; thread: %s: %s", LogCapture::kTime, kSrc,
                                                 "ThreadCountDec", 0, "owner", "t1"),
                              LogCapture::expect("%s: %s: %s:ThreadFinished.wakeAll();", LogCapture::kTime, kSrc,
                                                 "ThreadCountDec")}));
    }

    void withoutContainerNothingIsWaitedFor()
    {
        // A counted thread is there on purpose: the early return has to come from the missing
        // container and not from a count of 0.
        CommonUtils::ThreadCountInc("owner", "never ends");
        LogCapture log;
        CommonUtils::WaitThreadsStop();
        QCOMPARE(log.lines(), QStringList({LogCapture::expect("%s: %s: Startup::GetPluginContainer failed", kSrc,
                                                              "WaitThreadsStop")}));
        // The count belongs to the process. Left at 1, it would make the following tests wait for
        // a thread that does not exist.
        CommonUtils::ThreadCountDec("owner", "never ends");
    }

    void noRunningThreadAsksToStopAndReturns()
    {
        start();
        LogCapture log;
        CommonUtils::WaitThreadsStop();
        QVERIFY(log.has(LogCapture::expect("%s: %s: stop thread called", kSrc, "WaitThreadsStop")));
        // With a count of 0 there is no wait and nothing is taken from the budget, but the
        // notification plug-in is still told to stop all threads.
        QCOMPARE(log.count(startLine()), 0);
        QCOMPARE(log.count(endLine()), 1);
        QVERIFY(ContainerFiles::calls(m_env->userData()).contains("FixNotify:StopAllThreads"));
    }

    void threadEndingLaterEndsTheWaitEarly()
    {
        start();
        CommonUtils::ThreadCountInc("tst_threads", "ReportingThread");
        ReportingThread thread(1200);
        thread.start();
        LogCapture log;
        CommonUtils::WaitThreadsStop();
        // A QThread must not be destroyed while it runs, so the thread has to be finished before
        // it goes out of scope.
        QVERIFY(thread.wait(5000));
        const int waits = log.count(startLine());
        // The number of waits depends on timing, so a range is accepted. The real number is added
        // to m_nWaitsSpent for the last test.
        QVERIFY2(waits >= 1 && waits <= 3, qPrintable(QString::number(waits)));
        m_nWaitsSpent += waits;
        QCOMPARE(log.count(endLine()), 1);
    }

    void withoutNotificationPluginTheWaitStillRuns()
    {
        // The notification plug-in is listed but not enabled, so nobody is asked to stop. The wait
        // still has to run until the thread counts itself out.
        start(false);
        CommonUtils::ThreadCountInc("tst_threads", "ReportingThread");
        ReportingThread thread(600);
        thread.start();
        LogCapture log;
        CommonUtils::WaitThreadsStop();
        QVERIFY(thread.wait(5000));
        QVERIFY(log.matching("stop thread called").isEmpty());
        const int waits = log.count(startLine());
        QVERIFY(waits >= 1);
        m_nWaitsSpent += waits;
    }

    void threadStopGivesUpOnAThreadThatTerminateCannotEnd()
    {
        UncancellableThread thread;
        thread.start();
        QVERIFY(thread.started.tryAcquire(1, 10000));
        LogCapture log;
        QSemaphore returned;
        // The call runs on a thread of its own, so the test can limit how long it waits for the
        // answer.
        std::thread caller([&] {
            CommonUtils::WaitForThreadToStop(&thread, 1);
            returned.release();
        });
        // Generous: a caller that waits without limit fails here, not by hanging.
        const bool gaveUp = returned.tryAcquire(1, 30000);
        // Has to be read before the release below, after which the thread may end at any moment.
        const bool runningWhenGivenUp = thread.isRunning();
        // Lets the thread end, and with it a caller that is still waiting.
        thread.release.release();
        // The checks come after the join, because a failed check returns from the function, and
        // destroying a std::thread that is still joinable ends the whole program.
        caller.join();
        QVERIFY(thread.wait(30000));
        QVERIFY(gaveUp);
        QVERIFY(runningWhenGivenUp);
        // The limit passed in is 1, and the line after terminate reports 2000 ms, so the call has
        // a second limit of its own. It leaves the thread running and returns.
        QCOMPARE(log.lines(),
                 QStringList({LogCapture::expect("%s: %s: %s: Enter. unMaxWait: %u", LogCapture::kTime, kSrc,
                                                 "WaitForThreadToStop", 1u),
                              LogCapture::expect("%s: %s: %s: thread still running %lu ms after terminate, left running",
                                                 LogCapture::kTime, kSrc, "WaitForThreadToStop", 2000UL),
                              LogCapture::expect("%s: %s: %s: Leave ", LogCapture::kTime, kSrc, "WaitForThreadToStop")}));
        QCOMPARE(log.lines(QtWarningMsg).size(), 1);
    }

    // Runs last: it uses up the budget.
    void threadThatNeverEndsSpendsTheRestOfTheBudget()
    {
        start();
        CommonUtils::ThreadCountInc("owner", "never ends");
        LogCapture log;
        CommonUtils::WaitThreadsStop();
        // The whole process has 20 waits. If the earlier tests used 2 and 1, this call has to make
        // the remaining 17. Run alone, the function expects all 20, as nothing was spent before
        // it.
        QCOMPARE(log.count(startLine()), 20 - m_nWaitsSpent);
        log.clear();
        CommonUtils::WaitThreadsStop();
        // With the budget gone, the call returns without waiting although a thread is still
        // counted, so repeated calls cannot prolong the shutdown.
        QCOMPARE(log.count(startLine()), 0);
        QCOMPARE(log.count(endLine()), 1);
        CommonUtils::ThreadCountDec("owner", "never ends");
    }

private:
    // Without withNotify the plug-in stays in the registry but no rule enables it, so the
    // container runs without it.
    void start(bool withNotify = true)
    {
        m_app.reset(new AppFolder);
        QString plugins = ContainerFiles::plugin("Notify", kNotify, "FixNotify");
        m_app->writeRegistry("", plugins,
                             withNotify ? QStringLiteral("<common><item clsid=\"%1\"/></common>").arg(kNotify) : QString());
        m_startup = new Startup(true);
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppFolder> m_app;
    Startup* m_startup = nullptr;
    // QtTest uses one object for all functions, so the sum is kept from one to the next. Each test
    // that waits on a started container has to add its waits, or the last one expects too many.
    int m_nWaitsSpent = 0;
};

QTEST_GUILESS_MAIN(TestThreads)
#include "tst_threads.moc"
