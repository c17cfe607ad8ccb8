/*
 * Calls the container's StartInitPluginsConfig on a thread of its own; Init must store the
 * container before start(), because run() does nothing without one.
 */
#include "CInitConfigThread.h"

#include "IPluginContainer.h"

CInitConfigThread::CInitConfigThread()
    : m_pContainer(nullptr)
{
}

CInitConfigThread::~CInitConfigThread()
{
    m_pContainer = nullptr;
}

bool CInitConfigThread::Init(IPluginContainer* pContainer)
{
    m_pContainer = pContainer;
    return true;
}

void CInitConfigThread::run()
{
    if (m_pContainer)
        m_pContainer->StartInitPluginsConfig();
}
