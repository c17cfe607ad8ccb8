// The main frame plug-in: the main window and its service.
#ifndef CANOPY_CANOPYPLUGIN_H
#define CANOPY_CANOPYPLUGIN_H

#include "IUIPlugin.h"

#include <QObject>

class MainFrameService;

class CanopyPlugin : public QObject, public IUIPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IUIPlugin")
    Q_INTERFACES(IBasePlugin IUIPlugin)

public:
    CanopyPlugin();

    void Release() override;
    int GetLastError() override;
    void OnDestroy() override;
    void UnSDKRegisterEvent() override;
    bool Init() override;
    int GetPluginType() override;
    QString GetCLSID() override;
    int GetVersion() override;
    QString GetPluginName() override;
    bool IsAllowRelease() override;
    bool QueryInterface(int nInterface, QObject** ppOut) override;
    bool ShowWindow(QWidget* pParent, QRect& rect) override;
    int DoModal() override;
    void Hide() override;
    void FitSize(QRect& rect) override;
    bool IsReady() override;
    bool ChangeLang(const QString& strLang) override;

private:
    // Closes the splash at once or by a timer for the time left: with a minimum of 1500 ms and 400
    // ms already shown, it waits 1100 ms.
    void closeSplashWhenDue();

    MainFrameService* m_pService;
    // Set before the container is asked to load, so a further ShowWindow, even one made during
    // loading, does not load the plug-ins again.
    bool m_bStartupPluginsLoaded = false;
};

#endif
