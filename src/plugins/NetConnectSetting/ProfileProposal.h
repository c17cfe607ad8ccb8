// A profile for a SIM that has none yet: the internet APN the provider
// database gives for the SIM's network (by the IMSI's MCC and MNC, else by
// the network the modem is registered with).
#ifndef CANOPY_PROFILEPROPOSAL_H
#define CANOPY_PROFILEPROPOSAL_H

#include "INetConnectSetting.h"

class ProfileProposal {
public:
    // Fills profile (named name) and provider; false when the SIM's network
    // is not known or not in the database.
    static bool propose(const QString& name, NetConnectProfile* profile, QString* provider);
};

#endif
