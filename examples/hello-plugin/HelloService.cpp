#include "HelloService.h"

#include "Change.h"

// The text comes from plugins/HelloPlugin/HelloPlugin_<language>.lang.
QString HelloService::Greet(const QString& name)
{
    return Change::tr(QStringLiteral("IDS_HELLO_GREETING"), QStringLiteral("HelloPlugin")).arg(name);
}
