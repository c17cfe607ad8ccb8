// The plug-in registry as the container reads it at start-up: one of
// config/pluginslib.xml, config/PluginsConfig.xml or a drop-in in
// config/plugins.d/ is the input, the shipped files stand beside it.
#include "ContainerChecks.h"
#include "FuzzApp.h"
#include "PluginContainer.h"
#include "XmlWords.h"

namespace {
#if defined(FUZZ_RULES)
const QString kFuzzed = QStringLiteral("config/PluginsConfig.xml");
#elif defined(FUZZ_DROPIN)
const QString kFuzzed = QStringLiteral("config/plugins.d/50-fuzz.xml");
#else
const QString kFuzzed = QStringLiteral("config/pluginslib.xml");
#endif
// The operator whose customize section applies.
const QString kOperator = QStringLiteral("demo-operator");
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv, fuzz::AppKind::Core);
    for (const char* file : {"config/pluginslib.xml", "config/PluginsConfig.xml"}) {
        if (kFuzzed != QLatin1String(file))
            fuzz::installShipped(QLatin1String(file));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    fuzz::writeFile(fuzz::appFile(kFuzzed), input);
    PluginContainer* container = PluginContainer::ReadConfiguration(
        fuzz::appFile(QStringLiteral("config/pluginslib.xml")), fuzz::appFile(QStringLiteral("config/PluginsConfig.xml")),
        kOperator);
    fuzz::checkContainer(*container, fuzz::xmlWords(input, 16));
    delete container;
    return 0;
}
