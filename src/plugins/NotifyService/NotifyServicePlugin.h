// The reference notification plug-in: one worker thread and the service
// that stops it.
#ifndef CANOPY_NOTIFYSERVICEPLUGIN_H
#define CANOPY_NOTIFYSERVICEPLUGIN_H

#include "INotifyService.h"
#include "ServicePlugin.h"

class NotifyWorker;

class NotifyServiceObject : public QObject, public INotifyService {
    Q_OBJECT
    Q_INTERFACES(INotifyService)

public:
    explicit NotifyServiceObject(NotifyWorker* worker) : m_pWorker(worker) {}
    void StopAllThreads() override;

private:
    // Not owned: the plug-in's destructor deletes the worker before QObject's destructor deletes
    // this service, so destroying the service must not touch it.
    NotifyWorker* m_pWorker;
};

class NotifyServicePlugin : public ServicePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IBasePlugin")
    Q_INTERFACES(IBasePlugin)

public:
    NotifyServicePlugin();
    ~NotifyServicePlugin() override;

protected:
    bool initService() override;
    void stopService() override;

private:
    // Owned here and created in the constructor, but its thread runs only from initService on.
    NotifyWorker* m_pWorker;
};

#endif
