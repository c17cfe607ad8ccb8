// A plug-in in the main window: an entry in the Tools menu and a toolbar
// button that greet (its commands, interface number 12289), and a page of
// the window (a UI plug-in, type 0). Its texts follow the interface
// language.
#ifndef HELLO_HELLOPAGE_H
#define HELLO_HELLOPAGE_H

#include "IUICommandPlugin.h"
#include "IUIPlugin.h"

#include <QLabel>
#include <QObject>
#include <QPointer>

// The page: its text is retranslated whenever the language changes.
class HelloPageWidget : public QLabel {
    Q_OBJECT

public:
    explicit HelloPageWidget(QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};

class HelloPage : public QObject, public IUIPlugin, public IUICommandPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IUIPlugin")
    Q_INTERFACES(IBasePlugin IUIPlugin IUICommandPlugin)

public:
    // IBaseInterface
    void Release() override;
    int GetLastError() override;
    // IDestroyEvent
    void OnDestroy() override;
    void UnSDKRegisterEvent() override;
    // IBasePlugin
    bool Init() override;
    int GetPluginType() override;
    QString GetCLSID() override;
    int GetVersion() override;
    QString GetPluginName() override;
    bool IsAllowRelease() override;
    bool QueryInterface(int nInterface, QObject** ppOut) override;
    // IUIPlugin
    bool ShowWindow(QWidget* pParent, QRect& rect) override;
    int DoModal() override;
    void Hide() override;
    void FitSize(QRect& rect) override;
    bool IsReady() override;
    bool ChangeLang(const QString& strLang) override;
    // IUICommandPlugin
    void RunCommand(const QString& id) override;
    UICommandState GetCommandState(const QString& id) override;

private:
    // The page lives in the main frame's page area, which deletes it with
    // the window.
    QPointer<HelloPageWidget> m_pPage;
};

#endif
