// The plug-in shell of the user-type selection panel: the framework's plug-in
// interfaces, forwarding the work to the one SelectionUIService.
#ifndef CANOPY_TIERPICK_H
#define CANOPY_TIERPICK_H

#include "INotify.h"
#include "IUIPlugin.h"

#include <QObject>

// QObject stands first among the bases because moc requires it. Q_INTERFACES makes qobject_cast
// work for the three interfaces it lists, and Q_PLUGIN_METADATA lets Qt's plug-in loader create
// the object itself, so the constructor must stay callable without arguments.
class Tierpick : public QObject, public IUIPlugin, public INotify {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IUIPlugin")
    Q_INTERFACES(IBasePlugin IUIPlugin INotify)

public:
    Tierpick();
    ~Tierpick() override;

    void Release() override;
    int GetLastError() override;
    bool Init() override;
    int GetPluginType() override;
    QString GetCLSID() override;
    int GetVersion() override;
    QString GetPluginName() override;
    bool IsAllowRelease() override;
    bool QueryInterface(int nInterface, QObject** ppOut) override;
    // rect is a non-const reference, so a caller has to pass a variable of its own and may find it
    // changed.
    bool ShowWindow(QWidget* pParent, QRect& rect) override;
    int DoModal() override;
    void Hide() override;
    void FitSize(QRect& rect) override;
    bool IsReady() override;
    bool ChangeLang(const QString& strLang) override;
    void OnDestroy() override;
    void UnSDKRegisterEvent() override;
    int Notify(unsigned int, unsigned int, unsigned int) override;
};

#endif
