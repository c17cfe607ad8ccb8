// Starts the framework: the splash program, the plug-in container and the
// main frame plug-in; its static members are the access points of every
// plug-in to the container and the main frame.
#ifndef CANOPY_STARTUP_H
#define CANOPY_STARTUP_H

#include "CoreExport.h"

#include <QElapsedTimer>
#include <QString>

class IMainFrameUIService;
class IPluginContainer;
class IUIPlugin;
class PluginContainer;
class QProcess;
class QXmlStreamReader;

class CORE_EXPORT Startup {
public:
    // Called once by the host on the GUI thread after the application object
    // exists; true suppresses the splash screen.
    explicit Startup(bool bQuietStart);
    ~Startup();

    static IPluginContainer* GetPluginContainer();
    // The same container, with the operations the core's own parts use
    // beyond the plug-ins' interface.
    static PluginContainer* GetContainer();
    static IUIPlugin* GetMainFrame();
    static IMainFrameUIService* GetMainFrameService();
    // Why the main frame plug-in did not come up (a configuration file that
    // could not be read, a plug-in that could not be loaded or that offers
    // no main frame service); empty when it came up.
    static QString GetMainFrameError();

    // Set by the host before the Startup is made. Safe mode: only the main
    // frame and the device manager are loaded. Unattended: no one is there
    // to answer a question (a start that saves a picture and quits).
    static void SetSafeMode(bool bSafeMode);
    static bool IsSafeMode();
    static void SetUnattended(bool bUnattended);
    static bool IsUnattended();

    // Milliseconds since the splash was shown; 0 before any splash.
    static int GetSplashScreen();
    static void CloseSplashScreen();
    static bool hideDockIcon(QString strPath);
    // Whether plugins/CanopyPlugin/Config.xml asks for the splash screen, for
    // the operator in the settings; what the constructor decides by.
    static bool haveSplashScreen();

private:
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    static void initializePluginContainer(const QString& strPluginsFile, const QString& strConfigFile,
                                          bool bQuietStart);
    static bool loadMainFramePlugin();
    static bool mainFrameFailed(const QString& reason);
    static QString whyNoMainFrame(const QString& id);
    static bool operatorHaveSplashScreen(QXmlStreamReader& xml, const QString& op, bool bDefault);
    static void showSplashStartupTime();
    static void showSplashScreen();

    static PluginContainer* m_pPluginContainer;
    static IUIPlugin* m_pUiPlugin;
    static IMainFrameUIService* m_pUiPluginService;
    static QProcess* m_pSplashScreen;
    static QElapsedTimer m_pSplashStartAt;
    static QString m_strMainFrameError;
    static bool m_bSafeMode;
    static bool m_bUnattended;
};

#endif
