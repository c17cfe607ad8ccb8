// The demo's main window over ModemManager, on an X screen of its own
// (Xvfb), started the way the host starts it from a copy of the application
// folder, with no devices file: a fake ModemManager on a private bus stands
// in for the system bus. The status bar shows the fake modem's model and its
// network's name, and the plug-ins follow the modem's rules and its SIM's.
// The modem's signal, technology and registration are shown as they change,
// the device page lists its facts, and a locked SIM gets the unlock dialog.
#include "CommonUtils.h"
#include "DemoWindow.h"
#include "FakeModemManager.h"
#include "IPluginContainer.h"
#include "InstalledTexts.h"
#include "LogCapture.h"
#include "PrivateBus.h"
#include "Startup.h"
#include "TestEnv.h"
#include "sdk.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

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

const char kModem3gpp[] = "org.freedesktop.ModemManager1.Modem.Modem3gpp";
const char kModemInterface[] = "org.freedesktop.ModemManager1.Modem";
// The SIM's codes in the unlock tests: digits found in none of the fake's
// other numbers (IMEI, IMSI, own number).
const char kPin[] = "7294";
const char kWrongPin[] = "5861";
const char kPuk[] = "93175284";
const char kWrongPuk[] = "86420975";
const char kNewPin[] = "6048";

// The open unlock dialog's pane, or null.
QWidget* unlockPane()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("SimPinDialog") && top->isVisible())
            return top->findChild<QWidget*>(QStringLiteral("SimPinPane"));
    }
    return nullptr;
}

QString paneText(const char* label)
{
    QWidget* pane = unlockPane();
    auto* widget = pane ? pane->findChild<QLabel*>(QLatin1String(label)) : nullptr;
    return widget && widget->isVisible() ? widget->text() : QString();
}

// The menu command that switches to the language (de-de, ar-sa or en-us).
const char* languageCommand(const QString& language)
{
    return language == QLatin1String("de-de")   ? "IDS_MENU_LANG_DE"
           : language == QLatin1String("ar-sa") ? "IDS_MENU_LANG_AR"
                                                : "IDS_MENU_LANG_EN";
}

// What the open pane shows while the SIM checks a code.
struct CheckingState {
    bool seen = false;  // read at all
    QString checking;   // the checking text, empty while hidden
    QString error;
    int enabledInputs = -1;  // of the entries and buttons
};

CheckingState checkingState()
{
    CheckingState state;
    state.seen = true;
    state.checking = paneText("SimPinChecking");
    state.error = paneText("SimPinError");
    state.enabledInputs = 0;
    if (QWidget* pane = unlockPane()) {
        for (const char* name : {"SimPinCode", "SimPinOk", "SimPinCancel"}) {
            auto* input = pane->findChild<QWidget*>(QLatin1String(name));
            state.enabledInputs += input && input->isEnabled() ? 1 : 0;
        }
    }
    return state;
}

// Types the codes into the pane's entries and presses its Unlock button.
void enterCodes(const QString& code, const QString& newPin = QString())
{
    QWidget* pane = unlockPane();
    QVERIFY(pane);
    auto* entry = pane->findChild<QLineEdit*>(QStringLiteral("SimPinCode"));
    QVERIFY(entry && entry->echoMode() == QLineEdit::Password);
    entry->setFocus();
    QTest::keyClicks(entry, code);
    if (!newPin.isEmpty()) {
        auto* second = pane->findChild<QLineEdit*>(QStringLiteral("SimPinNewPin"));
        QVERIFY(second && second->isVisible());
        QTest::keyClicks(second, newPin);
    }
    auto* unlock = pane->findChild<QPushButton*>(QStringLiteral("SimPinOk"));
    QVERIFY(unlock);
    QTest::mouseClick(unlock, Qt::LeftButton);
}

// Every file under the folder, read whole.
QByteArray allFiles(const QString& folder)
{
    QByteArray content;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            content += file.readAll();
    }
    return content;
}

