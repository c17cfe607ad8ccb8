#include "DeviceInfoPlugin.h"

#include "DeviceInfoPage.h"

const char DeviceInfoPlugin::kClsid[] = "B40D0CE6-B3E9-4B6A-AA83-8578B53CB908";
const char DeviceInfoPlugin::kName[] = "DeviceInfo";

// No service object: QueryInterface answers no for every number.
DeviceInfoPlugin::DeviceInfoPlugin()
    : PagePlugin(kClsid, kName, -1)
{
}

QWidget* DeviceInfoPlugin::createPage(QWidget* parent)
{
    return new DeviceInfoPage(parent);
}
