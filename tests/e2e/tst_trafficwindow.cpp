// Traffic and contacts in the demo's main window, end to end: over a fake
// ModemManager and a fake NetworkManager on a private bus and a fake
// counter tree of the connection's interface, the status bar shows the
// speed while connected and the traffic page the volume; the toolbar's
// Contacts button opens the address book, which keeps what is added.
#include "CommonUtils.h"
#include "DemoWindow.h"
#include "FakeModemManager.h"
#include "FakeNetworkManager.h"
#include "MessageAnswer.h"
#include "PrivateBus.h"
#include "Startup.h"
#include "TestEnv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// Upper bound for a single wait: the polling macros go on as soon as their condition holds, so the
// large value costs time only when a test fails.
const int kWaitMs = 30000;
// Begins with 26201, the operator code init() gives the modem.
const char kImsi[] = "262011234567890";
// The modem's interface as NetworkManager names it.
const char kInterface[] = "wwp0s20u3i12";
// Fixes the form and not the figures: "Down 0.00 B/s, up 1.50 KB/s" matches, while a third
// decimal, a larger unit or any text around it does not.
const QRegularExpression kSpeed(QStringLiteral("^Down \\d+\\.\\d\\d (B|KB)/s, up \\d+\\.\\d\\d (B|KB)/s$"));
}

