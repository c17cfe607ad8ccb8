// The splash decision from the main frame's plugins/CanopyPlugin/Config.xml
// in the application folder, for no operator, the common one or one with
// sections of its own (picked from the input's length).
#include "FuzzApp.h"
#include "Startup.h"

namespace {
const char* const kOperators[] = {"common", "demo-operator", ""};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return fuzz::start(argc, argv, fuzz::AppKind::Core);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setSetting(QStringLiteral("customize"), QStringLiteral("operator"), QLatin1String(kOperators[size % 3]));
    fuzz::writeFile(fuzz::appFile(QStringLiteral("plugins/CanopyPlugin/Config.xml")), fuzz::bytes(data, size));
    Startup::haveSplashScreen();
    return 0;
}
