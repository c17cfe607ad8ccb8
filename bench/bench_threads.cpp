// Cost of one ThreadCountInc/ThreadCountDec pair, from one thread and from
// eight at once (the count lock is shared), debug and warning output off.
#include "CommonUtils.h"

#include <QLoggingCategory>
#include <benchmark/benchmark.h>

namespace {
void BM_ThreadCountPair(benchmark::State& state)
{
    const QString owner = QStringLiteral("bench");
    const QString thread = QStringLiteral("worker");
    for (auto _ : state) {
        CommonUtils::ThreadCountInc(owner, thread);
        benchmark::DoNotOptimize(CommonUtils::ThreadCountDec(owner, thread));
    }
}
}

BENCHMARK(BM_ThreadCountPair)->Threads(1)->Threads(8)->UseRealTime();

int main(int argc, char** argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.debug=false\ncanopy.warning=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
