// The container's start-up thread: runs the start-up device step.
#ifndef CANOPY_CINITCONFIGTHREAD_H
#define CANOPY_CINITCONFIGTHREAD_H

#include "CoreExport.h"

#include <QThread>

class IPluginContainer;

class CORE_EXPORT CInitConfigThread : public QThread {
    Q_OBJECT

public:
    CInitConfigThread();
    ~CInitConfigThread() override;
    bool Init(IPluginContainer* pContainer);

protected:
    void run() override;

private:
    IPluginContainer* m_pContainer;
};

#endif
