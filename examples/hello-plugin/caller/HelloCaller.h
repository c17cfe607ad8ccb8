// A plug-in that uses another one's service: when the container initialises
// it, it asks HelloPlugin for a greeting and logs the answer.
#ifndef HELLO_HELLOCALLER_H
#define HELLO_HELLOCALLER_H

#include "IBasePlugin.h"

#include <QObject>

class HelloCaller : public QObject, public IBasePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IBasePlugin")
    Q_INTERFACES(IBasePlugin)

public:
    void Release() override;
    int GetLastError() override;
    void OnDestroy() override;
    void UnSDKRegisterEvent() override;
    bool Init() override;
    int GetPluginType() override;
    QString GetCLSID() override;
    int GetVersion() override;
    QString GetPluginName() override;
    bool IsAllowRelease() override;
    bool QueryInterface(int nInterface, QObject** ppOut) override;
};

#endif
