// Service of the main frame plug-in (interface number 4113).
#ifndef CANOPY_IMAINFRAMEUISERVICE_H
#define CANOPY_IMAINFRAMEUISERVICE_H

#include <QObject>
#include <QString>

class QWidget;

class IMainFrameUIService {
public:
    virtual ~IMainFrameUIService() {}
    virtual QString GetLayoutPluginName() = 0;  // CLSID or name of the layout plug-in
    virtual QWidget* GetMainWidget() = 0;       // the main window, or null
    virtual void ShowMainFrame() = 0;
    virtual bool IsCustomTitle() = 0;
    virtual int GetFrameWidth() = 0;   // pixels
    virtual int GetTitleHeight() = 0;  // pixels
};

Q_DECLARE_INTERFACE(IMainFrameUIService, "com.tarvex.kestrowinfold.plugin.IMainFrameUIService")

#endif
