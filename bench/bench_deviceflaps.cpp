// 1,000 flaps of a modem (it leaves and comes back, as the SDK reports it)
// through the device manager and the demo's main window: the CPU time of
// the whole process, every thread, from the first event until the window
// has followed the last one. The framework runs from a copy of the
// application folder, offscreen, with canopy's own log file.
#include "HostLog.h"
#include "AppCopy.h"
#include "EventWait.h"
#include "IMainFrameUIService.h"
#include "Startup.h"
#include "sdk_control.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
const int kFlaps = 1000;
const int kWaitMs = 30000;
// Ample for events the device manager merged to be followed.
const int kSettleMs = 300;
const char kModel[] = "E3372";

QLabel* s_device = nullptr;

void report(bool present)
{
    const char* names[] = {kModel};
    DVKT_Control_SetDevices(names, present ? 1 : 0);
    DVKT_Control_RaiseEvent(DVKT_SOURCE_DEV_MGR, present ? DVKT_EVENT_DEV_DETECTED : DVKT_EVENT_DEV_REMOVED);
}

bool showsTheModem()
{
    return s_device && s_device->text().contains(QLatin1String(kModel));
}

using EventWait::runFor;

void BM_ModemFlaps(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < kFlaps; ++i) {
            report(false);
            report(true);
        }
        DVKT_Control_FlushEvents();
        runFor(kSettleMs);
        if (!showsTheModem()) {
            state.SkipWithError("the window does not show the modem after the flaps");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFlaps);
}
BENCHMARK(BM_ModemFlaps)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}

int main(int argc, char** argv)
{
    if (!AppCopy::inCopy())
        return AppCopy::run(argc, argv, CANOPY_APP_DIR, {{"CANOPY_DEVICE_SOURCE", "file"}});
    QApplication app(argc, argv);
    HostLog log(HostLog::defaultPath(), false);
    QFile devices(QFile::decodeName(qgetenv("CANOPY_USER_DATA")) + QStringLiteral("/devices.conf"));
    if (!devices.open(QIODevice::WriteOnly) || devices.write(QByteArray("device=") + kModel + "\n") <= 0)
        return 1;
    devices.close();
    auto startup = std::make_unique<Startup>(true);
    IMainFrameUIService* frame = Startup::GetMainFrameService();
    QWidget* window = frame ? frame->GetMainWidget() : nullptr;
    s_device = window ? window->findChild<QLabel*>(QStringLiteral("StatusDevice")) : nullptr;
    QElapsedTimer waited;
    waited.start();
    while (!showsTheModem() && waited.elapsed() < kWaitMs)
        runFor(50);
    if (!showsTheModem()) {
        std::fprintf(stderr, "bench_deviceflaps: the main window did not show the modem\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    window->close();
    startup.reset();
    return 0;
}
