// The settings store's file format. The input is a settings file: read as
// the store reads it, written and read again, it must give the same map
// exactly. Then a setting whose section, key and value are the input's bytes
// as UTF-16, split at U+0000 (lone surrogates, line breaks, "=" and "[" all
// possible), is written through the SDK into that file and read back by a
// fresh store: it must come back exactly, with the file's other values.
#include "FuzzApp.h"
#include "PlainIniFormat.h"
#include "SdkText.h"
#include "sdk.h"
#include "sdk_control.h"

#include <QFile>

using sdk::PlainIniFormat;

namespace {

bool sameMap(const QSettings::SettingsMap& a, const QSettings::SettingsMap& b, QString* first)
{
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.constEnd() || other->toString() != it->toString()) {
            *first = it.key();
            return false;
        }
    }
    for (auto it = b.constBegin(); it != b.constEnd(); ++it) {
        if (!a.contains(it.key())) {
            *first = it.key();
            return false;
        }
    }
    return true;
}

void checkFormat(const QByteArray& input)
{
    const QSettings::SettingsMap read = PlainIniFormat::decode(input);
    const QByteArray written = PlainIniFormat::encode(read);
    QString key;
    FUZZ_CHECK(sameMap(read, PlainIniFormat::decode(written), &key), "the key %s does not read back from %s",
               qPrintable(key), written.toPercentEncoding().constData());
}

QByteArray settingsFile()
{
    QFile file(fuzz::userData() + QStringLiteral("settings.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void checkStore(const QByteArray& input)
{
    const QString text(reinterpret_cast<const QChar*>(input.constData()), input.size() / 2);
    const QStringList parts = text.split(QChar(0));
    const QString section = parts.value(0), key = parts.value(1), value = parts.value(2);

    fuzz::writeFile(fuzz::userData() + QStringLiteral("settings.ini"), input);
    DVKT_Control_Reset();
    QSettings::SettingsMap expected = PlainIniFormat::decode(input);
    expected.insert(PlainIniFormat::settingsKey(section, key), value);
    const long set = DVKT_SetSettings(sdkText(section), sdkText(key), sdkText(value));
    FUZZ_CHECK(set == DVKT_OK, "the store did not take a setting: %ld", set);

    DVKT_Control_Reset();
    char16_t* stored = nullptr;
    const long got = DVKT_GetSettings(sdkText(section), sdkText(key), &stored);
    const QString back = fromSdkText(stored);
    delete[] stored;
    FUZZ_CHECK(got == DVKT_OK && back == value, "a setting came back as %s (status %ld) from %s",
               back.toUtf8().toPercentEncoding().constData(), got, settingsFile().toPercentEncoding().constData());
    QString first;
    FUZZ_CHECK(sameMap(expected, PlainIniFormat::decode(settingsFile()), &first),
               "the key %s did not survive a write in %s", qPrintable(first),
               settingsFile().toPercentEncoding().constData());
}

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return fuzz::start(argc, argv, fuzz::AppKind::Core);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    checkFormat(input);
    checkStore(input);
    return 0;
}
