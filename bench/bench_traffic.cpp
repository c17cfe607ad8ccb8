// The traffic page while connected, offscreen: once a second a look at the
// interface's counters (a fake counter tree the benchmark advances) and the
// page's figures, chart and status text brought up to date, as the plug-in
// does, for 20 s. BM_TrafficPageCpu gives the process's CPU time over that
// span as % of one core; the goal is at most 1 %.
#include "NetCounters.h"
#include "TrafficMeter.h"
#include "TrafficPage.h"
#include "TrafficText.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {
using Clock = std::chrono::steady_clock;
const int kSeconds = 20;
const double kGoalPercent = 1.0;
double s_percent = -1;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void writeCounter(const QString& folder, const char* name, quint64 value)
{
    QFile f(folder + QLatin1String(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray::number(value) + '\n');
}

void BM_TrafficPageCpu(benchmark::State& state)
{
    QTemporaryDir sys;
    const QString folder = sys.path() + QStringLiteral("/class/net/wwan0/statistics/");
    QDir().mkpath(folder);
    TrafficMeter meter{NetCounters(sys.path())};
    QWidget window;
    window.resize(720, 400);
    TrafficPage page(&meter, &window);
    page.resize(window.size());
    window.show();
    QString statusLine;
    quint64 rx = 0;
    quint64 tx = 0;
    int second = 0;
    // The plug-in's once-a-second work.
    QTimer look;
    look.setInterval(1000);
    QObject::connect(&look, &QTimer::timeout, [&] {
        rx += 150000 + quint64(second % 7) * 40000;
        tx += 20000 + quint64(second % 3) * 5000;
        ++second;
        writeCounter(folder, "rx_bytes", rx);
        writeCounter(folder, "tx_bytes", tx);
        meter.Sample(QStringLiteral("wwan0"), true, QDateTime::currentDateTime());
        statusLine = TrafficText::Speed(meter.Current().down) + TrafficText::Speed(meter.Current().up);
        page.Refresh();
    });
    for (auto _ : state) {
        look.start();
        QEventLoop loop;
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec();  // the first look's painting settles
        const double cpu0 = cpuSeconds();
        const Clock::time_point start = Clock::now();
        QTimer::singleShot(kSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = cpuSeconds() - cpu0;
        look.stop();
        state.SetIterationTime(wall);
        s_percent = 100.0 * cpu / wall;
        state.counters["cpu_percent"] = s_percent;
        state.counters["looks"] = second;
    }
}
BENCHMARK(BM_TrafficPageCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // A user-data folder of its own, and the plug-in's unit texts where the
    // page reads them: beside the benchmark.
    QTemporaryDir userData;
    qputenv("CANOPY_USER_DATA", userData.path().toLocal8Bit());
    const QString texts = QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/Traffic/");
    QDir().mkpath(texts);
    for (const char* lang : {"en-us", "de-de", "ar-sa"}) {
        const QString name = QStringLiteral("Traffic_%1.lang").arg(QLatin1String(lang));
        QFile::remove(texts + name);
        QFile::copy(QStringLiteral(CANOPY_APP_DIR "/plugins/Traffic/") + name, texts + name);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("traffic page, one update a second for %d s: %.3f %% of one core (goal: at most %.1f %%)\n", kSeconds,
                s_percent, kGoalPercent);
    return s_percent >= 0 && s_percent <= kGoalPercent ? 0 : 1;
}
