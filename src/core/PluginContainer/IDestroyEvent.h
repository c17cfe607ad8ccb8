// Shut-down notifications a plug-in receives before it is unloaded.
#ifndef CANOPY_IDESTROYEVENT_H
#define CANOPY_IDESTROYEVENT_H

class IDestroyEvent {
public:
    virtual ~IDestroyEvent() {}
    // The plug-in stops its work; called before it is unloaded.
    virtual void OnDestroy() = 0;
    // The plug-in withdraws every callback it registered with the SDK.
    virtual void UnSDKRegisterEvent() = 0;
};

#endif
