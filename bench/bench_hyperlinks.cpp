// Cost of ParseAndCreateHyperLinks on a short message and on texts of 1 KB,
// 10 KB and 100 KB; the cost per character must stay flat (linear growth).
#include "CommonUtils.h"

#include <benchmark/benchmark.h>

namespace {

// A message with plain words, a line break, angle brackets, text beyond
// Latin-1 and every kind of address.
QString sample()
{
    return QString::fromUtf8("Your balance is low. Top up at www.example.com or write to care@example.com;\n"
                             "help: http://example.com/help?id=7 \u4e2d\u6587\u8bf4\u660e <here> & "
                             "ftp://files.example.com/a.zip  https://pay.example.org ok. ");
}

QString textOf(int size)
{
    const QString unit = sample();
    QString text;
    while (text.size() < size)
        text += unit;
    text.truncate(size);
    return text;
}

void BM_ParseAndCreateHyperLinks(benchmark::State& state)
{
    const QString text = textOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CommonUtils::ParseAndCreateHyperLinks(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}

BENCHMARK(BM_ParseAndCreateHyperLinks)->Arg(160)->Arg(1024)->Arg(10 * 1024)->Arg(100 * 1024)->Complexity();

BENCHMARK_MAIN();
