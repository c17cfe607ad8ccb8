/*
 * Fills one plug-in's record from its configuration; the initialized and enabled flags, the
 * plug-in object and the loader start as false or null whatever the caller passes, and the setters
 * only store, freeing nothing they replace.
 */
#include "PluginInfo.h"

PluginInfo::PluginInfo(QString strName, QString strClsid, QString strUrl, int nType,
                       bool bActive, bool bStatic, bool bSettingTitle, bool bLoaded)
    : m_strName(strName)
    , m_strClsid(strClsid)
    , m_strUrl(strUrl)
    , m_bActive(bActive)
    , m_bStatic(bStatic)
    , m_bSettingTitle(bSettingTitle)
    , m_bLoaded(bLoaded)
    , m_bInitialized(false)
    , m_bEnabled(false)
    , m_nType(nType)
    , m_pPlugin(nullptr)
    , m_pLoader(nullptr)
{
}

void PluginInfo::SetLoaded(bool bLoaded)
{
    m_bLoaded = bLoaded;
}

void PluginInfo::SetPlugin(QObject* pPlugin)
{
    m_pPlugin = pPlugin;
}

void PluginInfo::SetInitialized(bool bInitialized)
{
    m_bInitialized = bInitialized;
}
