// The reference call plug-in: asks for the number (the contacts offered by
// name) and records the call it is asked to place (placing calls through
// the modem is not part of this system).
#ifndef CANOPY_CALLUIPLUGIN_H
#define CANOPY_CALLUIPLUGIN_H

#include "ICallUIPlugin.h"
#include "ServicePlugin.h"

class CallUIService : public QObject, public ICallUIPlugin {
    Q_OBJECT
    Q_INTERFACES(ICallUIPlugin)

public:
    int StartCall(QString number, _UI_EN_CALL_TYPE type) override;
    QString AskNumber(QWidget* parent) override;
};

class CallUIPlugin : public ServicePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IBasePlugin")
    Q_INTERFACES(IBasePlugin)

public:
    CallUIPlugin();
};

#endif
