// The provider database (serviceproviders.xml of
// mobile-broadband-provider-info) as the connection-settings plug-in reads
// it, asked for every network the input names and for a few others.
#include "FuzzApp.h"
#include "ProviderDatabase.h"
#include "XmlWords.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv, fuzz::AppKind::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray input = fuzz::bytes(data, size);
    QStringList codes = fuzz::xmlWords(input, 16);
    codes << QStringLiteral("26201") << QStringLiteral("310410");
    for (const QString& code : codes) {
        QBuffer buffer(&input);
        buffer.open(QIODevice::ReadOnly);
        ProviderApn found;
        ProviderDatabase::read(&buffer, code.left(3), code.mid(3), &found);
    }
    return 0;
}
