// Cost of one settings read and one write through CommonUtils, debug output
// disabled, on stores of 10 and 10,000 keys. A write is saved at once: the
// file written anew, then synced to disk with its folder.
#include "CommonUtils.h"
#include "sdk_control.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A fresh user-data folder whose store holds n keys in section "bench".
std::unique_ptr<QTemporaryDir> makeStore(int n)
{
    auto dir = std::make_unique<QTemporaryDir>();
    QFile f(dir->path() + "/settings.ini");
    f.open(QIODevice::WriteOnly);
    QByteArray text = "[bench]\n";
    for (int i = 0; i < n; ++i)
        text += "key" + QByteArray::number(i) + "=value " + QByteArray::number(i) + "\n";
    f.write(text);
    f.close();
    DVKT_Control_Reset();
    qputenv("CANOPY_USER_DATA", dir->path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.debug=false"));
    return dir;
}

void BM_GetSettings(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto dir = makeStore(n);
    const QString section = QStringLiteral("bench");
    const QString key = QStringLiteral("key%1").arg(n / 2);
    CommonUtils::GetSettings(section, key);  // opens the store
    for (auto _ : state)
        benchmark::DoNotOptimize(CommonUtils::GetSettings(section, key));
    DVKT_Control_Reset();
}

void BM_SetSettings(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto dir = makeStore(n);
    const QString section = QStringLiteral("bench");
    const QString key = QStringLiteral("key%1").arg(n / 2);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(CommonUtils::SetSettings(section, key, QString::number(++i)));
    DVKT_Control_Reset();
}

}

BENCHMARK(BM_GetSettings)->Arg(10)->Arg(10000);
BENCHMARK(BM_SetSettings)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
