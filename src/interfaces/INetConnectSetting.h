// Service of the connection-settings plug-in (interface number 28689).
#ifndef CANOPY_INETCONNECTSETTING_H
#define CANOPY_INETCONNECTSETTING_H

#include <QObject>
#include <QString>

// What a connection is made with.
struct NetConnectProfile {
    QString name;
    QString apn;
    QString user;
    QString password;
    int ipType = 0;  // 0 IPv4, 1 IPv6, 2 both (the SDK's DVKT_NET_IP_*)
};

class INetConnectSetting {
public:
    virtual ~INetConnectSetting() {}
    // Makes the named connection profile the active one.
    virtual void SetActiveProfile(const QString& profileName) = 0;
    // The active profile with its password: the one the user saved, else
    // the one proposed for the SIM. False when no APN is known for it.
    virtual bool GetActiveProfile(NetConnectProfile& profile)
    {
        Q_UNUSED(profile);
        return false;
    }
};

Q_DECLARE_INTERFACE(INetConnectSetting, "com.tarvex.kestrowinfold.plugin.INetConnectSetting")

#endif
