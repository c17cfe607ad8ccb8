// The demo's main window over ModemManager, on an X screen of its own
// (Xvfb), started the way the host starts it from a copy of the application
// folder, with no devices file: a fake ModemManager on a private bus stands
// in for the system bus. The status bar shows the fake modem's model and its
// network's name, and the plug-ins follow the modem's rules and its SIM's.
#include "CommonUtils.h"
#include "DemoWindow.h"
#include "FakeModemManager.h"
#include "InstalledTexts.h"
#include "LogCapture.h"
#include "PrivateBus.h"
#include "Startup.h"
#include "TestEnv.h"

#include <QMainWindow>
#include <QtTest>
#include <memory>

// Starts the demo; a failed start ends the test function.
#define START()                                                                                                        \
    do {                                                                                                               \
        start();                                                                                                       \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

namespace {
// Generous bound: a hang fails the test instead of blocking it.
const int kWaitMs = 30000;
const char kSim[] = "org.freedesktop.ModemManager1.Sim";
const char kNoModem[] = "No modem connected";

// What the status bar's device field of the watched window showed when the
// arrival chime was opened (its first log line); null until then.
QMainWindow* g_chimeWindow = nullptr;
QString g_statusAtChime;
QtMessageHandler g_nextHandler = nullptr;

void watchChime(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_chimeWindow && g_statusAtChime.isNull() && message.contains(QLatin1String("KwSoundWin: sendString: hwnd = ")))
        g_statusAtChime = DemoWindow::status(g_chimeWindow, "StatusDevice");
    if (g_nextHandler)
        g_nextHandler(type, context, message);
}
}

class TestModemWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void windowShowsTheModemAndItsOperator();
    void modemPluggedInAndOutWhileRunning();
    void arrivalShowsTheModemBeforeTheChime();
    void imsiRulesFollowTheSim();
    void serviceGoingAwayLeavesNoModem();
    void severalModemsShowTheOneInUse_data();
    void severalModemsShowTheOneInUse();

private:
    void start();
    QString status(const char* field) const;
    bool hasCallButton() const;

    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<FakeModemManager> m_fake;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Startup> m_startup;
    QMainWindow* m_window = nullptr;
};

void TestModemWindow::initTestCase()
{
    m_bus.reset(new PrivateBus);
    QVERIFY(!m_bus->address().isEmpty());
    m_bus->useAsSystemBus();
    qunsetenv("CANOPY_DEVICE_SOURCE");
}

void TestModemWindow::cleanupTestCase()
{
    m_bus.reset();
}

void TestModemWindow::init()
{
    m_env.reset(new TestEnv);
    m_fake.reset(new FakeModemManager(m_bus->address()));
    QVERIFY(m_fake->isRunning());
}

void TestModemWindow::cleanup()
{
    // A test function that ended while watching the chime.
    if (g_chimeWindow) {
        qInstallMessageHandler(g_nextHandler);
        g_chimeWindow = nullptr;
    }
    DemoWindow::stop(m_window, m_startup);
    m_env.reset();
    m_fake.reset();
}

void TestModemWindow::start()
{
    m_window = DemoWindow::start(m_startup, kWaitMs);
}

QString TestModemWindow::status(const char* field) const
{
    return DemoWindow::status(m_window, field);
}

bool TestModemWindow::hasCallButton() const
{
    return DemoWindow::button(m_window, "IDS_TOOL_CALL") != nullptr;
}

// The model as ModemManager reports it, trimmed, names the device rules:
// the demo's rules give this model the call plug-in.
void TestModemWindow::windowShowsTheModemAndItsOperator()
{
    m_fake->addModem(QStringLiteral(" EC25 "), QStringLiteral("26201"), m_fake->addSim("262011234567890"),
                     FakeModemManager::Registered, false);
    LogCapture log;
    START();
    QCOMPARE(status("StatusDevice"), QStringLiteral("Modem: EC25"));
    const QString name = InstalledTexts::listedName(QStringLiteral("262"), QStringLiteral("01"));
    QVERIFY2(!name.isEmpty(), "the operator list names the network");
    QTRY_COMPARE_WITH_TIMEOUT(status("StatusNetwork"), QStringLiteral("Network: ") + name, kWaitMs);
    QVERIFY(hasCallButton());
    QCOMPARE(log.matching(QStringLiteral("the devices come from ModemManager")).size(), 1);
}

void TestModemWindow::modemPluggedInAndOutWhileRunning()
{
    LogCapture log;
    START();
    QCOMPARE(status("StatusDevice"), QLatin1String(kNoModem));
    QCOMPARE(status("StatusNetwork"), QStringLiteral("No network"));
    QVERIFY(!hasCallButton());

    const QString modem = m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("20801"));
    QTRY_COMPARE_WITH_TIMEOUT(status("StatusDevice"), QStringLiteral("Modem: E3372"), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        status("StatusNetwork"),
        QStringLiteral("Network: ") + InstalledTexts::listedName(QStringLiteral("208"), QStringLiteral("01")), kWaitMs);
    // The model's rules: the call plug-in comes, and the arrival chime plays.
    QTRY_VERIFY_WITH_TIMEOUT(hasCallButton(), kWaitMs);
    QCOMPARE(log.matching(QStringLiteral("KwSoundWin: sendString: hwnd = ")).size(), 1);
    QCOMPARE(CommonUtils::GetSettings(QStringLiteral("DeviceMgr"), QStringLiteral("LastUsedDevice")),
             QStringLiteral("E3372"));

    m_fake->removeModem(modem);
    QTRY_COMPARE_WITH_TIMEOUT(status("StatusDevice"), QLatin1String(kNoModem), kWaitMs);
    QCOMPARE(status("StatusNetwork"), QStringLiteral("No network"));
}