// Whether a probe held when a label first painted a text.
class FirstPaint : public QObject {
public:
    FirstPaint(QLabel* label, QString text, std::function<bool()> probe)
        : m_pLabel(label)
        , m_strText(std::move(text))
        , m_probe(std::move(probe))
    {
        label->installEventFilter(this);
    }
    bool seen = false;
    bool probed = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen && m_pLabel->text() == m_strText) {
            seen = true;
            probed = m_probe();
        }
        return false;
    }

private:
    QLabel* m_pLabel;
    QString m_strText;
    std::function<bool()> m_probe;
};

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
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
    void arrivalDrawsTheModelBeforeFollowingIt_data();
    void arrivalDrawsTheModelBeforeFollowingIt();
    void imsiRulesFollowTheSim();
    void serviceGoingAwayLeavesNoModem();
    void severalModemsShowTheOneInUse_data();
    void severalModemsShowTheOneInUse();
    void signalBarsFollowTheModem();
    void technologyAndRegistrationShown_data();
    void technologyAndRegistrationShown();
    void devicePageListsTheModemsFacts();
    void wrongPinThenRightOne();
    void pukAndNewPinAfterTheLastPinTry();
    void windowGoesOnWhileTheSimChecks();
    void dialogClosedWhileTheSimChecks();
    void statusAndUnlockFollowTheLanguage();

private:
    void start();
    QString status(const char* field) const;
    QToolButton* signalButton() const;
    QWidget* signalField() const;
    void startLocked(int lock, int pinTries, QString* modem = nullptr);
    void expectNoSecrets(const LogCapture& log, const QStringList& codes);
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
    // The chime follows the status bar's update, on a later turn of the loop.
    QTRY_COMPARE_WITH_TIMEOUT(log.matching(QStringLiteral("KwSoundWin: sendString: hwnd = ")).size(), 1, kWaitMs);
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

// An arriving modem's model is drawn in the status bar before the window
// follows the modem (the device manager's deviceChanged, the rules' call
// button), also when the same modem comes back.
void TestModemWindow::arrivalDrawsTheModelBeforeFollowingIt_data()
{
    QTest::addColumn<bool>("again");
    QTest::newRow("first arrival") << false;
    QTest::newRow("back after leaving") << true;
}

void TestModemWindow::arrivalDrawsTheModelBeforeFollowingIt()
{
    QFETCH(bool, again);
    START();
    QObject* manager =
        Startup::GetPluginContainer()->GetPlugin(QStringLiteral("8772F2BF-3227-4203-AFDD-DBAD1E9D1F98"), 4097);
    QVERIFY(manager);
    auto* field = m_window->statusBar()->findChild<QLabel*>(QStringLiteral("StatusDevice"));
    QVERIFY(field);
    if (again) {
        const QString modem = m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("20801"));
        QTRY_VERIFY_WITH_TIMEOUT(hasCallButton(), kWaitMs);
        m_fake->removeModem(modem);
        QTRY_COMPARE_WITH_TIMEOUT(status("StatusDevice"), QLatin1String(kNoModem), kWaitMs);
    }
    QVERIFY(again || !hasCallButton());
    QSignalSpy followed(manager, SIGNAL(deviceChanged(QString)));
    FirstPaint paint(field, QStringLiteral("Modem: E3372"), [&followed] { return !followed.isEmpty(); });
    m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("20801"));
    QTRY_VERIFY_WITH_TIMEOUT(paint.seen, kWaitMs);
    QVERIFY2(!paint.probed, "the model was first drawn after the device was followed");
    QTRY_VERIFY_WITH_TIMEOUT(!followed.isEmpty(), kWaitMs);
    QVERIFY(hasCallButton());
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

QToolButton* TestModemWindow::signalButton() const
{
    return DemoWindow::button(m_window, "IDS_MENU_CONNECT");
}

QWidget* TestModemWindow::signalField() const
{
    return m_window->findChild<QWidget*>(QStringLiteral("StatusSignal"));
}

