// The messages and balance pages of the demo's main window over a fake
// ModemManager on a private bus (started and stopped by each test), from a
// copy of the application folder: the modem's messages listed newest first
// and grouped by number, one arriving while the page is open, one written
// and sent, one deleted after the question (and kept when the answer is
// no), a message's markup shown as written, the count of parts; the
// network's USSD answer, an answer to its request, and its refusal.
#include "DemoWindow.h"
#include "FakeModemManager.h"
#include "MessageAnswer.h"
#include "PrivateBus.h"
#include "Startup.h"
#include "TestEnv.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {
// Upper limit in milliseconds for each wait. The QTRY macros return as soon as their condition
// holds, so a long limit costs time only when a test fails.
const int kWaitMs = 30000;

// What a screen reader would be told. A widget without an accessible interface gives an empty
// string, so the caller's contains() check fails instead of crashing.
QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// The tree's groups as "number: text, text, ..." (each message's first line).
QStringList groups(const QTreeWidget* tree)
{
    QStringList out;
    // A null tree gives an empty list, which then simply compares unequal to the expected groups.
    // A group +4911 holding two messages comes out as the single string "+4911: newest, oldest".
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = tree->topLevelItem(i);
        QStringList texts;
        for (int j = 0; j < group->childCount(); ++j)
            texts << group->child(j)->text(2);
        out << group->text(0) + QStringLiteral(": ") + texts.join(QStringLiteral(", "));
    }
    return out;
}
}

// One private bus serves the whole run, while the environment, the fake service and the window are
// made anew for each test. A test first fills the fake, then starts the window, opens a page
// through the widgets a user would click, and compares what the page shows with what the fake
// recorded.
class TestMessages : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before all tests, and init() and cleanup() around each test
    // function, once per data row where there are rows. The slots ending in _data only supply
    // those rows.
    void initTestCase();
    void init();
    void cleanup();

    void listedNewestFirstAndGrouped();
    void arrivesWhileOpen();
    void writtenAndSent();
    void deletedOnlyAfterYes_data();
    void deletedOnlyAfterYes();
    void markupShownAsWritten();
    void partsCounted_data();
    void partsCounted();
    void ussdAnswerAndNetworkRequest();
    void ussdRefusalAsSentence();
    void ussdCodesFromTheProviderDatabase();

private:
    void start();
    QString modemWithMessaging();
    QWidget* openMessages();
    QWidget* openUssd();
    QTreeWidget* tree() const;
    template <typename T>
    T* child(const char* name) const
    {
        // Searches the whole widget tree below the window by object name and type, so a renamed
        // widget or a changed class gives null, as does a window that was not started.
        return m_window ? m_window->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    void choose(int group, int message);

    // Members are destroyed in reverse order, so the bus, declared first, outlives the fake that
    // was given its address.
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<FakeModemManager> m_fake;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Startup> m_startup;
    // Null until start() has run, which child() relies on.
    QMainWindow* m_window = nullptr;
    QString m_modem;
};

void TestMessages::initTestCase()
{
    m_bus.reset(new PrivateBus);
    QVERIFY(!m_bus->address().isEmpty());
    // Has to come before any fake or window is created, since both are meant to meet on this bus.
    m_bus->useAsSystemBus();
    // A value inherited from the calling shell would otherwise reach the application under test.
    qunsetenv("CANOPY_DEVICE_SOURCE");
}

void TestMessages::init()
{
    m_env.reset(new TestEnv);
    m_fake.reset(new FakeModemManager(m_bus->address()));
    // A failure here keeps the test function from running against a service that is not there.
    QVERIFY(m_fake->isRunning());
}

void TestMessages::cleanup()
{
    // The window goes first, while its environment and the service it talks to still exist. This
    // also runs after a failed check, because QVERIFY and QCOMPARE only return from the test
    // function.
    DemoWindow::stop(m_window, m_startup);
    m_env.reset();
    m_fake.reset();
}

