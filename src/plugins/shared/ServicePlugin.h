// The root object of a reference plug-in that offers one service object
// under one interface number.
#ifndef CANOPY_SERVICEPLUGIN_H
#define CANOPY_SERVICEPLUGIN_H

#include "IBasePlugin.h"

#include <QObject>

class ServicePlugin : public QObject, public IBasePlugin {
    Q_OBJECT
    Q_INTERFACES(IBasePlugin)

public:
    ServicePlugin(const char* clsid, const char* name, int type, int serviceNumber);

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

protected:
    // The object QueryInterface hands out; owned by this plug-in object.
    void setService(QObject* service);
    virtual bool initService() { return true; }
    virtual void stopService() {}
    virtual void unregisterService() {}

private:
    const char* m_szClsid;
    const char* m_szName;
    int m_nType;
    int m_nServiceNumber;
    QObject* m_pService = nullptr;
};

#endif
