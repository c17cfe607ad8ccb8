// canopy-check over the demo installation (build/app): the whole check in
// the process, against the strict XML pass alone over the same XML and
// language files (the part every check starts from). Debug output is off, as
// in the program. The program's start and exit come on top: time
// `build/app/canopy-check` for the whole figure.
#include "Checker.h"
#include "Findings.h"
#include "XmlTree.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

namespace {
const QString kApp = QStringLiteral(CANOPY_APP_DIR);

void BM_CheckDemoInstallation(benchmark::State& state)
{
    int findings = 0;
    for (auto _ : state) {
        Findings found(kApp);
        Checker(kApp).run(found);
        findings = found.sorted().size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = findings;
}

void BM_XmlPassOnly(benchmark::State& state)
{
    QList<QByteArray> files;
    QDirIterator it(kApp, {QStringLiteral("*.xml"), QStringLiteral("*.lang")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            files << f.readAll();
    }
    for (auto _ : state) {
        for (const QByteArray& content : qAsConst(files)) {
            XmlTree tree;
            benchmark::DoNotOptimize(tree.parse(content));
        }
    }
    state.counters["files"] = files.size();
}
}

BENCHMARK(BM_CheckDemoInstallation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlPassOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("canopy=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
