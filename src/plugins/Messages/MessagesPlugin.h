// The messages page: a UI plug-in (type 0) whose page in the main window
// lists, shows, writes and deletes the device's text messages
// (MessagesPage), and which owns the toolbar's messages button
// (IDS_TOOL_SMS): it opens the page and carries the count of received
// messages not opened yet (UnreadBadge).
#ifndef CANOPY_MESSAGESPLUGIN_H
#define CANOPY_MESSAGESPLUGIN_H

#include "IUICommandPlugin.h"
#include "PagePlugin.h"

class MessagesFeed;

class MessagesPlugin : public PagePlugin, public IUICommandPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IUIPlugin")
    Q_INTERFACES(IBasePlugin IUIPlugin IUICommandPlugin)

public:
    static const char kClsid[];
    static const char kCommand[];

    MessagesPlugin();

    bool QueryInterface(int nInterface, QObject** ppOut) override;
    bool ChangeLang(const QString& strLang) override;
    void RunCommand(const QString& id) override;
    UICommandState GetCommandState(const QString& id) override;

protected:
    QWidget* createPage(QWidget* parent) override;
    bool initPage() override;

private:
    void showUnread();

    MessagesFeed* m_pFeed;
    int m_nShownUnread = -1;
};

#endif
