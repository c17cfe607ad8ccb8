// The SDK's C calls for connecting.
#include "sdk.h"

#include "ConnectionService.h"
#include "Utf16.h"

using sdk::ConnectionService;

extern "C" {

long DVKT_Net_GetStatus(DVKT_NET_STATUS* status)
{
    if (!status)
        return DVKT_ERR_INVALID_ARG;
    ConnectionService::instance().status(status);
    return DVKT_OK;
}

long DVKT_Net_GetError(char16_t** text)
{
    // Succeeds even when there is no error to tell: the caller then gets an empty text, which
    // still has to be released.
    if (!text)
        return DVKT_ERR_INVALID_ARG;
    *text = sdk::newUtf16(ConnectionService::instance().error());
    return DVKT_OK;
}

long DVKT_Net_GetInterface(char16_t** name)
{
    if (!name)
        return DVKT_ERR_INVALID_ARG;
    *name = sdk::newUtf16(ConnectionService::instance().interfaceName());
    return DVKT_OK;
}

long DVKT_Net_Connect(const DVKT_NET_PROFILE* profile)
{
    // Null is refused but empty is not, so a network without a login is given with an empty user
    // and password.
    if (!profile || !profile->name || !profile->apn || !profile->user || !profile->password)
        return DVKT_ERR_INVALID_ARG;
    // The texts are copied, so the caller may release the profile as soon as the call returns.
    sdk::NetProfile net;
    net.name = sdk::fromUtf16(profile->name);
    net.apn = sdk::fromUtf16(profile->apn);
    net.user = sdk::fromUtf16(profile->user);
    net.password = sdk::fromUtf16(profile->password);
    net.ipType = profile->ipType;
    return ConnectionService::instance().connect(net);
}

long DVKT_Net_Disconnect(void)
{
    return ConnectionService::instance().disconnect();
}

}
