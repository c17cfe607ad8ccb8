// A container that loads N plug-ins (N = 10, 100, 1,000), each a copy of
// the minimal BenchPlugin under a name of its own in a folder of its own,
// against dlopen of the same files in a loop. Printed at the end: the cost
// per plug-in of both and what the container adds to dlopen.
#include "CommonUtils.h"
#include "PluginContainer.h"
#include "RatioReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <vector>

namespace {

const int kCounts[] = {10, 100, 1000};

// The folder of N plug-ins and their registry: P0.so ... P<N-1>.so, all
// active and common; P0 is the main frame.
struct PluginFolder {
    // In memory where the system has a memory file system: copying thousands
    // of libraries to a disk makes its own noise.
    QTemporaryDir dir{QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/bench_loading-XXXXXX") : QString()};
    int count = 0;
    QString lib() const { return dir.path() + "/pluginslib.xml"; }
    QString config() const { return dir.path() + "/PluginsConfig.xml"; }
    QString library(int i) const { return dir.path() + "/P" + QString::number(i) + ".so"; }
};

bool write(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}

std::unique_ptr<PluginFolder> makeFolder(int n)
{
    auto folder = std::make_unique<PluginFolder>();
    folder->count = n;
    QString lib = "<plugins><mainplugin>C-0</mainplugin>\n";
    QString common = "<common>";
    for (int i = 0; i < n; ++i) {
        const QString id = QString::number(i);
        if (!QFile::copy(QStringLiteral(BENCH_PLUGIN_PATH), folder->library(i)))
            return nullptr;
        lib += "<plugin><name>P" + id + "</name><clsid>C-" + id + "</clsid><url>P" + id
            + "</url><active>true</active><type>1</type><setting_title>false</setting_title><static>false</static></plugin>\n";
        common += "<item clsid=\"C-" + id + "\"/>";
    }
    if (!write(folder->lib(), lib + "</plugins>") || !write(folder->config(), "<config>" + common + "</common></config>"))
        return nullptr;
    return folder;
}

// dlopen of every library of the folder, as the plug-in loader opens one
// (every symbol bound at once), in seconds; then dlclose, which really
// unloads them, so the process is left as it was. False when one failed.
bool timeDlopen(const PluginFolder& folder, double* seconds)
{
    std::vector<QByteArray> paths;
    for (int i = 0; i < folder.count; ++i)
        paths.push_back(QFile::encodeName(folder.library(i)));
    std::vector<void*> handles(paths.size());
    const auto begin = std::chrono::steady_clock::now();
    for (size_t i = 0; i < paths.size(); ++i)
        handles[i] = ::dlopen(paths[i].constData(), RTLD_NOW);
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    bool all = true;
    for (void* handle : handles) {
        all = all && handle;
        if (handle)
            ::dlclose(handle);
    }
    return all;
}

// Construction and the bulk load, timed; the baseline is dlopen of the same
// libraries just before, in the same process. The plug-in loader keeps every
// library it loaded mapped for the life of the process, and each dlopen
// looks through all loaded ones: the baseline is taken in each round so that
// it sees as many as the container does. Each round loads fresh copies;
// making them, and the unload, are not timed.
void BM_ContainerLoad(benchmark::State& state)
{
    const int n = int(state.range(0));
    double dlopenSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<PluginFolder> folder = makeFolder(n);
        double seconds = 0;
        if (!folder || !timeDlopen(*folder, &seconds)) {
            state.SkipWithError("cannot make or open the plug-in libraries");
            break;
        }
        dlopenSeconds += seconds;
        CommonUtils::SetPluginLibraryPath(folder->dir.path());
        state.ResumeTiming();
        auto* c = new PluginContainer(folder->lib(), folder->config(), false);
        c->LoadAllStaticOrActivePlugin();
        state.PauseTiming();
        if (c->GetLoadedPluginClsids().size() != n)
            state.SkipWithError("not every plug-in loaded");
        delete c;
        state.ResumeTiming();
    }
    CommonUtils::SetPluginLibraryPath(QString());
    state.counters["dlopen_ms"] = dlopenSeconds * 1e3 / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void printPerPlugin(const RatioReporter& reporter)
{
    for (int n : kCounts) {
        const std::string name = "BM_ContainerLoad/" + std::to_string(n);
        const double ours = reporter.nanoseconds(name) / n / 1e6;
        const double base = reporter.counter(name, "dlopen_ms") / n;
        if (ours <= 0 || base <= 0)
            continue;
        std::printf("%4d plug-ins: %.3f ms per plug-in, dlopen %.3f ms: %.3f ms beyond dlopen (goal at most 0.3), "
                    "%.2fx\n",
                    n, ours, base, ours - base, ours / base);
    }
}

}

// Few rounds at 1,000: every round maps 1,000 more libraries for good.
BENCHMARK(BM_ContainerLoad)->Arg(10)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerLoad)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerLoad)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir userData;
    qputenv("CANOPY_USER_DATA", userData.path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.debug=false\ncanopy.warning=false\ncanopy.critical=false"));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printPerPlugin(reporter);
    return 0;
}
