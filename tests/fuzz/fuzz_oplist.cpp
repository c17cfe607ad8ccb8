// The status bar's operator list, plugins/StatusBarMgrPlugin/OperatorList.xml
// of the application folder, read by the process-wide instance as on its
// first use, then asked for every name the file mentions as MCC and MNC.
#include "FuzzApp.h"
#include "StatusBarOpListParse.h"
#include "XmlWords.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv, fuzz::AppKind::Core);
    // Translated operator names.
    fuzz::installShipped(QStringLiteral("plugins/StatusBarMgrPlugin/StatusBarMgrPlugin_en-us.lang"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    fuzz::writeFile(fuzz::appFile(QStringLiteral("plugins/StatusBarMgrPlugin/OperatorList.xml")), input);
    StatusBarOpListParse::DestroyInstance();
    StatusBarOpListParse* list = StatusBarOpListParse::GetInstance();
    for (const QString& word : fuzz::xmlWords(input, 32)) {
        list->GetOperatorData(word.left(3), word.mid(3));
        list->GetOperatorData(word, QString());
        list->GetOperatorData(word, word);
    }
    return 0;
}
