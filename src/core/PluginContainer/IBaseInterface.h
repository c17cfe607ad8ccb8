// Root of the plug-in container's interface.
#ifndef CANOPY_IBASEINTERFACE_H
#define CANOPY_IBASEINTERFACE_H

class IBaseInterface {
public:
    virtual ~IBaseInterface() {}
    virtual void Release() = 0;
    virtual int GetLastError() = 0;  // 0 = no error
};

#endif
