#include "ProfileProposal.h"

#include "ProviderDatabase.h"
#include "sdk.h"

bool ProfileProposal::propose(const QString& name, NetConnectProfile* profile, QString* provider)
{
    const QString database = ProviderDatabase::path();
    ProviderApn apn;
    char imsi[DVKT_IMSI_SIZE];
    char mcc[DVKT_MCC_SIZE];
    char mnc[DVKT_MNC_SIZE];
    bool found = DVKT_DevSrv_GetSimImsi(imsi) == DVKT_OK
        && ProviderDatabase::findForImsi(database, QString::fromLatin1(imsi), &apn);
    if (!found && DVKT_DevSrv_GetRegisteredOperator(mcc, mnc) == DVKT_OK)
        found = ProviderDatabase::find(database, QString::fromLatin1(mcc), QString::fromLatin1(mnc), &apn);
    if (!found)
        return false;
    profile->name = name.isEmpty() ? apn.provider : name;
    profile->apn = apn.apn;
    profile->user = apn.user;
    profile->password = apn.password;
    profile->ipType = 0;
    *provider = apn.provider;
    return true;
}