void TestMessages::start()
{
    m_window = DemoWindow::start(m_startup, kWaitMs);
}

QString TestMessages::modemWithMessaging()
{
    // The SIM's number begins with 26201, the same network the modem is registered on; the
    // provider database test depends on that code.
    m_modem = m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26201"), m_fake->addSim("262011234567890"),
                               FakeModemManager::Registered, false);
    m_fake->enableMessaging(m_modem);
    m_fake->enableUssd(m_modem);
    return m_modem;
}

// Through the toolbar's messages button.
QWidget* TestMessages::openMessages()
{
    QToolButton* button = DemoWindow::button(m_window, "IDS_TOOL_SMS");
    if (!button)
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    auto* page = child<QWidget>("MessagesPage");
    // Visibility is checked without waiting, so the page has to be shown by the time the click has
    // been handled.
    return page && page->isVisible() ? page : nullptr;
}

// Through the page selector.
QWidget* TestMessages::openUssd()
{
    auto* selector = child<QComboBox>("PageSelector");
    // The page is found by its English text; findText() gives -1 when no entry matches, and the
    // caller then gets null.
    const int index = selector ? selector->findText(QStringLiteral("Balance")) : -1;
    if (index < 0)
        return nullptr;
    selector->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
    // user, so the signal is sent by hand.
    emit selector->activated(index);
    auto* widget = child<QWidget>("UssdPage");
    return widget && widget->isVisible() ? widget : nullptr;
}

QTreeWidget* TestMessages::tree() const
{
    return child<QTreeWidget>("MessagesTree");
}

void TestMessages::choose(int group, int message)
{
    QTreeWidgetItem* top = tree()->topLevelItem(group);
    // Both lookups return null for an index out of range. A failure here returns only from this
    // helper: the test is marked as failed, but its next statements still run.
    QVERIFY(top && top->child(message));
    tree()->setCurrentItem(top->child(message));
}

// Groups in the order of their newest message, each newest first; the
// messages button counts those not opened, in its tooltip and its name.
void TestMessages::listedNewestFirstAndGrouped()
{
    // The messages are added in time order, so a list in order of arrival would fail. +4911 leads
    // because its newest message, at 10:00, is later than the 09:00 of +4922, even though it also
    // holds the oldest one.
    const QString modem = modemWithMessaging();
    m_fake->addSms(modem, QStringLiteral("+4911"), QStringLiteral("oldest"), QStringLiteral("2027-01-01T08:00:00+01"),
                   FakeModemManager::SmsReceived, false);
    m_fake->addSms(modem, QStringLiteral("+4922"), QStringLiteral("middle"), QStringLiteral("2027-01-01T09:00:00+01"),
                   FakeModemManager::SmsReceived, false);
    m_fake->addSms(modem, QStringLiteral("+4911"), QStringLiteral("newest"), QStringLiteral("2027-01-01T10:00:00+01"),
                   FakeModemManager::SmsReceived, false);
    START();
    QToolButton* button = DemoWindow::button(m_window, "IDS_TOOL_SMS");
    QVERIFY(button);
    QTRY_VERIFY_WITH_TIMEOUT(button->toolTip().contains(QStringLiteral("3 unread")), kWaitMs);
    QVERIFY(accessibleName(button).contains(QStringLiteral("3 unread")));
    QVERIFY(openMessages());
    QTRY_COMPARE_WITH_TIMEOUT(groups(tree()),
                              QStringList({"+4911: newest, oldest", "+4922: middle"}), kWaitMs);
    // Selecting a message is what opens it: the text appears at once and the count goes from 3 to
    // 2.
    choose(0, 0);
    QCOMPARE(child<QPlainTextEdit>("MessageText")->toPlainText(), QStringLiteral("newest"));
    QTRY_VERIFY_WITH_TIMEOUT(button->toolTip().contains(QStringLiteral("2 unread")), kWaitMs);
    // Reading marked nothing on the modem.
    QCOMPARE(m_fake->messagePaths(modem).size(), 3);
}

