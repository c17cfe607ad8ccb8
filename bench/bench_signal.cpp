// The modem's status in the demo's main window over a fake ModemManager on
// a private bus (the tests' fake), the framework run from a copy of the
// application folder, offscreen:
//  - BM_SettledCpu: with the signal and the registration changing once a
//    second for 20 s, the CPU the settled window's process spends (every
//    thread; the fake runs in a process of its own), as % of one core.
//  - BM_SignalToBars / BM_SignalToBareLabel: from asking the fake for a new
//    signal quality to the window's signal field painting its new bars,
//    against a bare QLabel on the GUI thread fed by the same D-Bus signal;
//    the ratio is printed. Both clocks also hold the fake's handling of the
//    request: upper bounds.
#include "FakeModemManager.h"
#include "AppCopy.h"
#include "EventWait.h"
#include "IMainFrameUIService.h"
#include "PrivateBus.h"
#include "RatioReporter.h"
#include "Startup.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {
using Clock = std::chrono::steady_clock;

const int kWaitMs = 30000;
const int kSettledSeconds = 20;
const char kModemInterface[] = "org.freedesktop.ModemManager1.Modem";
const char kModem3gpp[] = "org.freedesktop.ModemManager1.Modem.Modem3gpp";

FakeModemManager* s_fake = nullptr;
QString s_modem;
QWidget* s_field = nullptr;  // the window's signal field
QLabel* s_bare = nullptr;

// When its widget was last about to paint.
class PaintClock : public QObject {
public:
    Clock::time_point last;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            last = Clock::now();
        return false;
    }
};
PaintClock s_fieldPaint;
PaintClock s_barePaint;

// The bare label: PropertiesChanged of the modem, read on the GUI thread.
class BareFeed : public QObject {
    Q_OBJECT
public slots:
    void onChanged(const QDBusMessage& message)
    {
        if (message.arguments().size() < 2)
            return;
        const QVariantMap properties = qdbus_cast<QVariantMap>(message.arguments().at(1));
        const auto it = properties.constFind(QStringLiteral("SignalQuality"));
        if (it == properties.constEnd())
            return;
        uint percent = 0;
        bool recent = false;
        const QDBusArgument argument = it->value<QDBusArgument>();
        argument.beginStructure();
        argument >> percent >> recent;
        argument.endStructure();
        s_bare->setText(QStringLiteral("Signal %1 %").arg(percent));
    }
};
BareFeed s_feed;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the events until done() holds; false after kWaitMs.
template <typename Done>
bool runUntil(Done done)
{
    return EventWait::runUntil(done, kWaitMs);
}
using EventWait::runFor;

void BM_SettledCpu(benchmark::State& state)
{
    for (auto _ : state) {
        const double cpu0 = cpuSeconds();
        const Clock::time_point start = Clock::now();
        for (int second = 0; second < kSettledSeconds; ++second) {
            s_fake->setSignal(s_modem, second % 2 ? 30 : 70);
            s_fake->setProperty(s_modem, QLatin1String(kModem3gpp), QStringLiteral("RegistrationState"),
                                uint(second % 2 ? FakeModemManager::RegRoaming : FakeModemManager::RegHome));
            runFor(1000);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = cpuSeconds() - cpu0;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
    }
}
BENCHMARK(BM_SettledCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Alternates 20 % (one bar) and 80 % (four) and waits for the painting that
// shows it.
template <typename Shown>
void signalToPaint(benchmark::State& state, PaintClock& paint, Shown shown)
{
    int i = 0;
    for (auto _ : state) {
        const uint percent = ++i % 2 ? 20 : 80;
        const Clock::time_point start = Clock::now();
        s_fake->setSignal(s_modem, percent);
        if (!runUntil([&] { return shown(percent) && paint.last > start; })) {
            state.SkipWithError("the new signal was not drawn");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(paint.last - start).count());
        // Both are drawn before the next change.
        runUntil([&] { return s_fieldPaint.last > start && s_barePaint.last > start; });
    }
}

void BM_SignalToBars(benchmark::State& state)
{
    signalToPaint(state, s_fieldPaint,
                  [](uint percent) { return s_field->property("bars").toInt() == (percent == 20 ? 1 : 4); });
}
BENCHMARK(BM_SignalToBars)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_SignalToBareLabel(benchmark::State& state)
{
    signalToPaint(state, s_barePaint,
                  [](uint percent) { return s_bare->text() == QStringLiteral("Signal %1 %").arg(percent); });
}
BENCHMARK(BM_SignalToBareLabel)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);


int runBenchmarks(int argc, char** argv, QWidget* window)
{
    s_field = window->findChild<QWidget*>(QStringLiteral("StatusSignal"));
    if (!s_field || !runUntil([] { return s_field->property("bars").toInt() == 3; })) {
        std::fprintf(stderr, "bench_signal: the main window does not show the modem's signal\n");
        return 1;
    }
    s_field->installEventFilter(&s_fieldPaint);
    QLabel bare;
    s_bare = &bare;
    bare.installEventFilter(&s_barePaint);
    bare.show();
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.ModemManager1"), s_modem,
                                         QStringLiteral("org.freedesktop.DBus.Properties"),
                                         QStringLiteral("PropertiesChanged"), &s_feed, SLOT(onChanged(QDBusMessage)));
    // Settled: nothing left from the start.
    runFor(2000);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("state to drawn, window against a bare label", "BM_SignalToBars", "BM_SignalToBareLabel",
                        "at most 2x");
    return 0;
}
}

int main(int argc, char** argv)
{
    if (!AppCopy::inCopy())
        return AppCopy::run(argc, argv, CANOPY_APP_DIR, {{"CANOPY_DEVICE_SOURCE", "modemmanager"}});
    QApplication app(argc, argv);
    PrivateBus bus;
    if (bus.address().isEmpty())
        return 1;
    bus.useAsSystemBus();
    FakeModemManager fake(bus.address());
    if (!fake.isRunning())
        return 1;
    s_fake = &fake;
    s_modem = fake.addModem(QStringLiteral("EC25"), QStringLiteral("26201"), QString(), FakeModemManager::Registered,
                            false);
    int status = 1;
    {
        auto startup = std::make_unique<Startup>(true);
        IMainFrameUIService* frame = Startup::GetMainFrameService();
        QWidget* window = frame ? frame->GetMainWidget() : nullptr;
        if (window) {
            status = runBenchmarks(argc, argv, window);
            window->close();
        }
    }
    return status;
}

#include "bench_signal.moc"
