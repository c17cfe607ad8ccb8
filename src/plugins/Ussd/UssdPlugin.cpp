#include "UssdPlugin.h"

#include "UssdPage.h"

const char UssdPlugin::kClsid[] = "A442E243-5BF6-4599-8787-10ED1B94D6B7";

// No service of its own.
UssdPlugin::UssdPlugin()
    : PagePlugin(kClsid, "Ussd", 0)
{
}

QWidget* UssdPlugin::createPage(QWidget* parent)
{
    return new UssdPage(parent);
}