void TestMessages::arrivesWhileOpen()
{
    const QString modem = modemWithMessaging();
    START();
    QVERIFY(openMessages());
    // Shows that the group found below comes from the arrival and was not there when the page
    // opened.
    QCOMPARE(tree()->topLevelItemCount(), 0);
    m_fake->addSms(modem, QStringLiteral("+4933"), QStringLiteral("just now"), QStringLiteral("2027-01-02T10:00:00+01"));
    QTRY_COMPARE_WITH_TIMEOUT(groups(tree()), QStringList({"+4933: just now"}), kWaitMs);
    QToolButton* button = DemoWindow::button(m_window, "IDS_TOOL_SMS");
    QTRY_VERIFY_WITH_TIMEOUT(button->toolTip().contains(QStringLiteral("1 unread")), kWaitMs);
}

void TestMessages::writtenAndSent()
{
    const QString modem = modemWithMessaging();
    START();
    QVERIFY(openMessages());
    QTest::keyClicks(child<QLineEdit>("MessageNumber"), QStringLiteral("+4915112345"));
    // Two lines on purpose: the whole text has to reach the modem, while the tree shows only the
    // first line.
    child<QPlainTextEdit>("MessageCompose")->setPlainText(QStringLiteral("Hello\nthere"));
    QTest::mouseClick(child<QPushButton>("SendMessage"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>("MessageStatus")->text(), QStringLiteral("The message was sent."), kWaitMs);
    // Exactly one message is expected, as its number followed by the lines of its text.
    QCOMPARE(m_fake->sentMessages(modem), QList<QStringList>({{"+4915112345", "Hello", "there"}}));
    QTRY_COMPARE_WITH_TIMEOUT(groups(tree()), QStringList({"+4915112345: Hello"}), kWaitMs);
}

void TestMessages::deletedOnlyAfterYes_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << "IDS_CANOPY_YES" << true;
    QTest::newRow("no") << "IDS_CANOPY_NO" << false;
}

void TestMessages::deletedOnlyAfterYes()
{
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    const QString modem = modemWithMessaging();
    const QString sms = m_fake->addSms(modem, QStringLiteral("+4944"), QStringLiteral("to go"),
                                       QStringLiteral("2027-01-01T08:00:00+01"), FakeModemManager::SmsReceived, false);
    START();
    QVERIFY(openMessages());
    QTRY_COMPARE_WITH_TIMEOUT(tree()->topLevelItemCount(), 1, kWaitMs);
    choose(0, 0);
    // Has to exist before the click, since the question is expected to be answered by the time
    // mouseClick() returns.
    MessageAnswer box(answer);
    QTest::mouseClick(child<QPushButton>("DeleteMessage"), Qt::LeftButton);
    QVERIFY(box.clicked());
    QCOMPARE(box.text().trimmed(), QStringLiteral("Delete this message from the modem?"));
    if (deleted) {
        // The tree is waited for first; only then is the modem's own list compared, so the message
        // must be gone from both.
        QTRY_COMPARE_WITH_TIMEOUT(tree()->topLevelItemCount(), 0, kWaitMs);
        QCOMPARE(m_fake->messagePaths(modem), QStringList());
        return;
    }
    // A later message comes through the same SDK thread and service: a
    // delete asked for before it would have been done by then.
    m_fake->addSms(modem, QStringLiteral("+4955"), QStringLiteral("later"), QStringLiteral("2027-01-01T09:00:00+01"));
    // The later message stands first because its time is 09:00 against 08:00.
    QTRY_COMPARE_WITH_TIMEOUT(groups(tree()), QStringList({"+4955: later", "+4944: to go"}), kWaitMs);
    QVERIFY(m_fake->messagePaths(modem).contains(sms));
}

