// The balance page: a UI plug-in (type 0) whose page in the main window
// asks the network with USSD codes (UssdPage).
#ifndef CANOPY_USSDPLUGIN_H
#define CANOPY_USSDPLUGIN_H

#include "PagePlugin.h"

class UssdPlugin : public PagePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IUIPlugin")
    Q_INTERFACES(IBasePlugin IUIPlugin)

public:
    static const char kClsid[];

    UssdPlugin();

protected:
    QWidget* createPage(QWidget* parent) override;
};

#endif
