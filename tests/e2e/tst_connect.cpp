// Connecting, end to end: the demo's main window over a fake ModemManager
// and a fake NetworkManager on a private bus (which stands in for the
// system bus and the session bus, where no Secret Service runs), on an X
// screen of its own (Xvfb), started from a copy of the application folder.
// The SIM's profile comes from the installed provider database; Connect and
// Disconnect go through NetworkManager, whose states and reasons the window
// shows.
#include "CommonUtils.h"
#include "DemoWindow.h"
#include "FakeModemManager.h"
#include "FakeNetworkManager.h"
#include "FakeSecretService.h"
#include "FileModes.h"
#include "LogCapture.h"
#include "MessageAnswer.h"
#include "PrivateBus.h"
#include "Startup.h"
#include "TestEnv.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
const int kWaitMs = 30000;
// Debian 12's provider database: T-Mobile (Telekom), the primary provider
// of 262 01, lists "internet.t-d1.de" with the password "t-d1" first for
// the internet.
const char kImsi[] = "262011234567890";
const char kDatabaseApn[] = "internet.t-d1.de";
const char kProfile[] = "Prepaid Internet";
const char kPassword[] = "Pw-7391-secret";
const QRegularExpression kConnected(QStringLiteral("^Connected \\d\\d:\\d\\d:\\d\\d$"));
}

class TestConnect : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void simWithoutProfileGetsTheDatabaseApn();
    void connectFollowsTheStates_data();
    void connectFollowsTheStates();
    void failureShowsItsSentence_data();
    void failureShowsItsSentence();
    void withoutNetworkManagerConnectIsDisabled();
    void connectionUpAtStartIsShown();
    void profileSavedBeforeAChoiceIsUsed();
    void passwordStaysSecret_data();
    void passwordStaysSecret();

private:
    // The window up, showing the fake modem.
    bool start();
    // The field's whole text, as screen readers get it: the field may show
    // it elided.
    QString status() const;
    // The button's own tip, without the signal quality the button shows.
    QString connectTip() const { return connectButton()->toolTip().section(QLatin1Char('\n'), 0, 0); }
    QToolButton* connectButton() const { return DemoWindow::button(m_window, "IDS_MENU_CONNECT"); }
    QAction* entry(const char* id) const { return DemoWindow::entry(m_window, id); }
    QWidget* profileDialog() const;
    QString onlyActive() const;
    QString storedFiles() const;

    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<FakeModemManager> m_modems;
    std::unique_ptr<FakeNetworkManager> m_network;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Startup> m_startup;
    QMainWindow* m_window = nullptr;
    // From the first row that wants one on; the rows without come first.
    std::unique_ptr<FakeSecretService> m_secrets;
    QString m_strModem;
    QString m_strDevice;  // the modem's NetworkManager device
};

// The bus ends with the test object. It stands in for the session bus too,
// where no Secret Service runs: passwords stay in memory unless the user
// keeps them in the settings.
void TestConnect::initTestCase()
{
    qunsetenv("CANOPY_DEVICE_SOURCE");
    m_bus.reset(new PrivateBus);
    QVERIFY(!m_bus->address().isEmpty());
    m_bus->useAsSystemBus();
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
}

// The SIM's subscription is chosen: its profile is the active one.
void TestConnect::init()
{
    m_env.reset(new TestEnv);
    m_modems.reset(new FakeModemManager(m_bus->address()));
    QVERIFY(m_modems->isRunning());
    m_strModem = m_modems->addModem(QStringLiteral("E3372"), QStringLiteral("26201"),
                                    m_modems->addSim(QLatin1String(kImsi)), FakeModemManager::Registered, false);
    m_network.reset(new FakeNetworkManager(m_bus->address()));
    QVERIFY(m_network->isRunning());
    m_strDevice = m_network->addModemDevice(m_strModem);
    QVERIFY(!m_strDevice.isEmpty());
    CommonUtils::SetSettings(QStringLiteral("prepaid"), QStringLiteral("enable"), QStringLiteral("1"));
    CommonUtils::SetSettings(QStringLiteral("NetConnect"), QStringLiteral("ActiveProfile"), QLatin1String(kProfile));
}

