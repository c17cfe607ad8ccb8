// The plug-in registry, config/pluginslib.xml, read by the container as at
// start-up with the shipped rules beside it.
#include "ContainerChecks.h"
#include "FuzzApp.h"
#include "PluginContainer.h"
#include "XmlWords.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv, fuzz::AppKind::Core);
    fuzz::installShipped(QStringLiteral("config/PluginsConfig.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QString config = fuzz::appFile(QStringLiteral("config/"));
    fuzz::writeFile(config + QStringLiteral("pluginslib.xml"), input);
    PluginContainer container(config + QStringLiteral("pluginslib.xml"), config + QStringLiteral("PluginsConfig.xml"),
                              true);
    fuzz::checkContainer(container, fuzz::xmlWords(input, 16));
    return 0;
}
