// The plug-in registry at 20, 200 and 2,000 plug-ins with ten rules each:
// construction from the files, IsCustomizationForDevice,
// HandleDeviceSwitched; and the cached GetPlugin path.
#include "PluginContainer.h"
#include "sdk_control.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Each benchmark has makeFiles generate a library file and a configuration file in a temporary
// folder and builds a PluginContainer from the two paths. The Files object owns that folder, which
// is deleted with it, so it is declared before the container and outlives it. The plug-in count
// comes from the benchmark's argument, except in the cached lookup, which uses 200. The user data
// folder and the log filter are set in main before the first container exists.
struct Files {
    QTemporaryDir dir;
    QString lib() const { return dir.path() + "/pluginslib.xml"; }
    QString config() const { return dir.path() + "/PluginsConfig.xml"; }
};

void write(const QString& path, const QString& text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
}

// n plug-ins, all common; ten device rules per plug-in over Dev0..Dev9.
std::unique_ptr<Files> makeFiles(int n)
{
    // QTemporaryDir cannot be copied, so the pair is handed out by pointer.
    auto files = std::make_unique<Files>();
    QString lib = "<plugins><mainplugin>C-0</mainplugin>\n";
    QString common = "<common>";
    for (int i = 0; i < n; ++i) {
        const QString id = QString::number(i);
        // Plug-in 1 alone names FixA, the library BM_GetPluginCached loads as C-1; that lookup
        // needs n to be at least 2.
        lib += "<plugin><name>P" + id + "</name><clsid>C-" + id + "</clsid><url>" + (i == 1 ? "FixA" : "NoLib")
            + "</url><active>true</active><type>0</type><setting_title>true</setting_title><static>false</static></plugin>\n";
        common += "<item clsid=\"C-" + id + "\"/>";
    }
    QString config = "<config>" + common + "</common>\n";
    for (int d = 0; d < 10; ++d) {
        config += "<device name=\"Dev" + QString::number(d) + "\"><plugin>";
        // Adds and removes alternate: Dev0 removes C-0 and adds C-1, Dev1 does the reverse, so a
        // step to the next device flips the rule of each plug-in.
        for (int i = 0; i < n; ++i)
            config += QString((i + d) % 2 ? "<add" : "<remove") + " clsid=\"C-" + QString::number(i) + "\"/>";
        config += "</plugin></device>\n";
    }
    write(files->lib(), lib + "</plugins>");
    write(files->config(), config + "</config>");
    return files;
}

void BM_Construct(benchmark::State& state)
{
    auto files = makeFiles(int(state.range(0)));
    for (auto _ : state) {
        // Made on the heap so that the delete can fall inside the paused stretch.
        auto* c = new PluginContainer(files->lib(), files->config(), false);
        state.PauseTiming();
        delete c;
        state.ResumeTiming();
    }
}

void BM_IsCustomizationForDevice(benchmark::State& state)
{
    auto files = makeFiles(int(state.range(0)));
    PluginContainer c(files->lib(), files->config(), false);
    // The generated devices are Dev0 to Dev9, so this name matches none of them.
    for (auto _ : state)
        benchmark::DoNotOptimize(c.IsCustomizationForDevice("Unknown"));
}

void BM_HandleDeviceSwitched(benchmark::State& state)
{
    auto files = makeFiles(int(state.range(0)));
    PluginContainer c(files->lib(), files->config(), false);
    int d = 0;
    for (auto _ : state) {
        QList<QString> on, off;
        // The counter moves on with each pass, so no call repeats the device before it; after Dev9
        // comes Dev0 again.
        c.HandleDeviceSwitched(QStringLiteral("Dev%1").arg(d++ % 10), on, off);
        benchmark::DoNotOptimize(on);
    }
}

void BM_GetPluginCached(benchmark::State& state)
{
    auto files = makeFiles(200);
    PluginContainer c(files->lib(), files->config(), false);
    // This first call does the loading before the clock starts, which leaves the loop with
    // repeated lookups.
    if (!c.GetPlugin("C-1", 0))
        state.SkipWithError("fixture plug-in FixA.so not beside the benchmark");
    for (auto _ : state)
        benchmark::DoNotOptimize(c.GetPlugin("C-1", 0));
}

}

// Each size is ten times the last, so a linear cost shows as a tenfold time.
BENCHMARK(BM_Construct)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsCustomizationForDevice)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandleDeviceSwitched)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetPluginCached);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // the container's plug-in folder is the program's
    QTemporaryDir userData;
    qputenv("CANOPY_USER_DATA", userData.path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.debug=false\ncanopy.warning=false\ncanopy.critical=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
