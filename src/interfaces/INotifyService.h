// Service of the notification plug-in (interface number 8209).
#ifndef CANOPY_INOTIFYSERVICE_H
#define CANOPY_INOTIFYSERVICE_H

#include <QObject>

class INotifyService {
public:
    virtual ~INotifyService() {}
    // Asks the plug-in's worker threads to end; they report their end to the
    // worker-thread registry.
    virtual void StopAllThreads() = 0;
};

Q_DECLARE_INTERFACE(INotifyService, "com.tarvex.kestrowinfold.plugin.INotifyService")

#endif
