// Static helpers shared by the core library and every plug-in.
#ifndef CANOPY_COMMONUTILS_H
#define CANOPY_COMMONUTILS_H

#include "CoreExport.h"

#include <QString>
#include <QStringList>

class IDeviceMgr;
class ILayout;
class QThread;

// Whether the menu builder adds the first separator after a menu's search entry.
CORE_EXPORT extern bool gSeparator;

class CORE_EXPORT CommonUtils {
public:
    // Settings store (through the device-service SDK).
    static QString GetSettings(QString section, QString key);
    static bool SetSettings(QString section, QString key, QString value);

    // Process-wide flags, used from the GUI thread only.
    static bool IsShuttingDown();
    static void SetShutDownFlag();
    static void ResetShutDownFlag();
    static bool IsMiniMode();
    static void SetMiniModeFlag();
    static void ResetMiniModeFlag();
    static int GetFrameStyle();
    static void SetFrameStyle(int style);
    static bool GetSMSSeperatorConfigValue();
    static void SetSMSSeperatorConfigValue(bool value);

    // Folder of the running executable, without trailing separator.
    static QString GetPluginLibraryPath();
    // Quits the thread, waits up to unMaxWait seconds, then terminates it.
    static void WaitForThreadToStop(QThread* thread, unsigned int unMaxWait);
    // Splits a parameter line at spaces; double quotes group words.
    static QStringList GetParamList(QString parameters);

    // Worker-thread registry: every plug-in worker thread reports its start
    // and its end; the shutdown wait is bounded over the process's life.
    static void ThreadCountInc(QString owner, QString thread);
    static int ThreadCountDec(QString owner, QString thread);
    static void WaitThreadsStop();

    // Look-ups of well-known plug-ins through the container; all find
    // nothing before the container exists.
    static bool IsPluginAvailable(QString strPluginClsid);
    static ILayout* GetLayoutPlugin();
    static IDeviceMgr* GetDeviceMgrPlugin();
    static QList<QString> GetUIEmbedPlugibList();
};

#endif