void TestMessages::markupShownAsWritten()
{
    // Holds tags, an entity, a link and an image. If any view read it as HTML, its plain text
    // would lose the tags and turn the entity into a bare ampersand.
    const QString markup = QStringLiteral("<b>bold</b> &amp; <a href=\"http://x.example\">link</a><img src=x>");
    const QString modem = modemWithMessaging();
    m_fake->addSms(modem, QStringLiteral("<i>+49</i>"), markup, QStringLiteral("2027-01-01T08:00:00+01"),
                   FakeModemManager::SmsReceived, false);
    START();
    QVERIFY(openMessages());
    QTRY_COMPARE_WITH_TIMEOUT(groups(tree()), QStringList({"<i>+49</i>: " + markup}), kWaitMs);
    choose(0, 0);
    QCOMPARE(child<QPlainTextEdit>("MessageText")->toPlainText(), markup);
}

void TestMessages::partsCounted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // A single message holds 160 GSM 7-bit characters, but each part of a longer one only 153, as
    // the joining header takes room. So 306 is 2 x 153 and fits two parts, and 307 needs a third.
    QTest::newRow("ascii 160") << QString(160, QLatin1Char('a')) << "160 characters, 1 messages";
    QTest::newRow("ascii 161") << QString(161, QLatin1Char('a')) << "161 characters, 2 messages";
    QTest::newRow("ascii 306") << QString(306, QLatin1Char('a')) << "306 characters, 2 messages";
    QTest::newRow("ascii 307") << QString(307, QLatin1Char('a')) << "307 characters, 3 messages";
    // The euro sign is in the GSM extension table and takes two places, so 80 of them fill one
    // message and are shown as 160.
    QTest::newRow("euro counts twice") << QString(80, QChar(0x20AC)) << "160 characters, 1 messages";
    // Text outside the GSM alphabet is sent as UCS-2, with 70 characters in a single message and
    // 67 in each part of a longer one.
    QTest::newRow("ucs-2 70") << QString(70, QChar(0x044F)) << "70 characters (Unicode), 1 messages";
    QTest::newRow("ucs-2 71") << QString(71, QChar(0x044F)) << "71 characters (Unicode), 2 messages";
    // One such character changes the coding of the whole text: 69 + 1 + 1 = 71 characters, which
    // would fit one message as ASCII, now need two.
    QTest::newRow("one ucs-2 among ascii") << QString(69, QLatin1Char('a')) + QChar(0x044F) + QLatin1Char('a')
                                           << "71 characters (Unicode), 2 messages";
}

void TestMessages::partsCounted()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    modemWithMessaging();
    START();
    QVERIFY(openMessages());
    child<QPlainTextEdit>("MessageCompose")->setPlainText(text);
    // Compared without waiting, so the label has to follow the text within the same call.
    QCOMPARE(child<QLabel>("MessageParts")->text(), shown);
}

