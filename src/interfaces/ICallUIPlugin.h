// Service of the call plug-in (interface number 4097).
#ifndef CANOPY_ICALLUIPLUGIN_H
#define CANOPY_ICALLUIPLUGIN_H

#include <QObject>
#include <QString>

class QWidget;

// Kinds of call; passed through to the call plug-in unchanged.
enum _UI_EN_CALL_TYPE {
    UI_EN_CALL_TYPE_VOICE = 0,
    UI_EN_CALL_TYPE_VIDEO = 1,
};

class ICallUIPlugin {
public:
    virtual ~ICallUIPlugin() {}
    virtual int StartCall(QString number, _UI_EN_CALL_TYPE type) = 0;
    // Asks the user for the number to call, offering the address book's
    // contacts by name; empty when the user cancels.
    virtual QString AskNumber(QWidget* parent) = 0;
};

Q_DECLARE_INTERFACE(ICallUIPlugin, "com.tarvex.kestrowinfold.plugin.ICallUIPlugin")

#endif
