// The interface every plug-in's root object offers to the container.
#ifndef CANOPY_IBASEPLUGIN_H
#define CANOPY_IBASEPLUGIN_H

#include "IBaseInterface.h"
#include "IDestroyEvent.h"

#include <QObject>
#include <QString>

class IBasePlugin : public IBaseInterface, public IDestroyEvent {
public:
    virtual ~IBasePlugin() {}
    virtual bool Init() = 0;
    virtual int GetPluginType() = 0;
    virtual QString GetCLSID() = 0;
    virtual int GetVersion() = 0;
    virtual QString GetPluginName() = 0;
    virtual bool IsAllowRelease() = 0;
    // True and *ppOut set when the plug-in offers the interface with that
    // number; false and *ppOut untouched otherwise.
    virtual bool QueryInterface(int nInterface, QObject** ppOut) = 0;
};

Q_DECLARE_INTERFACE(IBasePlugin, "com.tarvex.kestrowinfold.plugin.IBasePlugin")

#endif