// The answer as plain text; the network's question answered; its own
// request shown and answerable.
void TestMessages::ussdAnswerAndNetworkRequest()
{
    const QString modem = modemWithMessaging();
    m_fake->addUssdReply(modem, QStringLiteral("*100#"), QStringLiteral("Balance: <b>5</b> EUR"));
    // The last argument makes this reply a question, after which the answer button has to be
    // enabled; the other two replies end the exchange.
    m_fake->addUssdReply(modem, QStringLiteral("*101#"), QStringLiteral("1. Data\n2. Voice"), true);
    m_fake->addUssdReply(modem, QStringLiteral("1"), QStringLiteral("Data: 2 GB left"));
    START();
    QVERIFY(openUssd());
    auto* code = child<QComboBox>("UssdCode");
    auto* answer = child<QPlainTextEdit>("UssdAnswer");
    auto* respond = child<QPushButton>("UssdRespond");
    code->setEditText(QStringLiteral("*100#"));
    QTest::mouseClick(child<QPushButton>("UssdSend"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(answer->toPlainText(), QStringLiteral("Balance: <b>5</b> EUR"), kWaitMs);
    QVERIFY(!respond->isEnabled());

    code->setEditText(QStringLiteral("*101#"));
    QTest::mouseClick(child<QPushButton>("UssdSend"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(answer->toPlainText(), QStringLiteral("1. Data\n2. Voice"), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(respond->isEnabled(), kWaitMs);
    QTest::keyClicks(child<QLineEdit>("UssdReply"), QStringLiteral("1"));
    QTest::mouseClick(respond, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(answer->toPlainText(), QStringLiteral("Data: 2 GB left"), kWaitMs);
    // Also needed for the last step: the button has to be seen disabled here, or its being enabled
    // below could be left over from *101#.
    QTRY_VERIFY_WITH_TIMEOUT(!respond->isEnabled(), kWaitMs);
    // The reply has to go out as an answer within the open session, not as a new code, and nothing
    // else may have been sent.
    QCOMPARE(m_fake->ussdRequests(modem), QStringList({"Initiate:*100#", "Initiate:*101#", "Respond:1"}));

    // Comes without any code sent from the page, after the earlier session has ended.
    m_fake->ussdNetworkRequest(modem, QStringLiteral("Reply 1 to confirm"));
    QTRY_COMPARE_WITH_TIMEOUT(answer->toPlainText(), QStringLiteral("Reply 1 to confirm"), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(respond->isEnabled(), kWaitMs);
}

void TestMessages::ussdRefusalAsSentence()
{
    const QString modem = modemWithMessaging();
    START();
    QVERIFY(openUssd());
    // The fake has been given no reply for this code.
    child<QComboBox>("UssdCode")->setEditText(QStringLiteral("*999#"));
    QTest::mouseClick(child<QPushButton>("UssdSend"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>("UssdStatus")->text(), QStringLiteral("The network did not answer the code."),
                              kWaitMs);
    // One entry only: the refused code is not sent a second time.
    QCOMPARE(m_fake->ussdRequests(modem), QStringList({"Initiate:*999#"}));
}

// The balance codes of the providers that list the SIM's network (26201),
// not those of another network's.
void TestMessages::ussdCodesFromTheProviderDatabase()
{
    // Lives until the end of the test, so the database is still there while the application reads
    // it.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile database(folder.filePath(QStringLiteral("serviceproviders.xml")));
    QVERIFY(database.open(QIODevice::WriteOnly));
    // Only provider One lists 26201. Its top-up code has to stay out of the list as well, being no
    // balance code, and *200# belongs to 26202.
    database.write("<serviceproviders format=\"2.0\"><country code=\"de\">"
                   "<provider><name>One</name><gsm><network-id mcc=\"262\" mnc=\"01\"/>"
                   "<balance-check><ussd>*100#</ussd></balance-check>"
                   "<balance-top-up><ussd replacement=\"CODE\">*103*CODE#</ussd></balance-top-up></gsm></provider>"
                   "<provider><name>Two</name><gsm><network-id mcc=\"262\" mnc=\"02\"/>"
                   "<balance-check><ussd>*200#</ussd></balance-check></gsm></provider>"
                   "</country></serviceproviders>");
    // Writes buffered data to disk before the application opens the file.
    database.close();
    // Has to be set before the window starts.
    qputenv("CANOPY_PROVIDER_DATABASE", database.fileName().toLocal8Bit());
    modemWithMessaging();
    START();
    QWidget* page = openUssd();
    // Cleared before the page is checked, since a failed QVERIFY returns at once and would leave
    // the variable set for later tests.
    qunsetenv("CANOPY_PROVIDER_DATABASE");
    QVERIFY(page);
    auto* code = child<QComboBox>("UssdCode");
    QStringList codes;
    for (int i = 0; i < code->count(); ++i)
        codes << code->itemText(i);
    QCOMPARE(codes, QStringList({"*100#"}));
    // The list only offers codes; others can still be typed, as the tests above do.
    QVERIFY(code->isEditable());
}

// Supplies main() with an application object and runs the slots. The moc output is included below
// because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