// The signal as bars on the toolbar's connect button and in the status bar,
// the number in their tooltips and accessible names; the button's picture
// changes with the bars.
void TestModemWindow::signalBarsFollowTheModem()
{
    const QString modem = m_fake->addModem(QStringLiteral("EC25"), QStringLiteral("26201"), QString(),
                                           FakeModemManager::Registered, false);
    START();
    QToolButton* button = signalButton();
    QWidget* field = signalField();
    QVERIFY(button && field);
    QVERIFY(field->isVisible());
    QCOMPARE(accessibleName(field), QStringLiteral("Signal 55 %"));
    QVERIFY2(accessibleName(button).endsWith(QLatin1String(", Signal 55 %")), qPrintable(accessibleName(button)));
    QVERIFY(button->toolTip().endsWith(QLatin1String("\nSignal 55 %")));
    const QImage at55 = button->icon().pixmap(24, 24).toImage();

    struct Step {
        uint percent;
        const char* name;
        int bars;
    };
    const Step steps[] = {{20, "Signal 20 %", 1}, {80, "Signal 80 %", 4}, {5, "Signal 5 %", 0}};
    QImage before = at55;
    for (const Step& step : steps) {
        m_fake->setSignal(modem, step.percent);
        QTRY_COMPARE_WITH_TIMEOUT(accessibleName(field), QLatin1String(step.name), kWaitMs);
        QCOMPARE(field->property("bars").isValid() ? field->property("bars").toInt() : -1, step.bars);
        QTRY_VERIFY_WITH_TIMEOUT(accessibleName(button).endsWith(QLatin1String(", ") + QLatin1String(step.name)),
                                 kWaitMs);
        const QImage now = button->icon().pixmap(24, 24).toImage();
        QVERIFY2(now != before, step.name);
        before = now;
    }
    // The same bars as at the start: the same picture.
    m_fake->setSignal(modem, 60);
    QTRY_COMPARE_WITH_TIMEOUT(accessibleName(field), QStringLiteral("Signal 60 %"), kWaitMs);
    QCOMPARE(button->icon().pixmap(24, 24).toImage(), at55);
}

void TestModemWindow::technologyAndRegistrationShown_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("technology");
    QTest::addColumn<QString>("registration");
    using F = FakeModemManager;
    QTest::newRow("3G") << kModemInterface << "AccessTechnologies" << uint(F::TechUmts | F::TechHspa) << "3G"
                        << "Home network";
    QTest::newRow("2G") << kModemInterface << "AccessTechnologies" << uint(F::TechEdge) << "2G" << "Home network";
    QTest::newRow("5G") << kModemInterface << "AccessTechnologies" << uint(F::Tech5gNr | F::TechLte) << "5G"
                        << "Home network";
    QTest::newRow("roaming") << kModem3gpp << "RegistrationState" << uint(F::RegRoaming) << "4G" << "Roaming";
    QTest::newRow("searching") << kModem3gpp << "RegistrationState" << uint(F::RegSearching) << "4G"
                               << "Searching for a network";
    QTest::newRow("denied") << kModem3gpp << "RegistrationState" << uint(F::RegDenied) << "4G"
                            << "Network refused the SIM";
}

