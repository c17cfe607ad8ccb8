// Commands of a plug-in that shows menu entries or toolbar buttons in the
// main window (interface number 12289). The main frame calls the owner of
// an entry when the user triggers it, and asks for its state before a menu
// shows and when the device or the connection changes.
#ifndef CANOPY_IUICOMMANDPLUGIN_H
#define CANOPY_IUICOMMANDPLUGIN_H

#include <QObject>
#include <QString>

// How an entry shows: a hidden entry is left out of menus and the toolbar.
struct UICommandState {
    bool enabled = true;
    bool checked = false;
    bool visible = true;
};

class IUICommandPlugin {
public:
    virtual ~IUICommandPlugin() {}
    // Carries out the command with that text id.
    virtual void RunCommand(const QString& id) = 0;
    virtual UICommandState GetCommandState(const QString& id) = 0;
};

Q_DECLARE_INTERFACE(IUICommandPlugin, "com.tarvex.kestrowinfold.plugin.IUICommandPlugin")

#endif
