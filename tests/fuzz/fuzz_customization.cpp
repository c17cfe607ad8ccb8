// A customization document read by StandardConfigParse from the
// application folder, then every name it mentions looked up in the three
// groups.
#include "FuzzApp.h"
#include "StandardConfigParse.h"
#include "XmlWords.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return fuzz::start(argc, argv, fuzz::AppKind::Core);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    fuzz::writeFile(fuzz::appFile(QStringLiteral("Customize.xml")), input);
    StandardConfigParse parse(QStringLiteral("/Customize.xml"));
    for (const QString& word : fuzz::xmlWords(input, 32)) {
        parse.GetConditionByName(word);
        parse.GetResultByName(word);
        parse.GetCustomInfoByName(word);
    }
    return 0;
}
