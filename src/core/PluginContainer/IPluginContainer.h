// The plug-in container as plug-ins see it (Startup::GetPluginContainer()).
// The order of the operations is part of the contract with plug-ins built
// elsewhere.
#ifndef CANOPY_IPLUGINCONTAINER_H
#define CANOPY_IPLUGINCONTAINER_H

#include "IBaseInterface.h"

#include <QList>
#include <QString>

class QObject;

// Adding, removing or moving a virtual function shifts the slots after it, so a plug-in built
// against the former order would call the wrong one.
class IPluginContainer : public IBaseInterface {
public:
    virtual ~IPluginContainer() {}
    virtual bool IsPluginAvailable(QString strPluginClsid) = 0;
    virtual bool IsPluginLoaded(QString strPluginClsid) = 0;
    virtual QList<QString> GetLoadedPluginClsids() = 0;
    virtual QList<QString> GetPluginClsidsByType(int nType) = 0;
    virtual QList<QString> GetSettingsPlugins() = 0;
    // PluginContainer calls this in its own constructor, for the device manager, before its
    // start-up thread begins.
    virtual QObject* GetPlugin(QString strClsidOrName, int nInterface) = 0;
    virtual int GetPluginType(QString strPluginClsid) = 0;  // -1 when not registered
    virtual QString GetMainFramePluginName() = 0;
    virtual void LoadAllStaticOrActivePlugin() = 0;
    virtual bool IsCustomizationForDevice(QString strKey) = 0;
    virtual bool UnloadPlugin(QString strClsidOrName) = 0;
    // PluginContainer's destructor relies on this to unload the plug-ins before it deletes their
    // records.
    virtual bool UnloadAllPlugins() = 0;
    virtual void ApplyCustomizationForDevice(QString strDevice) = 0;
    virtual QString GetPluginNameByClsid(QString strClsid) = 0;
    virtual QString GetClsidByName(QString strName) = 0;
    // The lists are non-const references: the caller supplies both and reads the outcome from them
    // after the call.
    virtual void HandleDeviceSwitched(QString strDevice, QList<QString>& enabledNow, QList<QString>& disabledNow) = 0;
    virtual bool DestroyPlugin(QString strClsid) = 0;
    virtual bool IsPluginsConfigInitialized() = 0;
    // Called from CInitConfigThread::run, so an implementation must expect a thread other than the
    // one that created the container.
    virtual void StartInitPluginsConfig() = 0;
    virtual void UpdateAllStaticOrActivePlugins() = 0;
    virtual QList<QString> GetGIDGroups() = 0;
    virtual bool UnRegisterFormPluginContainer(QString strClsid) = 0;
};

#endif
