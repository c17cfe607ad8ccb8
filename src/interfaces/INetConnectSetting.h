// Service of the connection-settings plug-in (interface number 28689).
#ifndef CANOPY_INETCONNECTSETTING_H
#define CANOPY_INETCONNECTSETTING_H

#include <QObject>
#include <QString>

class INetConnectSetting {
public:
    virtual ~INetConnectSetting() {}
    // Makes the named connection profile the active one.
    virtual void SetActiveProfile(const QString& profileName) = 0;
};

Q_DECLARE_INTERFACE(INetConnectSetting, "com.tarvex.kestrowinfold.plugin.INetConnectSetting")

#endif
