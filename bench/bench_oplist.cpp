// The operator list: GetOperatorData for a pair without a language id
// against a bare QHash lookup of the same key, and reading the generated list
// (a fresh instance each time) against a bare QXmlStreamReader pass over the
// same file. Debug output is off, as in a normal run.
#include "CommonUtils.h"
#include "StatusBarOpListParse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
const QString kMcc = QStringLiteral("310");
const QString kMnc = QStringLiteral("410");

QString listFolder()
{
    return CommonUtils::GetPluginLibraryPath() + "/plugins/StatusBarMgrPlugin";
}

QString listPath()
{
    return listFolder() + "/OperatorList.xml";
}

// The MccMnc entries of the list, read plainly, for the bare lookup.
QHash<QString, _ST_MCCMNC_ITEM> bareTable()
{
    QHash<QString, _ST_MCCMNC_ITEM> table;
    QFile file(listPath());
    if (!file.open(QIODevice::ReadOnly))
        return table;
    QXmlStreamReader xml(&file);
    QString region;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("MccOnly"))
            break;
        if (xml.name() == QLatin1String("Region"))
            region = a.value("descr").toString();
        else if (xml.name() == QLatin1String("Item"))
            table.insert(a.value("mcc").toString() + a.value("mnc").toString(), {a.value("shortdescr").toString(),
                                                          a.value("fulldescr").toString(), region,
                                                          a.value("langid").toString()});
    }
    return table;
}

void BM_GetOperatorData(benchmark::State& state)
{
    StatusBarOpListParse* list = StatusBarOpListParse::GetInstance();
    if (list->GetOperatorData(kMcc, kMnc).strShortDescr.isEmpty())
        state.SkipWithError("operator list not loaded");
    for (auto _ : state)
        benchmark::DoNotOptimize(list->GetOperatorData(kMcc, kMnc));
}

// The same work without the class: join the two texts, look the key up,
// copy the entry out.
void BM_BareHashLookup(benchmark::State& state)
{
    const QHash<QString, _ST_MCCMNC_ITEM> table = bareTable();
    if (table.value(kMcc + kMnc).strShortDescr.isEmpty())
        state.SkipWithError("pair missing");
    for (auto _ : state)
        benchmark::DoNotOptimize(table.value(kMcc + kMnc));
}

// The lookup alone, with the key joined beforehand.
void BM_BareHashLookupJoinedKey(benchmark::State& state)
{
    const QHash<QString, _ST_MCCMNC_ITEM> table = bareTable();
    const QString key = kMcc + kMnc;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.value(key));
}

// First use: the instance is built and reads the whole list.
void BM_LoadOperatorList(benchmark::State& state)
{
    for (auto _ : state) {
        StatusBarOpListParse::DestroyInstance();
        StatusBarOpListParse* list = StatusBarOpListParse::GetInstance();
        if (list->GetLoadFileName().isEmpty())
            state.SkipWithError("operator list not read");
    }
    StatusBarOpListParse::DestroyInstance();
}

void BM_BareXmlPass(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(listPath());
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("operator list missing");
        QXmlStreamReader xml(&file);
        while (!xml.atEnd())
            xml.readNext();
        benchmark::DoNotOptimize(xml.hasError());
    }
}

// With --benchmark_repetitions the fastest run is reported as well: on a
// shared machine it is the steadiest figure to compare.
double fastest(const std::vector<double>& runs)
{
    return *std::min_element(runs.begin(), runs.end());
}
}

BENCHMARK(BM_GetOperatorData)->ComputeStatistics("min", fastest);
BENCHMARK(BM_BareHashLookup)->ComputeStatistics("min", fastest);
BENCHMARK(BM_BareHashLookupJoinedKey)->ComputeStatistics("min", fastest);
BENCHMARK(BM_LoadOperatorList)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_BareXmlPass)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // the list is looked for under the program's folder
    QTemporaryDir userData;
    qputenv("CANOPY_USER_DATA", userData.path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.debug=false"));

    // The list the build generated, copied beside the benchmark.
    QDir().mkpath(listFolder());
    QFile::remove(listPath());
    if (!QFile::copy(QStringLiteral(CANOPY_OPERATOR_LIST), listPath()))
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    StatusBarOpListParse::DestroyInstance();
    QFile::remove(listPath());
    QDir().rmdir(listFolder());
    QDir().rmdir(CommonUtils::GetPluginLibraryPath() + "/plugins");
    return 0;
}
