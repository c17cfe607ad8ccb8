// The balance page: a UI plug-in (type 0) whose page in the main window
// asks the network with USSD codes (UssdPage).
#ifndef CANOPY_USSDPLUGIN_H
#define CANOPY_USSDPLUGIN_H

#include "IUIPlugin.h"

#include <QObject>
#include <QPointer>

class UssdPage;

class UssdPlugin : public QObject, public IUIPlugin {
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
    QPointer<UssdPage> m_pPage;
};

#endif
