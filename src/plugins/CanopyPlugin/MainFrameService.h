// The main frame's service: the main window and the frame's look.
#ifndef CANOPY_MAINFRAMESERVICE_H
#define CANOPY_MAINFRAMESERVICE_H

#include "IMainFrameUIService.h"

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

    // The main window, created on first use.
    MainWindow* window();

private:
    MainWindow* m_pWindow = nullptr;
};

#endif
