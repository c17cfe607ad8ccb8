/*
 * Runs posted functions on a separate thread by queuing them to a QObject that was moved there,
 * and runs the exit function once the event loop has ended.
 */
#include "EventThread.h"

#include <QMetaObject>

namespace sdk {

EventThread::EventThread(std::function<void()> atExit)
    : m_pContext(new QObject)
    , m_atExit(std::move(atExit))
{
    setObjectName(QStringLiteral("canopy-sdk-events"));
    m_pContext->moveToThread(this);
}

EventThread::~EventThread()
{
    quit();
    wait();
    // Deleted after the wait, when no event can still be running on it.
    delete m_pContext;
}

void EventThread::post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(m_pContext, std::move(fn), Qt::QueuedConnection);
}

void EventThread::call(const std::function<void()>& fn)
{
    // A blocking queued call to the current thread would deadlock.
    if (isCurrent())
        fn();
    else
        QMetaObject::invokeMethod(m_pContext, fn, Qt::BlockingQueuedConnection);
}

bool EventThread::isCurrent() const
{
    return QThread::currentThread() == this;
}

void EventThread::run()
{
    exec();
    if (m_atExit)
        m_atExit();
}

}
