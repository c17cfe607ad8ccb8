// Translation of a loaded plug-in's text (and of one its file lacks) against a plain nested QHash lookup,
// with the miss's cost over the hit's printed at the end; and reading a 5,000-item language file against a bare QXmlStreamReader pass
// over the same bytes. Debug output is off, as in a normal run.
#include "Change.h"
#include "CommonUtils.h"
#include "RatioReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
const QString kPlugin = QStringLiteral("BenchChange");
const QString kId = QStringLiteral("IDS_ITEM_2500");
const int kItems = 5000;

QString pluginFolder()
{
    return CommonUtils::GetPluginLibraryPath() + "/plugins/" + kPlugin;
}

QString langPath()
{
    return pluginFolder() + '/' + kPlugin + "_en-us.lang";
}

// Menu-like texts; every tenth carries a written line break, every fifth a shortcut.
QByteArray makeDocument()
{
    QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resource>\n";
    for (int i = 0; i < kItems; ++i) {
        const QByteArray n = QByteArray::number(i);
        QByteArray text = "Menu entry number " + n + " of the connection window";
        if (i % 10 == 0)
            text += "\\nsecond line";
        if (i % 5 == 0)
            text += "(Ctrl+N)";
        doc += "  <item name=\"IDS_ITEM_" + n + "\">" + text + "</item>\n";
    }
    return doc + "</resource>\n";
}

QByteArray s_document;

void BM_Tr(benchmark::State& state)
{
    if (Change::tr(kId, kPlugin).isEmpty())
        state.SkipWithError("language file not loaded");
    for (auto _ : state)
        benchmark::DoNotOptimize(Change::tr(kId, kPlugin));
}

// An id the file lacks: a miss on the unchanged file is not a read, and
// misses close together share one look at the file.
void BM_TrMiss(benchmark::State& state)
{
    Change::LoadLangFile(kPlugin);
    for (auto _ : state)
        benchmark::DoNotOptimize(Change::tr(QStringLiteral("IDS_LACKING"), kPlugin));
}

void BM_BareNestedLookup(benchmark::State& state)
{
    // A table of its own, not shared with the translation table.
    QHash<QString, QHash<QString, QString> > table;
    const QHash<QString, QString> texts = Change::m_languageHash.value(kPlugin);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        table[kPlugin].insert(it.key(), it.value());
    const auto& lookup = table;
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup.value(kPlugin).value(kId));
}

// First read of the file: the plug-in's table starts empty.
void BM_LoadLangFile(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Change::m_languageHash.remove(kPlugin);
        state.ResumeTiming();
        if (!Change::LoadLangFile(kPlugin))
            state.SkipWithError("language file missing");
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

// Reading again over a full table, as a language switch does.
void BM_ReloadLangFile(benchmark::State& state)
{
    Change::LoadLangFile(kPlugin);
    for (auto _ : state)
        benchmark::DoNotOptimize(Change::LoadLangFile(kPlugin));
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_BareXmlPass(benchmark::State& state)
{
    for (auto _ : state) {
        QXmlStreamReader xml(s_document);
        while (!xml.atEnd())
            xml.readNext();
        benchmark::DoNotOptimize(xml.hasError());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

// With --benchmark_repetitions the fastest run is reported as well: on a
// shared machine it is the steadiest figure to compare.
double fastest(const std::vector<double>& runs)
{
    return *std::min_element(runs.begin(), runs.end());
}
}

BENCHMARK(BM_Tr)->ComputeStatistics("min", fastest);
BENCHMARK(BM_TrMiss)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_BareNestedLookup)->ComputeStatistics("min", fastest);
BENCHMARK(BM_LoadLangFile)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_ReloadLangFile)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_BareXmlPass)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // the language files sit under the program's folder
    QTemporaryDir userData;
    qputenv("CANOPY_USER_DATA", userData.path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.debug=false"));

    s_document = makeDocument();
    QDir().mkpath(pluginFolder());
    QFile file(langPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(s_document) != s_document.size())
        return 1;
    file.close();
    Change::LoadLangFile(kPlugin);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("miss against hit", "BM_TrMiss", "BM_Tr", "at most 3x");
    QDir(pluginFolder()).removeRecursively();
    QDir().rmdir(CommonUtils::GetPluginLibraryPath() + "/plugins");
    return 0;
}