void TestConnect::cleanup()
{
    if (QWidget* box = profileDialog())
        box->close();
    DemoWindow::stop(m_window, m_startup);
    m_env.reset();
    m_network.reset();
    m_modems.reset();
}

bool TestConnect::start()
{
    m_window = DemoWindow::start(m_startup, kWaitMs);
    return m_window && QTest::qWaitFor(
        [this] { return DemoWindow::status(m_window, "StatusDevice") == QLatin1String("Modem: E3372"); }, kWaitMs);
}

QString TestConnect::status() const
{
    const auto* field = m_window->findChild<QLabel*>(QStringLiteral("StatusConnection"));
    return field ? field->accessibleName() : QString();
}

QWidget* TestConnect::profileDialog() const
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("ProfileDialog") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The one activation the window asked for.
QString TestConnect::onlyActive() const
{
    const QStringList active = m_network->activeConnections();
    return active.size() == 1 ? active.first() : QString();
}

// Every file of the user's folders, as one text.
QString TestConnect::storedFiles() const
{
    QString all;
    QDirIterator it(m_env->userData(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(file.readAll());
    }
    return all;
}

// No profile is saved for the SIM: the page proposes the database's APN
// for 262 01, and Connect uses it.
void TestConnect::simWithoutProfileGetsTheDatabaseApn()
{
    QVERIFY(start());
    QAction* page = entry("IDS_NETCONNECT_PROFILE");
    QVERIFY2(page, "the Connection menu offers the profile page");
    page->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(profileDialog(), kWaitMs);
    auto* apn = profileDialog()->findChild<QLineEdit*>(QStringLiteral("ProfileApn"));
    QVERIFY(apn);
    QCOMPARE(apn->text(), QLatin1String(kDatabaseApn));
    QCOMPARE(apn->accessibleName(), QStringLiteral("Access point (APN):"));
    profileDialog()->findChild<QPushButton*>(QStringLiteral("ProfileCancel"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!profileDialog(), kWaitMs);

    entry("IDS_MENU_CONNECT")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!onlyActive().isEmpty(), kWaitMs);
    const QMap<QString, QVariantMap> settings = m_network->settingsOf(m_network->connectionOf(onlyActive()));
    QCOMPARE(settings.value(QStringLiteral("gsm")).value(QStringLiteral("apn")).toString(), QLatin1String(kDatabaseApn));
    QCOMPARE(settings.value(QStringLiteral("connection")).value(QStringLiteral("id")).toString(),
             QLatin1String(kProfile));
    QCOMPARE(settings.value(QStringLiteral("connection")).value(QStringLiteral("type")).toString(),
             QStringLiteral("gsm"));
}

// With no connection for the APN a new one is added; NetworkManager's own
// connection for it is activated as it is.
void TestConnect::connectFollowsTheStates_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("method");
    QTest::newRow("new connection") << false << "AddAndActivateConnection";
    QTest::newRow("existing connection for the APN") << true << "ActivateConnection";
}

void TestConnect::connectFollowsTheStates()
{
    QFETCH(bool, existing);
    QFETCH(QString, method);
    const QString kept =
        existing ? m_network->addGsmConnection(QStringLiteral("Mine"), QLatin1String(kDatabaseApn)) : QString();
    QVERIFY(start());
    QCOMPARE(status(), QStringLiteral("Not connected"));
    QVERIFY(connectButton()->isEnabled());
    QVERIFY(!entry("IDS_MENU_DISCONNECT")->isEnabled());

    connectButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!onlyActive().isEmpty(), kWaitMs);
    QCOMPARE(m_network->calls(method), 1);
    QCOMPARE(m_network->calls(QStringLiteral("AddAndActivateConnection")) + m_network->calls(QStringLiteral("ActivateConnection")), 1);
    if (existing)
        QCOMPARE(m_network->connectionOf(onlyActive()), kept);
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Connecting…"), kWaitMs);
    QCOMPARE(connectTip(), QStringLiteral("Disconnect (Ctrl+D)"));
    QVERIFY(!entry("IDS_MENU_CONNECT")->isEnabled());

    m_network->setState(onlyActive(), FakeNetworkManager::Activated, FakeNetworkManager::NoReason);
    QTRY_VERIFY_WITH_TIMEOUT(kConnected.match(status()).hasMatch(), kWaitMs);
    QCOMPARE(connectTip(), QStringLiteral("Disconnect (Ctrl+D)"));
    QVERIFY(entry("IDS_MENU_DISCONNECT")->isEnabled());
    QVERIFY(!entry("IDS_MENU_CONNECT")->isEnabled());

    entry("IDS_MENU_DISCONNECT")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Not connected"), kWaitMs);
    QCOMPARE(m_network->calls(QStringLiteral("DeactivateConnection")), 1);
    QCOMPARE(connectTip(), QStringLiteral("Connect (Ctrl+K)"));
    QVERIFY(entry("IDS_MENU_CONNECT")->isEnabled());
    QVERIFY(!entry("IDS_MENU_DISCONNECT")->isEnabled());
}

