// Service of the main frame plug-in (interface number 4113).
#ifndef CANOPY_IMAINFRAMEUISERVICE_H
#define CANOPY_IMAINFRAMEUISERVICE_H

#include <QObject>
#include <QString>

class QWidget;

// The reference main frame's service object also has the invokable
// ShowPage(QString clsid) returning bool: it shows that plug-in's page in
// the main window (false when it is none of the window's pages); a page
// plug-in's own command calls it by name; and the invokable
// SetCommandPicture(QString id, QIcon icon, QString detail), with which the
// owner of a toolbar command draws its button (a count on it) and adds a
// detail to its tooltip and accessible name; a null icon undoes it.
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
