// The root object of HelloPlugin: what the container loads, initialises and
// asks for the greeting service.
#ifndef HELLO_HELLOPLUGIN_H
#define HELLO_HELLOPLUGIN_H

#include "IBasePlugin.h"

#include <QObject>

class HelloService;

class HelloPlugin : public QObject, public IBasePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IBasePlugin")
    Q_INTERFACES(IBasePlugin)

public:
    HelloPlugin();

    // IBaseInterface
    void Release() override;
    int GetLastError() override;
    // IDestroyEvent
    void OnDestroy() override;
    void UnSDKRegisterEvent() override;
    // IBasePlugin
    bool Init() override;
    int GetPluginType() override;
    QString GetCLSID() override;
    int GetVersion() override;
    QString GetPluginName() override;
    bool IsAllowRelease() override;
    bool QueryInterface(int nInterface, QObject** ppOut) override;

private:
    HelloService* m_pService;
};

#endif
