// The customization rules, config/PluginsConfig.xml, read by the container as
// at start-up with the shipped registry beside it, then applied for every
// name the file mentions as a model, an IMSI and a group.
#include "ContainerChecks.h"
#include "FuzzApp.h"
#include "PluginContainer.h"
#include "XmlWords.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv, fuzz::AppKind::Core);
    fuzz::installShipped(QStringLiteral("config/pluginslib.xml"));
    // The operator whose customize section applies.
    fuzz::setSetting(QStringLiteral("customize"), QStringLiteral("operator"), QStringLiteral("demo-operator"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QString config = fuzz::appFile(QStringLiteral("config/"));
    fuzz::writeFile(config + QStringLiteral("PluginsConfig.xml"), input);
    PluginContainer container(config + QStringLiteral("pluginslib.xml"), config + QStringLiteral("PluginsConfig.xml"),
                              true);
    fuzz::checkContainer(container, fuzz::xmlWords(input, 16));
    return 0;
}