// The chime of an arrival starts only once the status bar shows the model.
void TestModemWindow::arrivalShowsTheModemBeforeTheChime()
{
    START();
    QCOMPARE(status("StatusDevice"), QLatin1String(kNoModem));
    g_statusAtChime = QString();
    g_chimeWindow = m_window;
    g_nextHandler = qInstallMessageHandler(watchChime);
    m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("20801"));
    QTRY_VERIFY_WITH_TIMEOUT(!g_statusAtChime.isNull(), kWaitMs);
    QCOMPARE(g_statusAtChime, QStringLiteral("Modem: E3372"));
}

// The demo's IMSI rule for 262 07 removes the call plug-in that the E3372's
// rule adds; an IMSI without rules leaves the model's rules in force.
void TestModemWindow::imsiRulesFollowTheSim()
{
    const QString sim = m_fake->addSim(QString());
    m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26207"), sim, FakeModemManager::Registered, false);
    START();
    QCOMPARE(status("StatusDevice"), QStringLiteral("Modem: E3372"));
    QVERIFY(hasCallButton());

    m_fake->setProperty(sim, QLatin1String(kSim), QStringLiteral("Imsi"), QStringLiteral("262071234567890"));
    QTRY_VERIFY_WITH_TIMEOUT(!hasCallButton(), kWaitMs);
    QVERIFY(!CommonUtils::IsPluginAvailable(QStringLiteral("58A0343A-93DB-4ea2-92B4-C51589629381")));

    m_fake->setProperty(sim, QLatin1String(kSim), QStringLiteral("Imsi"), QStringLiteral("262011234567890"));
    QTRY_VERIFY_WITH_TIMEOUT(hasCallButton(), kWaitMs);
    QCOMPARE(status("StatusDevice"), QStringLiteral("Modem: E3372"));
}

void TestModemWindow::serviceGoingAwayLeavesNoModem()
{
    m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26201"), QString(), FakeModemManager::Registered,
                     false);
    START();
    QCOMPARE(status("StatusDevice"), QStringLiteral("Modem: E3372"));
    m_fake->stop();
    QTRY_COMPARE_WITH_TIMEOUT(status("StatusDevice"), QLatin1String(kNoModem), kWaitMs);
    QCOMPARE(status("StatusNetwork"), QStringLiteral("No network"));
    QVERIFY(m_window->isVisible());
}

// Two modems: the window names the one in use (the last used one while it
// is among them, else the first) and how many there are, with its rules;
// when one leaves, the window follows.
void TestModemWindow::severalModemsShowTheOneInUse_data()
{
    QTest::addColumn<QString>("stored");
    // Whether the K5160 is there from the start, or arrives later.
    QTest::addColumn<bool>("bothAtStart");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("callButton");
    QTest::addColumn<QString>("leaving");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<bool>("callAfter");
    // The E3372's rules add the call plug-in; the K5160's do not.
    QTest::newRow("none stored: the first; it leaves")
        << "" << true << "Modem: E3372 (2 modems)" << true << "E3372" << "Modem: K5160" << false;
    QTest::newRow("the second stored: the second; the other leaves")
        << "K5160" << true << "Modem: K5160 (2 modems)" << false << "E3372" << "Modem: K5160" << false;
    QTest::newRow("the second arrives: the first stays; the second leaves")
        << "" << false << "Modem: E3372 (2 modems)" << true << "K5160" << "Modem: E3372" << true;
}

void TestModemWindow::severalModemsShowTheOneInUse()
{
    QFETCH(QString, stored);
    QFETCH(bool, bothAtStart);
    QFETCH(QString, shown);
    QFETCH(bool, callButton);
    QFETCH(QString, leaving);
    QFETCH(QString, shownAfter);
    QFETCH(bool, callAfter);
    if (!stored.isEmpty())
        CommonUtils::SetSettings(QStringLiteral("DeviceMgr"), QStringLiteral("LastUsedDevice"), stored);
    QHash<QString, QString> modems;
    modems.insert(QStringLiteral("E3372"), m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26201"), QString(),
                                                            FakeModemManager::Registered, false));
    if (bothAtStart)
        modems.insert(QStringLiteral("K5160"), m_fake->addModem(QStringLiteral("K5160"), QStringLiteral("20801"),
                                                                QString(), FakeModemManager::Registered, false));
    START();
    if (!bothAtStart) {
        QCOMPARE(status("StatusDevice"), QStringLiteral("Modem: E3372"));
        modems.insert(QStringLiteral("K5160"), m_fake->addModem(QStringLiteral("K5160"), QStringLiteral("20801")));
    }
    QTRY_COMPARE_WITH_TIMEOUT(status("StatusDevice"), shown, kWaitMs);
    QCOMPARE(hasCallButton(), callButton);
    QCOMPARE(CommonUtils::GetSettings(QStringLiteral("DeviceMgr"), QStringLiteral("LastUsedDevice")),
             shown.section(QLatin1Char(' '), 1, 1));

    m_fake->removeModem(modems.value(leaving));
    QTRY_COMPARE_WITH_TIMEOUT(status("StatusDevice"), shownAfter, kWaitMs);
    QCOMPARE(hasCallButton(), callAfter);
}

QTEST_MAIN(TestModemWindow)
#include "tst_modemwindow.moc"
