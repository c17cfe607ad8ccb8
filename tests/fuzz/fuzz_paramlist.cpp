// CommonUtils::GetParamList on any text: words split at spaces, double
// quotes group them and are never part of a parameter; an odd number of
// quotes gives no parameters.
#include "CommonUtils.h"
#include "FuzzApp.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return fuzz::start(argc, argv, fuzz::AppKind::Core);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QStringList params = CommonUtils::GetParamList(text);
    const int quotes = text.count(QLatin1Char('"'));
    if (quotes == 0)
        FUZZ_CHECK(params == text.split(QLatin1Char(' '), Qt::SkipEmptyParts), "words without quotes split apart");
    if (quotes % 2 != 0)
        FUZZ_CHECK(params.isEmpty(), "%d parameters from an odd number of quotes", int(params.size()));
    for (const QString& param : params)
        FUZZ_CHECK(!param.contains(QLatin1Char('"')), "a parameter holds a quote");
    return 0;
}
