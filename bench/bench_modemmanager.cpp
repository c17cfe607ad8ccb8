// From a modem's InterfacesAdded to the SDK's device event, over a fake
// ModemManager on a private bus (python3-dbusmock). The clock starts before
// the fake is asked to emit the signal and stops in the SDK's callback, so
// the figure also holds the fake's handling of that request: an upper bound.
#include "FakeModemManager.h"
#include "PrivateBus.h"
#include "sdk.h"
#include "sdk_control.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;

const int kWaitMs = 10000;
FakeModemManager* s_fake = nullptr;
std::atomic<Clock::rep> s_detectedAt{0};
QSemaphore s_detected;
QSemaphore s_removed;

bool onDeviceEvent(int code, void*)
{
    if (code == DVKT_EVENT_DEV_DETECTED) {
        s_detectedAt = Clock::now().time_since_epoch().count();
        s_detected.release();
    } else if (code == DVKT_EVENT_DEV_REMOVED) {
        s_removed.release();
    }
    return true;
}

void BM_InterfacesAddedToDeviceEvent(benchmark::State& state)
{
    for (auto _ : state) {
        const QString modem = s_fake->addModem(QStringLiteral("EC25"), QStringLiteral("26201"), QString(),
                                               FakeModemManager::Registered, false);
        const Clock::time_point start = Clock::now();
        s_fake->announce(modem);
        if (!s_detected.tryAcquire(1, kWaitMs)) {
            state.SkipWithError("no device event");
            break;
        }
        const Clock::time_point end{Clock::duration(s_detectedAt.load())};
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        s_fake->removeModem(modem);
        if (!s_removed.tryAcquire(1, kWaitMs)) {
            state.SkipWithError("no removal event");
            break;
        }
    }
}
BENCHMARK(BM_InterfacesAddedToDeviceEvent)->UseManualTime()->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir userData;
    qputenv("CANOPY_USER_DATA", userData.path().toLocal8Bit());
    qunsetenv("CANOPY_DEVICE_SOURCE");
    PrivateBus bus;
    if (bus.address().isEmpty())
        return 1;
    bus.useAsSystemBus();
    int status = 1;
    {
        FakeModemManager fake(bus.address());
        if (fake.isRunning()) {
            s_fake = &fake;
            DVKT_Control_StartDetection();
            DVKT_Control_FlushEvents();
            DVKT_DevSrv_RegisterDevMgrCallback(&onDeviceEvent);
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            DVKT_DevSrv_UnRegisterDevMgrCallback(&onDeviceEvent);
            DVKT_Control_Reset();
            status = 0;
        }
    }
    return status;
}
