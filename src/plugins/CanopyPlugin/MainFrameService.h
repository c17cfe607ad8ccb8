// The main frame's service: the main window and the frame's look.
#ifndef CANOPY_MAINFRAMESERVICE_H
#define CANOPY_MAINFRAMESERVICE_H

#include "IMainFrameUIService.h"

#include <QIcon>
#include <QObject>

class MainWindow;

class MainFrameService : public QObject, public IMainFrameUIService {
    Q_OBJECT
    Q_INTERFACES(IMainFrameUIService)

public:
    explicit MainFrameService(QObject* parent);
    ~MainFrameService() override;

    QString GetLayoutPluginName() override;
    QWidget* GetMainWidget() override;
    void ShowMainFrame() override;
    bool IsCustomTitle() override;
    int GetFrameWidth() override;
    int GetTitleHeight() override;

    // Shows the page of a plug-in (its CLSID) in the main window; false when
    // it is no page of the window. Called by name (a page's own command).
    Q_INVOKABLE bool ShowPage(const QString& clsid);
    // A picture for the toolbar button of a plug-in's command instead of its
    // images, and a detail its tooltip and accessible name add to its text
    // (a count of new messages); a null icon gives the images back. Called
    // by name by the command's owner.
    Q_INVOKABLE void SetCommandPicture(const QString& id, const QIcon& icon, const QString& detail);

    // The main window, created on first use.
    MainWindow* window();

private:
    MainWindow* m_pWindow = nullptr;
};

#endif
