// The device page: a UI plug-in (type 0) whose page in the main window lists
// what the modem in use tells of itself (DeviceInfoPage). An installation's
// rules enable it for the modems that report these facts.
#ifndef CANOPY_DEVICEINFOPLUGIN_H
#define CANOPY_DEVICEINFOPLUGIN_H

#include "IUIPlugin.h"

#include <QObject>
#include <QPointer>

class DeviceInfoPage;

class DeviceInfoPlugin : public QObject, public IUIPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IUIPlugin")
    Q_INTERFACES(IBasePlugin IUIPlugin)

public:
    static const char kClsid[];
    static const char kName[];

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
    // The page lives in the main frame's page area, which deletes it with
    // the window; it goes with the plug-in too.
    QPointer<DeviceInfoPage> m_pPage;
};

#endif
