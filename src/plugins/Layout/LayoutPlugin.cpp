/*
 * Finds an area inside the main window by object name and appends page widgets to it. The
 * plug-in's constructor hands this service to the ServicePlugin base, which then answers interface
 * queries with it.
 */
#include "LayoutPlugin.h"

#include "IMainFrameUIService.h"
#include "PluginIds.h"
#include "Startup.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace {
const char kLayoutClsid[] = "5B1C9E62-7A3D-4F0B-9C2E-6D4A8B1F3E70";
}

QString LayoutService::GetLayoutName()
{
    return QStringLiteral("default");
}

// Puts the widget into the main window's child area of that object name.
bool LayoutService::PlaceWidget(const QString& strArea, QWidget* pWidget)
{
    IMainFrameUIService* frame = Startup::GetMainFrameService();
    QWidget* window = frame ? frame->GetMainWidget() : nullptr;
    QWidget* area = window ? window->findChild<QWidget*>(strArea) : nullptr;
    if (!area || !pWidget)
        return false;
    // Only the first widget placed in a bare area creates a layout; an existing one is reused.
    if (!area->layout())
        new QVBoxLayout(area);
    // Adding to the layout makes the area the widget's parent, so the area deletes it.
    area->layout()->addWidget(pWidget);
    pWidget->show();
    return true;
}

LayoutPlugin::LayoutPlugin()
    : ServicePlugin(kLayoutClsid, "Layout", 1, InterfaceNo::Service)
{
    setService(new LayoutService);
}
