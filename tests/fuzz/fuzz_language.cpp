// The start-up language decision with one of its two files fuzzed and the
// shipped other one beside it: SysConfig.dat (the languages the
// installation offers) or LangAreaForShort.xml (the language table), both
// in the application folder. The user's locale is picked from the input's
// length. The decision must name the default or a language of the table.
#include "FuzzApp.h"
#include "PluginContainer.h"

#include <QList>

namespace {
#ifdef FUZZ_SYSCONFIG
const QString kFuzzed = QStringLiteral("SysConfig.dat");
const QString kShipped = QStringLiteral("LangAreaForShort.xml");
#else
const QString kFuzzed = QStringLiteral("LangAreaForShort.xml");
const QString kShipped = QStringLiteral("SysConfig.dat");
#endif
const char* const kLocales[] = {"en_US.UTF-8", "de_AT.UTF-8", "ar_SA.UTF-8", "fr_FR.UTF-8"};

PluginContainer* s_container = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv, fuzz::AppKind::Core);
    fuzz::installShipped(kShipped);
    // The decision needs no plug-in: a container of the configuration alone.
    s_container = PluginContainer::ReadConfiguration(fuzz::appFile(QStringLiteral("config/pluginslib.xml")),
                                                     fuzz::appFile(QStringLiteral("config/PluginsConfig.xml")),
                                                     QString());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qputenv("LC_ALL", kLocales[size % 4]);
    fuzz::writeFile(fuzz::appFile(kFuzzed), fuzz::bytes(data, size));
    QList<LanguageInfoEx> table;
    s_container->GetCurLanguageInfo(table);
    const QString lang = s_container->GetAdapterLang();
    bool known = lang.isEmpty() || lang == QLatin1String("_en-us");
    for (const LanguageInfoEx& entry : qAsConst(table))
        known = known || entry.m_strShortName == lang;
    FUZZ_CHECK(known, "the decision %s is no language of the table", qPrintable(lang));
    return 0;
}