// A refusal: NetworkManager's reason as a sentence, in a message box and in
// the status bar; NetworkManager's own words shown as written.
void TestConnect::failureShowsItsSentence_data()
{
    QTest::addColumn<bool>("refuseCall");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("login failed") << false << int(FakeNetworkManager::LoginFailed)
                                  << "The network refused the user name or password.";
    QTest::newRow("connect timeout") << false << 6 << "The connection attempt took too long.";
    QTest::newRow("request refused") << true << 0
                                     << "NetworkManager refused to connect: Not authorized to <b>control</b> networking.";
}

void TestConnect::failureShowsItsSentence()
{
    QFETCH(bool, refuseCall);
    QFETCH(int, reason);
    QFETCH(QString, sentence);
    if (refuseCall)
        m_network->refuseActivations(QStringLiteral("org.freedesktop.NetworkManager.PermissionDenied"),
                                     QStringLiteral("Not authorized to <b>control</b> networking."));
    QVERIFY(start());
    MessageAnswer ok(QStringLiteral("IDS_CANOPY_OK"));
    connectButton()->click();
    if (!refuseCall) {
        QTRY_VERIFY_WITH_TIMEOUT(!onlyActive().isEmpty(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Connecting…"), kWaitMs);
        m_network->setState(onlyActive(), FakeNetworkManager::Deactivated, reason);
    }
    QTRY_VERIFY_WITH_TIMEOUT(ok.clicked(), kWaitMs);
    QCOMPARE(ok.text().trimmed(), sentence);
    QCOMPARE(status(), QStringLiteral("Not connected: ") + sentence);
    QVERIFY(entry("IDS_MENU_CONNECT")->isEnabled());
    QCOMPARE(connectTip(), QStringLiteral("Connect (Ctrl+K)"));
}

void TestConnect::withoutNetworkManagerConnectIsDisabled()
{
    m_network.reset();
    QVERIFY(start());
    QCOMPARE(status(), QStringLiteral("Connecting needs NetworkManager"));
    QVERIFY(!connectButton()->isEnabled());
    QCOMPARE(connectTip(), QStringLiteral("Connecting needs NetworkManager"));
    QVERIFY(!entry("IDS_MENU_CONNECT")->isEnabled());
    QVERIFY(!entry("IDS_MENU_DISCONNECT")->isEnabled());
}

// Another program connected the modem before the window came: the window
// shows the connection and can end it.
void TestConnect::connectionUpAtStartIsShown()
{
    const QString active =
        m_network->activate(m_network->addGsmConnection(QStringLiteral("Mine"), QLatin1String(kDatabaseApn)), m_strDevice);
    m_network->setState(active, FakeNetworkManager::Activated, FakeNetworkManager::NoReason);
    QVERIFY(start());
    QTRY_VERIFY_WITH_TIMEOUT(kConnected.match(status()).hasMatch(), kWaitMs);
    QVERIFY(entry("IDS_MENU_DISCONNECT")->isEnabled());
    QCOMPARE(connectTip(), QStringLiteral("Disconnect (Ctrl+D)"));
    entry("IDS_MENU_DISCONNECT")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Not connected"), kWaitMs);
    QCOMPARE(m_network->calls(QStringLiteral("DeactivateConnection")), 1);
}

// No subscription type chosen yet: the profile saved from the page is the
// one Connect uses.
void TestConnect::profileSavedBeforeAChoiceIsUsed()
{
    CommonUtils::SetSettings(QStringLiteral("NetConnect"), QStringLiteral("ActiveProfile"), QString());
    QVERIFY(start());
    entry("IDS_NETCONNECT_PROFILE")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(profileDialog(), kWaitMs);
    auto* apn = profileDialog()->findChild<QLineEdit*>(QStringLiteral("ProfileApn"));
    QCOMPARE(apn->text(), QLatin1String(kDatabaseApn));
    apn->setText(QStringLiteral("mine.example"));
    profileDialog()->findChild<QPushButton*>(QStringLiteral("ProfileSave"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!profileDialog(), kWaitMs);

    connectButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!onlyActive().isEmpty(), kWaitMs);
    const QMap<QString, QVariantMap> settings = m_network->settingsOf(m_network->connectionOf(onlyActive()));
    QCOMPARE(settings.value(QStringLiteral("gsm")).value(QStringLiteral("apn")).toString(), QStringLiteral("mine.example"));
}

// The password typed into the profile page reaches NetworkManager, never
// the log. A Secret Service keeps it when one runs; otherwise the settings
// hold it only when the user asks for that, in a file of the user's alone.
void TestConnect::passwordStaysSecret_data()
{
    QTest::addColumn<bool>("secretService");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("inSettings");
    QTest::newRow("no Secret Service: in memory") << false << false << false;
    QTest::newRow("no Secret Service: kept in the settings") << false << true << true;
    QTest::newRow("in the Secret Service") << true << false << false;
    QTest::newRow("in the Secret Service though asked to keep") << true << true << false;
}

void TestConnect::passwordStaysSecret()
{
    QFETCH(bool, secretService);
    QFETCH(bool, keep);
    QFETCH(bool, inSettings);
    // One Secret Service for the rest of the program: libsecret keeps to
    // the service it first met.
    if (secretService && !m_secrets) {
        m_secrets.reset(new FakeSecretService(m_bus->address()));
        QVERIFY(m_secrets->isRunning());
    }
    // Every line, the debug ones too.
    QLoggingCategory::setFilterRules(QStringLiteral("canopy.*.debug=true"));
    LogCapture log;
    QVERIFY(start());
    entry("IDS_NETCONNECT_PROFILE")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(profileDialog(), kWaitMs);
    profileDialog()->findChild<QLineEdit*>(QStringLiteral("ProfileUser"))->setText(QStringLiteral("someone"));
    profileDialog()->findChild<QLineEdit*>(QStringLiteral("ProfilePassword"))->setText(QLatin1String(kPassword));
    profileDialog()->findChild<QCheckBox*>(QStringLiteral("ProfileKeepPassword"))->setChecked(keep);
    profileDialog()->findChild<QPushButton*>(QStringLiteral("ProfileSave"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!profileDialog(), kWaitMs);

    connectButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!onlyActive().isEmpty(), kWaitMs);
    const QVariantMap gsm = m_network->settingsOf(m_network->connectionOf(onlyActive())).value(QStringLiteral("gsm"));
    QCOMPARE(gsm.value(QStringLiteral("password")).toString(), QLatin1String(kPassword));
    QCOMPARE(gsm.value(QStringLiteral("username")).toString(), QStringLiteral("someone"));
    m_network->setState(onlyActive(), FakeNetworkManager::Activated, FakeNetworkManager::NoReason);
    QTRY_VERIFY_WITH_TIMEOUT(kConnected.match(status()).hasMatch(), kWaitMs);

    DemoWindow::stop(m_window, m_startup);
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(!log.lines().isEmpty());
    QCOMPARE(log.matching(QLatin1String(kPassword)), QStringList());
    QCOMPARE(storedFiles().contains(QLatin1String(kPassword)), inSettings);
    if (secretService)
        QCOMPARE(m_secrets->secrets(), QStringList{QLatin1String(kPassword)});
    QDirIterator it(m_env->userData(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (inSettings && file.open(QIODevice::ReadOnly) && file.readAll().contains(kPassword))
            QCOMPARE(FileModes::of(path), QStringLiteral("600"));
    }
}

QTEST_MAIN(TestConnect)
#include "tst_connect.moc"