// The bus and the counter folder live for the whole run; the fakes, the settings and the window
// are made anew for each test, so no test depends on what another left.
class TestTrafficWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qunsetenv("CANOPY_DEVICE_SOURCE");
        m_bus.reset(new PrivateBus);
        QVERIFY(!m_bus->address().isEmpty());
        // The bus addresses and the counter root are in the environment before any test starts the
        // window, which is then led to the fakes instead of the machine's own services.
        m_bus->useAsSystemBus();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
        qputenv("CANOPY_SYSFS_ROOT", m_sys.path().toLocal8Bit());
    }

    void init()
    {
        m_env.reset(new TestEnv);
        m_modems.reset(new FakeModemManager(m_bus->address()));
        QVERIFY(m_modems->isRunning());
        // The SIM comes first because the modem is created with it. The model name is what start()
        // later waits for in the status bar.
        const QString modem = m_modems->addModem(QStringLiteral("E3372"), QStringLiteral("26201"),
                                                 m_modems->addSim(QLatin1String(kImsi)), FakeModemManager::Registered,
                                                 false);
        m_network.reset(new FakeNetworkManager(m_bus->address()));
        QVERIFY(m_network->isRunning());
        // The counters are the connection's own interface's; the setting
        // names another one, which is only the fallback.
        QVERIFY(!m_network->addModemDevice(modem, QLatin1String(kInterface)).isEmpty());
        CommonUtils::SetSettings(QStringLiteral("prepaid"), QStringLiteral("enable"), QStringLiteral("1"));
        CommonUtils::SetSettings(QStringLiteral("NetConnect"), QStringLiteral("ActiveProfile"),
                                 QStringLiteral("Prepaid Internet"));
        // No counters are ever written for wwan7, so the volume checks can only pass when the
        // connection's own interface is read.
        CommonUtils::SetSettings(QStringLiteral("Traffic"), QStringLiteral("Interface"), QStringLiteral("wwan7"));
        // The starting values are not zero, so that only the growth may count: taking the raw 4072
        // bytes of the first test would show 3.98 KB instead of 3.00 KB.
        setCounters(1000, 500);
    }

    void cleanup()
    {
        // The window goes first, while the fakes it talks to are still running; the environment it
        // worked in goes last.
        DemoWindow::stop(m_window, m_startup);
        m_network.reset();
        m_modems.reset();
        m_env.reset();
    }

    void speedInTheStatusBarAndVolumeOnThePage()
    {
        QVERIFY(start());
        QLabel* speed = m_window->findChild<QLabel*>(QStringLiteral("StatusTraffic"));
        QVERIFY(speed);
        QVERIFY(!speed->isVisible());

        DemoWindow::button(m_window, "IDS_MENU_CONNECT")->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_network->activeConnections().size(), 1, kWaitMs);
        const QString active = m_network->activeConnections().first();
        // The test moves the connection to Activated itself; the click alone only makes it appear
        // in the fake.
        m_network->setState(active, FakeNetworkManager::Activated, FakeNetworkManager::NoReason);
        QTRY_VERIFY_WITH_TIMEOUT(speed->isVisible(), kWaitMs);
        QVERIFY2(kSpeed.match(speed->accessibleName()).hasMatch(), qPrintable(speed->accessibleName()));

        // The traffic page from the View menu; what passes now counts.
        QAction* page = pageEntry();
        QVERIFY(page);
        QCOMPARE(page->text().remove(QLatin1Char('&')), QStringLiteral("Traffic"));
        page->trigger();
        QLabel* received = nullptr;
        // Looked up again at each poll, since the label may not exist until the page has been
        // built.
        QTRY_VERIFY_WITH_TIMEOUT((received = m_window->findChild<QLabel*>(QStringLiteral("SessionDown")))
                                     && received->isVisible(),
                                 kWaitMs);
        // Received grows by 3072 bytes and sent by 1024, so the page must show 3.00 KB, 1.00 KB
        // and 4.00 KB together. Only the first is waited for; the other two must have changed with
        // the same reading.
        setCounters(1000 + 3 * 1024, 500 + 1024);
        QTRY_COMPARE_WITH_TIMEOUT(received->text(), QStringLiteral("3.00 KB"), kWaitMs);
        QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("SessionUp"))->text(), QStringLiteral("1.00 KB"));
        QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("TodayTotal"))->text(), QStringLiteral("4.00 KB"));

        // Disconnected, the status bar's speed goes; the volume stays counted.
        DemoWindow::entry(m_window, "IDS_MENU_DISCONNECT")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!speed->isVisible(), kWaitMs);
        // The stored value is in plain bytes and holds the received part only: 3072, without the
        // 1024 sent.
        QCOMPARE(CommonUtils::GetSettings(QStringLiteral("Traffic"), QStringLiteral("DayRx")),
                 QString::number(3 * 1024));
    }

    // The month's limit set before: one box when the month's volume reaches
    // it, none for more traffic after.
    void limitWarnsOnce()
    {
        CommonUtils::SetSettings(QStringLiteral("Traffic"), QStringLiteral("Limit"), QStringLiteral("2048"));
        QVERIFY(start());
        connectNow();
        QLabel* received = showPage();
        QVERIFY(received);
        // In place before the counters move, so that it is ready to press OK when the box opens.
        MessageAnswer first(QStringLiteral("IDS_CANOPY_OK"));
        // 3000 bytes received pass the limit of 2048, which the box words as 2.00 KB.
        setCounters(1000 + 3000, 500);
        QTRY_VERIFY_WITH_TIMEOUT(first.clicked(), kWaitMs);
        // The box sets its text off by a space.
        QCOMPARE(first.text().trimmed(), QStringLiteral("This month's traffic has reached your limit of 2.00 KB."));

        MessageAnswer again(QStringLiteral("IDS_CANOPY_OK"));
        setCounters(1000 + 3000 + 4096, 500);
        // 3000 + 4096 = 7096 bytes, or 6.93 KB: the second step has been counted before the
        // absence of a box is judged.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->findChild<QLabel*>(QStringLiteral("MonthDown"))->text(),
                                  QStringLiteral("6.93 KB"), kWaitMs);
        // Two more looks after the one that counted.
        const QString line = speedLine();
        // A changed speed line proves that a later reading took place, which gives a second box
        // its chance to appear.
        QTRY_VERIFY_WITH_TIMEOUT(speedLine() != line, kWaitMs);
        QVERIFY(!again.clicked());
        QVERIFY(!MessageAnswer::find(QStringLiteral("IDS_CANOPY_OK")));
    }

    void contactsButtonOpensTheAddressBook()
    {
        QVERIFY(start());
        QToolButton* contacts = DemoWindow::button(m_window, "IDS_TOOL_CONTACTS");
        QVERIFY(contacts);
        QVERIFY(contacts->isEnabled());
        QCOMPARE(contacts->accessibleName(), QStringLiteral("Contacts"));
        QVERIFY(!contacts->icon().isNull());
        // The click has to return for the test to go on, so the dialog must not block in an event
        // loop of its own.
        contacts->click();
        QWidget* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = topLevel("ContactsDialog")) && dialog->isVisible(), kWaitMs);
        QTest::keyClicks(dialog->findChild<QLineEdit*>("ContactName"), "Ann Lee");
        QTest::keyClicks(dialog->findChild<QLineEdit*>("ContactNumber"), "+49 30 55");
        dialog->findChild<QPushButton*>("ContactAdd")->click();
        // Read without waiting and with the dialog still open: the entry must be on disk once Add
        // has been clicked.
        QFile book(m_env->userData() + QStringLiteral("contacts.vcf"));
        QVERIFY(book.open(QIODevice::ReadOnly));
        QVERIFY(book.readAll().contains("FN:Ann Lee\r\n"));
        dialog->findChild<QPushButton*>("ContactsClose")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!topLevel("ContactsDialog"), kWaitMs);
    }

