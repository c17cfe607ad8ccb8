// Service of the call plug-in (interface number 4097).
#ifndef CANOPY_ICALLUIPLUGIN_H
#define CANOPY_ICALLUIPLUGIN_H

#include <QObject>
#include <QString>

// Kinds of call; passed through to the call plug-in unchanged.
enum _UI_EN_CALL_TYPE {
    UI_EN_CALL_TYPE_VOICE = 0,
    UI_EN_CALL_TYPE_VIDEO = 1,
};

class ICallUIPlugin {
public:
    virtual ~ICallUIPlugin() {}
    virtual int StartCall(QString number, _UI_EN_CALL_TYPE type) = 0;
};

Q_DECLARE_INTERFACE(ICallUIPlugin, "com.tarvex.kestrowinfold.plugin.ICallUIPlugin")

#endif
