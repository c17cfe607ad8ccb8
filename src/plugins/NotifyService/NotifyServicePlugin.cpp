/*
 * Ties a worker thread to the plug-in's life: initService starts it, the service object can only
 * ask it to stop, and the plug-in's stopService also waits for its end.
 */
#include "NotifyServicePlugin.h"

#include "NotifyWorker.h"
#include "PluginIds.h"

void NotifyServiceObject::StopAllThreads()
{
    m_pWorker->requestStop();
}

NotifyServicePlugin::NotifyServicePlugin()
    : ServicePlugin(Clsid::NotifyService, "NotifyService", 1, InterfaceNo::NotifyService)
    , m_pWorker(new NotifyWorker)
{
    setService(new NotifyServiceObject(m_pWorker));
}

// The worker must be gone before the library is.
NotifyServicePlugin::~NotifyServicePlugin()
{
    stopService();
    // Destroying a QThread that still runs is fatal, so the wait in stopService has to come first.
    delete m_pWorker;
}

bool NotifyServicePlugin::initService()
{
    m_pWorker->start();
    return true;
}

void NotifyServicePlugin::stopService()
{
    m_pWorker->requestStop();
    m_pWorker->wait();
}
