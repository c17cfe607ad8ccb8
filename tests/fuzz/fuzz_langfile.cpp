// A plug-in's language file, plugins/<plug-in>/<plug-in>_<language>.lang,
// read by Change as on the first miss of a text, under English or German
// markers and with shortcuts on or off (picked from the input's length),
// then every text asked for and split into text and shortcut.
#include "Change.h"
#include "CommonUtils.h"
#include "FuzzApp.h"

#include <QKeySequence>

namespace {
const QString kPlugin = QStringLiteral("Fuzz");

void useMode(const QByteArray& input)
{
    const QString lang = input.size() & 1 ? QStringLiteral("de-de") : QStringLiteral("en-us");
    const QString shortCuts = input.size() & 2 ? QStringLiteral("false") : QStringLiteral("true");
    const QString stored = CommonUtils::GetSettings(QStringLiteral("system"), QStringLiteral("EnableShortCut"));
    if (stored == shortCuts && Change::GetLangName() == lang)
        return;
    fuzz::setSetting(QStringLiteral("system"), QStringLiteral("EnableShortCut"), shortCuts);
    // Takes the switch from the settings as well.
    Change::SetLangName(lang);
}

void checkText(const QString& id, const QString& stored)
{
    FUZZ_CHECK(Change::tr(id, kPlugin) == stored, "tr does not give the text read for %s", qPrintable(id));
    QString text;
    QKeySequence key;
    const bool split = Change::tr(id, kPlugin, text, key);
    FUZZ_CHECK(stored.startsWith(text), "the text split from %s is not its beginning", qPrintable(id));
    FUZZ_CHECK(split != key.isEmpty(), "the split of %s says %d with %d keys", qPrintable(id), int(split), key.count());
    FUZZ_CHECK(!split || text.size() < stored.size(), "a shortcut split from %s took nothing off", qPrintable(id));
    const int pos = Change::FindControlKeyInLangString(stored);
    FUZZ_CHECK(pos >= -1 && pos < qMax(1, stored.size()), "marker position %d in a text of %d", pos,
               int(stored.size()));
    // Under both marker tables, whatever the current language.
    for (const char* lang : {"en-us", "de-de"}) {
        QString bare;
        QKeySequence other;
        QStringList unknown;
        const bool found = Change::SplitShortcut(stored, QLatin1String(lang), bare, other, &unknown);
        FUZZ_CHECK(stored.startsWith(bare) && found != other.isEmpty(), "the %s split of %s is broken", lang,
                   qPrintable(id));
    }
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return fuzz::start(argc, argv, fuzz::AppKind::Core);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    useMode(input);
    const QString path = fuzz::appFile(QStringLiteral("plugins/%1/%1_%2.lang").arg(kPlugin, Change::GetLangName()));
    fuzz::writeFile(path, input);
    Change::m_languageHash.remove(kPlugin);
    Change::LoadLangFile(kPlugin);
    const QHash<QString, QString> texts = Change::m_languageHash.value(kPlugin);
    int checked = 0;
    for (auto it = texts.constBegin(); it != texts.constEnd() && checked < 64; ++it, ++checked)
        checkText(it.key(), it.value());
    return 0;
}
