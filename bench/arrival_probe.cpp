// One modem's arrival, timed from ModemManager's InterfacesAdded on a
// private bus (the tests' fake service) to the painting of the text that
// shows the modem's model, once the program has settled:
//   arrival_probe canopy  the demo's main window, run from a copy of the
//                         application folder with the host's log: its
//                         status bar's device field
//   arrival_probe bare    a bare QLabel that takes the model from the same
//                         signal, on the GUI thread
// Both clocks start just before the fake is asked to send the signal and
// stop at the paint event of the field that shows the model, so both also
// hold the fake's handling of the request. Prints "arrival drawn: <ms> ms".
// bench/arrival.sh runs it in turns.
#include "AppCopy.h"
#include "EventWait.h"
#include "FakeModemManager.h"
#include "HostLog.h"
#include "IMainFrameUIService.h"
#include "PrivateBus.h"
#include "Startup.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
using Clock = std::chrono::steady_clock;

const int kWaitMs = 30000;
const int kSettleMs = 2000;
const char kModel[] = "E3372";
const char kOperator[] = "26201";
const char kModemInterface[] = "org.freedesktop.ModemManager1.Modem";

// When its widget first began to paint the text wanted.
class PaintClock : public QObject {
public:
    PaintClock(QLabel* label, QString wanted)
        : m_pLabel(label)
        , m_strWanted(std::move(wanted))
    {
        label->installEventFilter(this);
    }
    bool drawnAfter(Clock::time_point start) const { return m_bSeen && m_painted > start; }
    Clock::time_point painted() const { return m_painted; }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_bSeen && m_pLabel->text() == m_strWanted) {
            m_painted = Clock::now();
            m_bSeen = true;
        }
        return false;
    }

private:
    QLabel* m_pLabel;
    QString m_strWanted;
    Clock::time_point m_painted;
    bool m_bSeen = false;
};

// The bare label's feed: the model of a modem that InterfacesAdded announces.
class BareFeed : public QObject {
    Q_OBJECT
public:
    explicit BareFeed(QLabel* label)
        : m_pLabel(label)
    {
    }
public slots:
    void onAdded(const QDBusMessage& message)
    {
        if (message.arguments().size() < 2)
            return;
        const auto interfaces = qdbus_cast<QMap<QString, QVariantMap>>(message.arguments().at(1));
        const QString model = interfaces.value(QLatin1String(kModemInterface)).value(QStringLiteral("Model")).toString();
        if (!model.isEmpty())
            m_pLabel->setText(QStringLiteral("Modem: ") + model);
    }

private:
    QLabel* m_pLabel;
};

// Settles, announces the modem and waits for its model to be drawn.
int timeArrival(FakeModemManager& fake, QLabel* field)
{
    PaintClock clock(field, QStringLiteral("Modem: ") + QLatin1String(kModel));
    EventWait::runFor(kSettleMs);
    const QString modem = fake.addModem(QLatin1String(kModel), QLatin1String(kOperator), QString(),
                                        FakeModemManager::Registered, false);
    const Clock::time_point start = Clock::now();
    fake.announce(modem);
    if (!EventWait::runUntil([&] { return clock.drawnAfter(start); }, kWaitMs)) {
        std::fprintf(stderr, "arrival_probe: the modem's model was not drawn\n");
        return 1;
    }
    std::printf("arrival drawn: %.3f ms\n", std::chrono::duration<double, std::milli>(clock.painted() - start).count());
    std::fflush(stdout);
    return 0;
}

int bare(FakeModemManager& fake)
{
    QLabel label(QStringLiteral("No modem connected"));
    label.resize(300, 30);
    label.show();
    BareFeed feed(&label);
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.ModemManager1"),
                                         QStringLiteral("/org/freedesktop/ModemManager1"),
                                         QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                         QStringLiteral("InterfacesAdded"), &feed, SLOT(onAdded(QDBusMessage)));
    return timeArrival(fake, &label);
}

int canopy(FakeModemManager& fake)
{
    // As the host logs, without --verbose.
    HostLog::setDefaultRules(false);
    HostLog log(HostLog::defaultPath(), false);
    auto startup = std::make_unique<Startup>(true);
    IMainFrameUIService* frame = Startup::GetMainFrameService();
    auto* window = frame ? qobject_cast<QMainWindow*>(frame->GetMainWidget()) : nullptr;
    auto* field = window ? window->statusBar()->findChild<QLabel*>(QStringLiteral("StatusDevice")) : nullptr;
    if (!field) {
        std::fprintf(stderr, "arrival_probe: the main window has no device field\n");
        return 1;
    }
    const int status = timeArrival(fake, field);
    window->close();
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    const bool isBare = argc == 2 && std::strcmp(argv[1], "bare") == 0;
    if (!isBare && !(argc == 2 && std::strcmp(argv[1], "canopy") == 0)) {
        std::fprintf(stderr, "usage: arrival_probe canopy|bare\n");
        return 2;
    }
    // The framework from a copy of the application folder, on the display
    // this process was given.
    if (!isBare && !AppCopy::inCopy())
        return AppCopy::run(argc, argv, CANOPY_APP_DIR,
                            {{"CANOPY_DEVICE_SOURCE", "modemmanager"}, {"QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM")}});
    QApplication app(argc, argv);
    PrivateBus bus;
    if (bus.address().isEmpty())
        return 1;
    bus.useAsSystemBus();
    FakeModemManager fake(bus.address());
    if (!fake.isRunning())
        return 1;
    return isBare ? bare(fake) : canopy(fake);
}

#include "arrival_probe.moc"