private:
    // False when no window came up or it did not name the fake modem in time; the tests check this
    // before they use m_window.
    bool start()
    {
        m_window = DemoWindow::start(m_startup, kWaitMs);
        return m_window && QTest::qWaitFor(
                   [this] { return DemoWindow::status(m_window, "StatusDevice") == QLatin1String("Modem: E3372"); },
                   kWaitMs);
    }

    void connectNow()
    {
        DemoWindow::button(m_window, "IDS_MENU_CONNECT")->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_network->activeConnections().size(), 1, kWaitMs);
        m_network->setState(m_network->activeConnections().first(), FakeNetworkManager::Activated,
                            FakeNetworkManager::NoReason);
        // Returning only once a speed shows lets callers change the counters on a connection that
        // is already being measured.
        QTRY_VERIFY_WITH_TIMEOUT(!speedLine().isEmpty(), kWaitMs);
    }

    QString speedLine() const
    {
        const auto* field = m_window->findChild<QLabel*>(QStringLiteral("StatusTraffic"));
        // A hidden label reads as empty, whatever text it still holds.
        return field && field->isVisible() ? field->accessibleName() : QString();
    }

    // The traffic page shown; its received volume of the connection.
    QLabel* showPage()
    {
        QAction* page = pageEntry();
        if (!page)
            return nullptr;
        page->trigger();
        QLabel* received = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                received = m_window->findChild<QLabel*>(QStringLiteral("SessionDown"));
                return received && received->isVisible();
            },
            kWaitMs);
        return shown ? received : nullptr;
    }

    // Finds the entry by the start of its object name, not by its visible text; null when the View
    // menu has no such entry.
    QAction* pageEntry() const
    {
        for (QAction* action : m_window->menuBar()->actions()) {
            if (action->menu() && action->menu()->objectName() == QLatin1String("IDS_MENU_VIEW")) {
                for (QAction* page : action->menu()->actions()) {
                    if (page->objectName().startsWith(QLatin1String("Page_6F3A2D18")))
                        return page;
                }
            }
        }
        return nullptr;
    }

    // Skips hidden windows, so a closed dialog counts as gone even if its object still exists.
    static QWidget* topLevel(const char* name)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    // Takes running totals, not increments, and writes each as a decimal number with a newline, as
    // the kernel does. Each file is closed at the end of its turn, which flushes it before the
    // application next reads.
    void setCounters(quint64 rx, quint64 tx)
    {
        const QString folder = m_sys.path() + QStringLiteral("/class/net/") + QLatin1String(kInterface)
            + QStringLiteral("/statistics/");
        QDir().mkpath(folder);
        for (const auto& counter : {qMakePair(QStringLiteral("rx_bytes"), rx), qMakePair(QStringLiteral("tx_bytes"), tx)}) {
            QFile f(folder + counter.first);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray::number(counter.second) + '\n');
        }
    }

    QTemporaryDir m_sys;
    // Declared before the fakes and so destroyed after them: the bus outlives its users.
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<FakeModemManager> m_modems;
    std::unique_ptr<FakeNetworkManager> m_network;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Startup> m_startup;
    QMainWindow* m_window = nullptr;
};

QTEST_MAIN(TestTrafficWindow)
#include "tst_trafficwindow.moc"
