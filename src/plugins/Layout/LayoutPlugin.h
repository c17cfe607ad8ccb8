// The reference layout plug-in: places page widgets in the main window.
#ifndef CANOPY_LAYOUTPLUGIN_H
#define CANOPY_LAYOUTPLUGIN_H

#include "ILayout.h"
#include "ServicePlugin.h"

class LayoutService : public QObject, public ILayout {
    Q_OBJECT
    Q_INTERFACES(ILayout)

public:
    QString GetLayoutName() override;
    bool PlaceWidget(const QString& strArea, QWidget* pWidget) override;
};

class LayoutPlugin : public ServicePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IBasePlugin")
    Q_INTERFACES(IBasePlugin)

public:
    LayoutPlugin();
};

#endif
