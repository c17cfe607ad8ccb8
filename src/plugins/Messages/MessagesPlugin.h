// The messages page: a UI plug-in (type 0) whose page in the main window
// lists, shows, writes and deletes the device's text messages
// (MessagesPage), and which owns the toolbar's messages button
// (IDS_TOOL_SMS): it opens the page and carries the count of received
// messages not opened yet (UnreadBadge).
#ifndef CANOPY_MESSAGESPLUGIN_H
#define CANOPY_MESSAGESPLUGIN_H

#include "IUICommandPlugin.h"
#include "IUIPlugin.h"

#include <QObject>
#include <QPointer>

class MessagesFeed;
class MessagesPage;

class MessagesPlugin : public QObject, public IUIPlugin, public IUICommandPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IUIPlugin")
    Q_INTERFACES(IBasePlugin IUIPlugin IUICommandPlugin)

public:
    static const char kClsid[];
    static const char kName[];
    static const char kCommand[];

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
    void RunCommand(const QString& id) override;
    UICommandState GetCommandState(const QString& id) override;

private:
    void showUnread();

    MessagesFeed* m_pFeed = nullptr;
    int m_nShownUnread = -1;
    // The page lives in the main frame's page area, which deletes it with
    // the window; it goes with the plug-in too.
    QPointer<MessagesPage> m_pPage;
};

#endif
