// The device page: a UI plug-in (type 0) whose page in the main window lists
// what the modem in use tells of itself (DeviceInfoPage). An installation's
// rules enable it for the modems that report these facts.
#ifndef CANOPY_DEVICEINFOPLUGIN_H
#define CANOPY_DEVICEINFOPLUGIN_H

#include "PagePlugin.h"

class DeviceInfoPlugin : public PagePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IUIPlugin")
    Q_INTERFACES(IBasePlugin IUIPlugin)

public:
    static const char kClsid[];
    static const char kName[];

    DeviceInfoPlugin();

protected:
    QWidget* createPage(QWidget* parent) override;
};

#endif