// The fake modem starts on LTE in its home network.
void TestModemWindow::technologyAndRegistrationShown()
{
    QFETCH(QString, interface);
    QFETCH(QString, name);
    QFETCH(uint, value);
    QFETCH(QString, technology);
    QFETCH(QString, registration);
    const QString modem = m_fake->addModem(QStringLiteral("EC25"), QStringLiteral("26201"), QString(),
                                           FakeModemManager::Registered, false);
    START();
    QCOMPARE(status("StatusTechnology"), QStringLiteral("4G"));
    QCOMPARE(status("StatusRegistration"), QStringLiteral("Home network"));
    m_fake->setProperty(modem, interface, name, value);
    QTRY_COMPARE_WITH_TIMEOUT(status("StatusTechnology"), technology, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(status("StatusRegistration"), registration, kWaitMs);
    QCOMPARE(status("StatusDevice"), QStringLiteral("Modem: EC25"));
}

// The EC25's rules bring the device page: its facts as the modem tells
// them, selectable, and following a change.
void TestModemWindow::devicePageListsTheModemsFacts()
{
    const QString modem = m_fake->addModem(QStringLiteral("EC25"), QStringLiteral("26201"),
                                           m_fake->addSim(QStringLiteral("262011234567890")),
                                           FakeModemManager::Registered, false);
    START();
    auto* selector = m_window->findChild<QComboBox*>(QStringLiteral("PageSelector"));
    QVERIFY(selector);
    QTRY_VERIFY_WITH_TIMEOUT(selector->findText(QStringLiteral("Device")) >= 0, kWaitMs);
    selector->setCurrentIndex(selector->findText(QStringLiteral("Device")));
    emit selector->activated(selector->currentIndex());
    auto* page = m_window->findChild<QWidget*>(QStringLiteral("DeviceInfoPage"));
    QVERIFY(page);
    QTRY_VERIFY_WITH_TIMEOUT(page->isVisible(), kWaitMs);
    const QList<QPair<const char*, QString>> expected = {
        {"Manufacturer", QLatin1String(FakeModemManager::kManufacturer)},
        {"Model", QStringLiteral("EC25")},
        {"Revision", QLatin1String(FakeModemManager::kRevision)},
        {"Imei", QLatin1String(FakeModemManager::kImei)},
        {"Imsi", QStringLiteral("262011234567890")},
        {"Operator", QLatin1String(FakeModemManager::kOperatorName)},
        {"OwnNumber", QLatin1String(FakeModemManager::kOwnNumber)},
    };
    for (const auto& field : expected) {
        auto* value = page->findChild<QLabel*>(QStringLiteral("DeviceInfo_") + QLatin1String(field.first));
        QVERIFY2(value, field.first);
        QTRY_COMPARE_WITH_TIMEOUT(value->text(), field.second, kWaitMs);
        QCOMPARE(value->textFormat(), Qt::PlainText);
        QVERIFY(value->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        QVERIFY(value->focusPolicy() & Qt::TabFocus);
        QVERIFY2(!accessibleName(value).isEmpty(), field.first);
    }
    // Markup from the network stays text.
    m_fake->setProperty(modem, QLatin1String(kModem3gpp), QStringLiteral("OperatorName"),
                        QStringLiteral("<b>Other</b> Net"));
    auto* name = page->findChild<QLabel*>(QStringLiteral("DeviceInfo_Operator"));
    QTRY_COMPARE_WITH_TIMEOUT(name->text(), QStringLiteral("<b>Other</b> Net"), kWaitMs);
}

// Starts the demo with an EC25 whose SIM asks for a code (the fake's codes
// kPin and kPuk) and waits for the unlock dialog; the modem into modem.
void TestModemWindow::startLocked(int lock, int pinTries, QString* modem)
{
    const QString sim = m_fake->addSim(QStringLiteral("262011234567890"));
    const QString path =
        m_fake->addModem(QStringLiteral("EC25"), QStringLiteral("26201"), sim, FakeModemManager::Registered, false);
    if (modem)
        *modem = path;
    m_fake->lockSim(path, sim, QLatin1String(kPin), QLatin1String(kPuk), lock, pinTries);
    START();
    QTRY_VERIFY_WITH_TIMEOUT(unlockPane(), kWaitMs);
}

// Neither the log lines (every category, debug included) nor any file the
// program wrote (settings, crash record, ...) hold a code.
void TestModemWindow::expectNoSecrets(const LogCapture& log, const QStringList& codes)
{
    const QString lines = log.lines().join(QLatin1Char('\n'));
    const QByteArray files = allFiles(m_env->userData());
    QVERIFY(!files.isEmpty());
    for (const QString& code : codes) {
        QVERIFY2(!lines.contains(code), qPrintable(code));
        QVERIFY2(!files.contains(code.toLatin1()), qPrintable(code));
    }
}

void TestModemWindow::wrongPinThenRightOne()
{
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.*=true"));
    LogCapture log;
    startLocked(FakeModemManager::LockSimPin, 3);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(paneText("SimPinTries"), QStringLiteral("Tries left: 3"));
    QCOMPARE(paneText("SimPinError"), QString());
    QWidget* entry = unlockPane()->findChild<QLineEdit*>(QStringLiteral("SimPinCode"));
    QCOMPARE(accessibleName(entry), QStringLiteral("PIN"));
    // Too short: refused before the SIM is asked.
    enterCodes(QStringLiteral("12"));
    QCOMPARE(paneText("SimPinError"), QStringLiteral("A PIN has 4 to 8 digits."));
    QCOMPARE(paneText("SimPinTries"), QStringLiteral("Tries left: 3"));
    enterCodes(QLatin1String(kWrongPin));
    QTRY_COMPARE_WITH_TIMEOUT(paneText("SimPinError"), QStringLiteral("The PIN is not correct."), kWaitMs);
    QCOMPARE(paneText("SimPinTries"), QStringLiteral("Tries left: 2"));
    QCOMPARE(static_cast<QLineEdit*>(entry)->text(), QString());
    enterCodes(QLatin1String(kPin));
    QTRY_VERIFY_WITH_TIMEOUT(!unlockPane(), kWaitMs);
    // Unlocked, it stays closed as the status goes on changing.
    QTest::qWait(300);
    QVERIFY(!unlockPane());
    QLoggingCategory::setFilterRules(QString());
    expectNoSecrets(log, {QLatin1String(kPin), QLatin1String(kWrongPin)});
}

void TestModemWindow::pukAndNewPinAfterTheLastPinTry()
{
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.*=true"));
    LogCapture log;
    QString modem;
    startLocked(FakeModemManager::LockSimPin, 1, &modem);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(paneText("SimPinTries"), QStringLiteral("Tries left: 1"));
    enterCodes(QLatin1String(kWrongPin));
    QTRY_COMPARE_WITH_TIMEOUT(paneText("SimPinError"),
                              QStringLiteral("The PIN was wrong too often. The SIM card now asks for its PUK."),
                              kWaitMs);
    QCOMPARE(paneText("SimPinTries"), QStringLiteral("Tries left: 10"));
    QCOMPARE(paneText("SimPinPrompt"),
             QStringLiteral("Your SIM card is blocked. Enter its PUK (8 digits) and choose a new PIN."));
    QWidget* newPin = unlockPane()->findChild<QLineEdit*>(QStringLiteral("SimPinNewPin"));
    QVERIFY(newPin->isVisible());
    QCOMPARE(accessibleName(newPin), QStringLiteral("New PIN"));
    enterCodes(QLatin1String(kWrongPuk), QLatin1String(kNewPin));
    QTRY_COMPARE_WITH_TIMEOUT(paneText("SimPinError"), QStringLiteral("The PUK is not correct."), kWaitMs);
    QCOMPARE(paneText("SimPinTries"), QStringLiteral("Tries left: 9"));
    enterCodes(QLatin1String(kPuk), QLatin1String(kNewPin));
    QTRY_VERIFY_WITH_TIMEOUT(!unlockPane(), kWaitMs);
    // The SIM asks again: the new PIN is the one.
    m_fake->setProperty(modem, QLatin1String(kModemInterface), QStringLiteral("UnlockRequired"),
                        uint(FakeModemManager::LockSimPin));
    QTRY_VERIFY_WITH_TIMEOUT(unlockPane(), kWaitMs);
    enterCodes(QLatin1String(kNewPin));
    QTRY_VERIFY_WITH_TIMEOUT(!unlockPane(), kWaitMs);
    QLoggingCategory::setFilterRules(QString());
    expectNoSecrets(log, {QLatin1String(kWrongPin), QLatin1String(kWrongPuk), QLatin1String(kPuk),
                          QLatin1String(kNewPin)});
}

// While the SIM has not answered (its service stopped), the window's events
// go on: an event posted before the Unlock press is handled while the pane
// shows that it checks, with nothing to enter or press. The answer, once the
// service goes on, is shown as ever.
void TestModemWindow::windowGoesOnWhileTheSimChecks()
{
    startLocked(FakeModemManager::LockSimPin, 3);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(checkingState().checking, QString());
    QCOMPARE(checkingState().enabledInputs, 3);
    QVERIFY(m_fake->suspend());
    CheckingState duringCall;
    QTimer::singleShot(0, this, [&duringCall] { duringCall = checkingState(); });
    enterCodes(QLatin1String(kWrongPin));
    QTRY_VERIFY_WITH_TIMEOUT(duringCall.seen, kWaitMs);
    m_fake->resume();
    QCOMPARE(duringCall.checking, QStringLiteral("Checking…"));
    QCOMPARE(duringCall.error, QString());
    QCOMPARE(duringCall.enabledInputs, 0);
    QTRY_COMPARE_WITH_TIMEOUT(paneText("SimPinError"), QStringLiteral("The PIN is not correct."), kWaitMs);
    QCOMPARE(paneText("SimPinTries"), QStringLiteral("Tries left: 2"));
    QCOMPARE(checkingState().checking, QString());
    QCOMPARE(checkingState().enabledInputs, 3);
    enterCodes(QLatin1String(kPin));
    QTRY_VERIFY_WITH_TIMEOUT(!unlockPane(), kWaitMs);
}

// The dialog closed by the user before the SIM answers is gone for good: the
// late answer reaches nothing, the SIM still takes the code. Meanwhile the
// pane says that it checks in the language chosen.
void TestModemWindow::dialogClosedWhileTheSimChecks()
{
    startLocked(FakeModemManager::LockSimPin, 3);
    if (QTest::currentTestFailed())
        return;
    QPointer<QWidget> dialog = unlockPane()->window();
    QVERIFY(m_fake->suspend());
    enterCodes(QLatin1String(kPin));
    QCOMPARE(checkingState().checking, QStringLiteral("Checking…"));
    // It says so in the language chosen meanwhile.
    for (const char* lang : {"de-de", "ar-sa", "en-us"}) {
        const QString language = QLatin1String(lang);
        DemoWindow::entry(m_window, languageCommand(language))->trigger();
        const QString checking =
            InstalledTexts::langText(QStringLiteral("CanopyPlugin"), language, QStringLiteral("IDS_CANOPY_PIN_CHECKING"));
        QVERIFY2(!checking.isEmpty(), lang);
        QTRY_COMPARE_WITH_TIMEOUT(paneText("SimPinChecking"), checking, kWaitMs);
    }
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, kWaitMs);
    m_fake->resume();
    DVKT_DEVICE_STATUS now;
    QTRY_VERIFY_WITH_TIMEOUT(DVKT_DevSrv_GetDeviceStatus(&now) == DVKT_OK && now.lock == DVKT_LOCK_NONE, kWaitMs);
    // The answer's queued delivery, if any, has had its turn.
    QCoreApplication::processEvents();
    QVERIFY(!unlockPane());
}

// A language switch reaches the status bar's new fields, the connect
// button's signal and the open unlock dialog, with the
// names a screen reader reads.
void TestModemWindow::statusAndUnlockFollowTheLanguage()
{
    startLocked(FakeModemManager::LockSimPin, 3);
    if (QTest::currentTestFailed())
        return;
    for (const char* lang : {"de-de", "ar-sa", "en-us"}) {
        const QString language = QLatin1String(lang);
        DemoWindow::entry(m_window, languageCommand(language))->trigger();
        const auto frame = [&](const char* id) {
            return InstalledTexts::langText(QStringLiteral("CanopyPlugin"), language, QLatin1String(id));
        };
        QVERIFY2(!frame("IDS_CANOPY_REG_HOME").isEmpty(), lang);
        QCOMPARE(status("StatusRegistration"), frame("IDS_CANOPY_REG_HOME"));
        const QString signal = frame("IDS_CANOPY_SIGNAL").arg(FakeModemManager::kSignal);
        QCOMPARE(accessibleName(signalField()), signal);
        QVERIFY2(accessibleName(signalButton()).endsWith(signal), lang);
        QTRY_COMPARE_WITH_TIMEOUT(paneText("SimPinPrompt"), frame("IDS_CANOPY_PIN_PROMPT"), kWaitMs);
        QCOMPARE(paneText("SimPinTries"), frame("IDS_CANOPY_PIN_TRIES").arg(3));
        QWidget* entry = unlockPane()->findChild<QLineEdit*>(QStringLiteral("SimPinCode"));
        QCOMPARE(accessibleName(entry),
                 frame("IDS_CANOPY_PIN_LABEL").remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    }
}

QTEST_MAIN(TestModemWindow)
#include "tst_modemwindow.moc"
