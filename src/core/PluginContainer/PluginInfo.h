// The container's record of one configured plug-in.
#ifndef CANOPY_PLUGININFO_H
#define CANOPY_PLUGININFO_H

#include "CoreExport.h"

#include <QString>

class QObject;
class QPluginLoader;

class CORE_EXPORT PluginInfo {
public:
    PluginInfo(QString strName, QString strClsid, QString strUrl, int nType,
               bool bActive, bool bStatic, bool bSettingTitle, bool bLoaded);

    void SetLoaded(bool bLoaded);
    void SetPlugin(QObject* pPlugin);
    void SetInitialized(bool bInitialized);

    QString m_strName;
    QString m_strClsid;
    QString m_strUrl;  // library base name, without ".\" and ".dll"
    bool m_bActive;
    bool m_bStatic;
    bool m_bSettingTitle;
    bool m_bLoaded;
    bool m_bInitialized;
    bool m_bEnabled;
    int m_nType;
    QObject* m_pPlugin;         // the loader's root object; not owned
    QPluginLoader* m_pLoader;   // owned by the container, not by this record
    // Why the last load of the plug-in's library failed: for each library
    // file tried, the file and the loader's error text (a missing symbol, a
    // file that is no library) or why the container refused it; empty
    // before a load, after one that succeeded, and when the folder holds no
    // library for the url (nothing was tried).
    QString m_strLoadError;
};

#endif
