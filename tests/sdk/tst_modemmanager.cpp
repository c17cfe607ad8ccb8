// The device service over ModemManager: a fake service on a private bus
// that stands in for the system bus. Modems present at the start, arriving,
// changing and leaving become the SDK's device list, network, IMSI and
// events; without the service the devices file serves.
#include "FakeModemManager.h"
#include "LogCapture.h"
#include "PrivateBus.h"
#include "TestEnv.h"
#include "sdk.h"
#include "sdk_control.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {
// Runs the SDK's device service against a fake ModemManager on a private bus and checks the device
// list, network, IMSI, status and events it reports. A test usually starts the fake, adds SIMs and
// modems, calls detect() and then changes the fake. What a detection itself finds can be compared
// as soon as detect() returns, while later changes come over the bus and are waited for with the
// QTRY macros. The SDK's callbacks record events on another thread into lists guarded by a mutex,
// which are emptied before each test.
const int kWaitMs = 10000;
const char kModem[] = "org.freedesktop.ModemManager1.Modem";
const char kModem3gpp[] = "org.freedesktop.ModemManager1.Modem.Modem3gpp";
const char kSim[] = "org.freedesktop.ModemManager1.Sim";

// The source belongs to the identity of an event because the same code comes through both
// callbacks: DVKT_EVENT_DEV_DETECTED answers a detection when it comes from the init callback and
// announces a new modem when it comes from the manager callback.
struct Event {
    int source;
    int code;
    bool operator==(const Event& other) const { return source == other.source && code == other.code; }
};

// Guards s_events and s_threads, which the SDK's thread fills while the test reads them. It is not
// recursive, so events() must not be called while a test holds it.
QMutex s_mutex;
QList<Event> s_events;
QSet<Qt::HANDLE> s_threads;
// Released when slowEvent begins, so a test can wait until the callback is really running.
// s_slowEnded is set as its last step.
QSemaphore s_slowEntered;
QAtomicInt s_slowEnded;

void record(int source, int code)
{
    QMutexLocker lock(&s_mutex);
    s_events << Event{source, code};
    s_threads << QThread::currentThreadId();
}

bool onInit(int code, void*)
{
    record(DVKT_SOURCE_DEV_INIT, code);
    return true;
}

bool onMgr(int code, void*)
{
    record(DVKT_SOURCE_DEV_MGR, code);
    return true;
}

// Stays inside the callback for 300 ms between the two marks. An unregister call that did not wait
// for it would return while s_slowEnded is still 0.
bool slowEvent(int, void*)
{
    s_slowEntered.release();
    QThread::msleep(300);
    s_slowEnded = 1;
    return true;
}

// Returns a copy made under the lock. The QTRY macros call this again and again while the SDK's
// thread may be adding events.
QList<Event> events()
{
    QMutexLocker lock(&s_mutex);
    return s_events;
}

// The first two are the possible answers to a detection. The other four report what happens to
// modems outside of one, and they come through the manager callback.
const Event kDetected{DVKT_SOURCE_DEV_INIT, DVKT_EVENT_DEV_DETECTED};
const Event kNoDevice{DVKT_SOURCE_DEV_INIT, DVKT_EVENT_DEV_DEVICE_INVALID};
const Event kArrived{DVKT_SOURCE_DEV_MGR, DVKT_EVENT_DEV_DETECTED};
const Event kRemoved{DVKT_SOURCE_DEV_MGR, DVKT_EVENT_DEV_REMOVED};
const Event kChanged{DVKT_SOURCE_DEV_MGR, DVKT_EVENT_DEV_CHANGED};
const Event kStatus{DVKT_SOURCE_DEV_MGR, DVKT_EVENT_DEV_STATUS_CHANGED};

DVKT_DEVICE_STATUS status()
{
    DVKT_DEVICE_STATUS out;
    // Filled with a pattern first, so a field the SDK leaves unset shows up as an odd number and
    // not as a plausible zero. After a failed call the pattern is put back, so that a partly
    // written record does not pass for an answer.
    std::memset(&out, 0x5a, sizeof out);
    if (DVKT_DevSrv_GetDeviceStatus(&out) != 0)
        std::memset(&out, 0x5a, sizeof out);
    return out;
}

// "signal/technology/registration/lock/retries".
QString statusText()
{
    // For example, 55/4/4/1/3 is 55 % signal, LTE, home network, no lock and three PIN tries,
    // while -1/0/0/0/-1 is what comes when nothing is known. The texts in the tests depend on this
    // order of the fields.
    const DVKT_DEVICE_STATUS s = status();
    return QStringLiteral("%1/%2/%3/%4/%5").arg(s.signalQuality).arg(s.technology).arg(s.registration).arg(s.lock).arg(
        s.retries);
}

// A fact of the device, or "none".
QString info(int field)
{
    // Starts as a non-null value that is no real address, so a failing call has to set it to null
    // itself. If it does not, the result is "not null", which no test expects. After success the
    // text belongs to the caller and is freed here.
    char16_t* text = reinterpret_cast<char16_t*>(1);
    const long status = DVKT_DevSrv_GetDeviceInfo(field, &text);
    if (status != 0)
        return text ? QStringLiteral("not null") : QStringLiteral("none");
    const QString value = QString::fromUtf16(text);
    delete[] text;
    return value;
}

QStringList devices()
{
    DVKT_DEVICE_LIST list;
    std::memset(&list, 0, sizeof list);
    // A failed call gives a list with one odd entry, so it cannot be mistaken for an empty device
    // list.
    if (DVKT_DevSrv_GetAvailableDeviceList(&list) != 0)
        return {QStringLiteral("(failed)")};
    QStringList names;
    for (uint32_t i = 0; i < list.count; ++i)
        names << QString::fromLocal8Bit(list.devices[i].name);
    return names;
}

// "mcc/mnc", or "none".
QString network()
{
    char mcc[DVKT_MCC_SIZE];
    char mnc[DVKT_MNC_SIZE];
    // The buffers are left uninitialised and are read only after success, when both must hold
    // terminated text.
    if (DVKT_DevSrv_GetRegisteredOperator(mcc, mnc) != 0)
        return QStringLiteral("none");
    return QString::fromLatin1(mcc) + QLatin1Char('/') + QString::fromLatin1(mnc);
}

// The IMSI, or "none" (then the buffer must be empty).
QString imsi()
{
    // One byte longer than the SDK is told of. The extra 'z' must survive, otherwise the SDK wrote
    // past DVKT_IMSI_SIZE and the result is "overrun". A failed call must also empty the buffer,
    // or the leftover 'z' gives "stale".
    char buffer[DVKT_IMSI_SIZE + 1];
    std::memset(buffer, 'z', sizeof buffer);
    const long status = DVKT_DevSrv_GetSimImsi(buffer);
    if (buffer[DVKT_IMSI_SIZE] != 'z')
        return QStringLiteral("overrun");
    if (status != 0)
        return buffer[0] == 0 ? QStringLiteral("none") : QStringLiteral("stale");
    return QString::fromLatin1(buffer);
}

// The flush makes the detection's own event visible before this returns, which is why tests
// compare events() right after it without waiting. An IMSI is read separately and may come later.
void detect()
{
    DVKT_Control_StartDetection();
    DVKT_Control_FlushEvents();
}

// Builds the whole log line, so a test can count it exactly. The suffix is there only when the
// environment variable forced the choice.
QString modemManagerLine(bool forced)
{
    return LogCapture::expect("%s: %s: the devices come from ModemManager on the system bus%s", "src/sdk/DeviceService",
                              "chooseSource", forced ? " (CANOPY_DEVICE_SOURCE=modemmanager)" : "");
}
}

Q_DECLARE_METATYPE(Event)

// Starts the fake service; a failed start ends the test function.
#define START_FAKE()                                                                                                   \
    do {                                                                                                               \
        startFake();                                                                                                   \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

namespace QTest {
// Lets a failed comparison print an event as source/code. QTest frees the text with delete[], so
// it has to come from qstrdup and not point into the temporary byte array.
template <>
char* toString(const Event& e)
{
    return qstrdup(QByteArray::number(e.source).append('/').append(QByteArray::number(e.code)).constData());
}
}

class TestModemManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_bus.reset(new PrivateBus);
        QVERIFY(!m_bus->address().isEmpty());
        // Has to happen before the first detection, because that is when the SDK looks for
        // ModemManager on the system bus. The one bus serves all tests, while the fake service on
        // it is started by each test that needs it.
        m_bus->useAsSystemBus();
    }

    void cleanupTestCase() { m_bus.reset(); }

    void init()
    {
        // A test that wants a forced source sets the variable itself, after this and before its
        // first detection.
        qunsetenv("CANOPY_DEVICE_SOURCE");
        m_env.reset(new TestEnv);
        {
            // The inner block gives the lock back before the callbacks are registered, since they
            // take the same mutex.
            QMutexLocker lock(&s_mutex);
            s_events.clear();
            s_threads.clear();
        }
        QCOMPARE(DVKT_DevSrv_RegisterDevInitEventCallback(&onInit), 0L);
        QCOMPARE(DVKT_DevSrv_RegisterDevMgrCallback(&onMgr), 0L);
    }

    void cleanup()
    {
        // The callbacks go first, so whatever the teardown below may raise is not recorded. The
        // variable is cleared last, so a forced source does not reach the next test.
        DVKT_DevSrv_UnRegisterDevInitEventCallback(&onInit);
        DVKT_DevSrv_UnRegisterDevMgrCallback(&onMgr);
        m_env.reset();
        m_fake.reset();
        qunsetenv("CANOPY_DEVICE_SOURCE");
    }

    void modemPresentAtStart_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("operatorCode");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("network");
        QTest::newRow("as reported") << "E3372" << "26201" << "E3372" << "262/01";
        // Only the outer white space goes: the space in "EC25 LTE" stays, while the leading spaces
        // and the line end are dropped. The operator code splits after three digits, so 310260
        // becomes 310/260 with a three-digit MNC.
        QTest::newRow("trimmed, inner spaces kept") << "  EC25 LTE\r\n" << "310260" << "EC25 LTE" << "310/260";
        QTest::newRow("not registered") << "EC25" << "" << "EC25" << "none";
        // 2620 would leave one digit for the MNC, where two or three are needed, so the modem
        // counts as having no network.
        QTest::newRow("operator code not MCC and MNC") << "EC25" << "2620" << "EC25" << "none";
        QTest::newRow("non-ASCII model") << QStringLiteral("Modèm 4G") << "23415" << QStringLiteral("Modèm 4G")
                                         << "234/15";
        // One byte of the record is kept for the terminating null, so DVKT_DEVICE_NAME_SIZE - 1
        // letters remain of the 200.
        QTest::newRow("long model cut to the record") << QString(200, QLatin1Char('M')) << "23415"
                                                      << QString(DVKT_DEVICE_NAME_SIZE - 1, QLatin1Char('M'))
                                                      << "234/15";
        // U+00E4 takes two bytes in UTF-8, so half as many characters fit as bytes. The integer
        // division drops an odd byte at the end, because half a character must not be left in the
        // name.
        QTest::newRow("long non-ASCII model cut between characters")
            << QString(100, QChar(0xE4)) << "23415" << QString((DVKT_DEVICE_NAME_SIZE - 1) / 2, QChar(0xE4)) << "234/15";
        // The line break turns into a single space, which keeps the model on one line wherever it
        // is printed.
        QTest::newRow("line break inside") << "E3372\ncanopy: fake line" << "26201" << "E3372 canopy: fake line"
                                           << "262/01";
        // The escape character and U+202E are each replaced by U+FFFD. The "[31m" after the escape
        // character is ordinary text and stays.
        QTest::newRow("escape sequence and right-to-left override")
            << QString::fromUtf16(u"E\x1b[31m33\u202e72") << "26201" << QString::fromUtf16(u"E\ufffd[31m33\ufffd72")
            << "262/01";
    }

    void modemPresentAtStart()
    {
        QFETCH(QString, model);
        QFETCH(QString, operatorCode);
        QFETCH(QString, device);
        QFETCH(QString, network);
        START_FAKE();
        const QString sim = m_fake->addSim(QStringLiteral("262011234567890"));
        m_fake->addModem(model, operatorCode, sim, FakeModemManager::Registered, false);
        LogCapture log;
        detect();
        // Only the first event is compared here, since the change for the IMSI may already have
        // followed it. value(0) also copes with an empty list, where an index would assert.
        QCOMPARE(events().value(0), kDetected);
        QCOMPARE(devices(), QStringList{device});
        // The fetched column of the same name hides the helper function, hence the leading colons
        // here and in other tests.
        QCOMPARE(::network(), network);
        // The SIM is read after the modem (maybe before the detection's event
        // was handed out): its IMSI comes as a change.
        QTRY_COMPARE_WITH_TIMEOUT(imsi(), QStringLiteral("262011234567890"), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(events(), (QList<Event>{kDetected, kChanged}), kWaitMs);
        // A second detection reports the same modem; the choice is made once.
        detect();
        QCOMPARE(events().last(), kDetected);
        QCOMPARE(log.count(modemManagerLine(false)), 1);
    }

    // The event list grows by one with each step, from the empty detection to the fifth event when
    // the last modem leaves. Waiting for the size and then comparing the last entry shows that a
    // step raised one event of the right kind.
    void modemAddedAndRemovedWhileRunning()
    {
        START_FAKE();
        detect();
        QCOMPARE(events(), QList<Event>{kNoDevice});
        const QString first = m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26201"));
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), 2, kWaitMs);
        QCOMPARE(events().last(), kArrived);
        QCOMPARE(devices(), QStringList{"E3372"});
        QCOMPARE(network(), QStringLiteral("262/01"));

        const QString second = m_fake->addModem(QStringLiteral("K5160"), QStringLiteral("20801"));
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), 3, kWaitMs);
        QCOMPARE(events().last(), kArrived);
        QCOMPARE(devices(), (QStringList{"E3372", "K5160"}));
        // With two modems the network is still that of the first. Once the first is removed, the
        // second one's 208/01 takes its place.
        QCOMPARE(network(), QStringLiteral("262/01"));

        m_fake->removeModem(first);
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), 4, kWaitMs);
        QCOMPARE(events().last(), kRemoved);
        QCOMPARE(devices(), QStringList{"K5160"});
        QCOMPARE(network(), QStringLiteral("208/01"));

        m_fake->removeModem(second);
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), 5, kWaitMs);
        QCOMPARE(events().last(), kRemoved);
        QCOMPARE(devices(), QStringList());
        QCOMPARE(network(), QStringLiteral("none"));
        // Every event came on one thread of the SDK's.
        QMutexLocker lock(&s_mutex);
        // The set holds the thread of each recorded call, so one entry means that both callbacks
        // ran on the same thread. It must also differ from the test's own, which never calls them.
        QCOMPARE(s_threads.size(), 1);
        QVERIFY(!s_threads.contains(QThread::currentThreadId()));
    }

    void imsiArrivesAfterTheModem_data()
    {
        QTest::addColumn<bool>("simLater");
        QTest::addColumn<QString>("imsi");
        QTest::addColumn<QString>("expected");
        // In this row the modem starts without a SIM path and is given one later. In the others
        // the path is there from the start, but the SIM's IMSI is still empty.
        QTest::newRow("the SIM object comes later") << true << "262071234567890" << "262071234567890";
        QTest::newRow("the SIM's IMSI is filled in later") << false << "262071234567890" << "262071234567890";
        QTest::newRow("an IMSI that is not digits is not reported") << false << "26207x" << "none";
        // The text has 16 digits, one more than an IMSI may have. It must be refused as a whole
        // and not be cut to 15.
        QTest::newRow("an IMSI longer than 15 digits is not reported") << false << "2620712345678901" << "none";
    }

    void imsiArrivesAfterTheModem()
    {
        QFETCH(bool, simLater);
        QFETCH(QString, imsi);
        QFETCH(QString, expected);
        START_FAKE();
        const QString sim = m_fake->addSim(simLater ? imsi : QString());
        const QString modem =
            m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26207"), simLater ? QString() : sim,
                             FakeModemManager::Registered, false);
        detect();
        QCOMPARE(events(), QList<Event>{kDetected});
        QCOMPARE(::imsi(), QStringLiteral("none"));
        if (simLater)
            m_fake->setProperty(modem, QLatin1String(kModem), QStringLiteral("Sim"),
                                QVariant::fromValue(QDBusObjectPath(sim)));
        else
            m_fake->setProperty(sim, QLatin1String(kSim), QStringLiteral("Imsi"), imsi);
        // All rows expect this change event, even those whose IMSI is refused. It shows that the
        // new value was dealt with before "none" is compared, which was also the answer before the
        // change.
        QTRY_COMPARE_WITH_TIMEOUT(events(), (QList<Event>{kDetected, kChanged}), kWaitMs);
        QCOMPARE(::imsi(), expected);
        // The SIM taken out: no IMSI any more.
        m_fake->setProperty(modem, QLatin1String(kModem), QStringLiteral("Sim"),
                            QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))));
        // The path "/" is how D-Bus writes "no object". Removing the SIM raises a third event even
        // where no IMSI was ever reported.
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), 3, kWaitMs);
        QCOMPARE(::imsi(), QStringLiteral("none"));
    }

    void propertyChangesAreDeviceChanges_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("network");
        QTest::newRow("registered elsewhere") << kModem3gpp << "OperatorCode" << QVariant(QStringLiteral("20801"))
                                              << "E3372" << "208/01";
        QTest::newRow("registration lost") << kModem3gpp << "OperatorCode" << QVariant(QString()) << "E3372"
                                           << "none";
        // A new state is reported as a change although neither the name nor the network differs
        // from before.
        QTest::newRow("state") << kModem << "State" << QVariant(int(FakeModemManager::Searching)) << "E3372"
                               << "262/01";
        QTest::newRow("model") << kModem << "Model" << QVariant(QStringLiteral(" E3372h ")) << "E3372h"
                               << "262/01";
    }

    void propertyChangesAreDeviceChanges()
    {
        QFETCH(QString, interface);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QString, device);
        QFETCH(QString, network);
        START_FAKE();
        const QString modem = m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26201"), QString(),
                                               FakeModemManager::Registered, false);
        detect();
        // The same value again is no change; the new one is.
        m_fake->setProperty(modem, QLatin1String(kModem), QStringLiteral("Model"), QStringLiteral("E3372"));
        // Both settings are sent one after the other, so an event for the repeated model would
        // come before the one for the real change.
        m_fake->setProperty(modem, interface, name, value);
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), 2, kWaitMs);
        // Reaching two events is not enough: the first of them could have come from the repeated
        // value. The pause gives a surplus event time to arrive before the whole list is compared.
        QTest::qWait(200);
        QCOMPARE(events(), (QList<Event>{kDetected, kChanged}));
        QCOMPARE(devices(), QStringList{device});
        QCOMPARE(::network(), network);
    }

    // A modem's status and facts as the fake starts it: 55 %, LTE, home
    // network, no SIM lock with three PIN tries.
    void statusAndFactsOfTheModem()
    {
        START_FAKE();
        const QString sim = m_fake->addSim(QStringLiteral("262011234567890"));
        m_fake->addModem(QStringLiteral("EC25"), QStringLiteral("26201"), sim, FakeModemManager::Registered, false);
        // The fake and its modem are already there, but nothing is known before the first
        // detection.
        QCOMPARE(statusText(), QStringLiteral("-1/0/0/0/-1"));
        detect();
        QCOMPARE(statusText(), QStringLiteral("55/4/4/1/3"));
        QCOMPARE(info(DVKT_INFO_MANUFACTURER), QLatin1String(FakeModemManager::kManufacturer));
        QCOMPARE(info(DVKT_INFO_MODEL), QStringLiteral("EC25"));
        QCOMPARE(info(DVKT_INFO_REVISION), QLatin1String(FakeModemManager::kRevision));
        QCOMPARE(info(DVKT_INFO_IMEI), QLatin1String(FakeModemManager::kImei));
        QCOMPARE(info(DVKT_INFO_OPERATOR_NAME), QLatin1String(FakeModemManager::kOperatorName));
        QCOMPARE(info(DVKT_INFO_OWN_NUMBER), QLatin1String(FakeModemManager::kOwnNumber));
        // Waited for, unlike the facts above, because the SIM is read after the modem and may not
        // be in yet when detect() returns.
        QTRY_COMPARE_WITH_TIMEOUT(info(DVKT_INFO_IMSI), QStringLiteral("262011234567890"), kWaitMs);
        // Zero and the number after DVKT_INFO_OWN_NUMBER are no facts the SDK knows. For these,
        // too, the out pointer must be null after the call, or info() would answer "not null".
        QCOMPARE(info(0), QStringLiteral("none"));
        QCOMPARE(info(DVKT_INFO_OWN_NUMBER + 1), QStringLiteral("none"));
        QCOMPARE(DVKT_DevSrv_GetDeviceInfo(DVKT_INFO_MODEL, nullptr), DVKT_ERR_INVALID_ARG);
        QCOMPARE(DVKT_DevSrv_GetDeviceStatus(nullptr), DVKT_ERR_INVALID_ARG);
    }

    // Each change of the status is a status event, not a device change,
    // and the SDK tells the new value.
    void statusChangesAreStatusEvents_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        using F = FakeModemManager;
        QTest::newRow("signal 20") << kModem << "SignalQuality" << QVariant(20) << "20/4/4/1/3";
        QTest::newRow("signal 80") << kModem << "SignalQuality" << QVariant(80) << "80/4/4/1/3";
        QTest::newRow("signal 0") << kModem << "SignalQuality" << QVariant(0) << "0/4/4/1/3";
        // The technologies are bits that can be set together. GSM with EDGE gives 2, UMTS with
        // HSPA gives 3, and 5G NR with LTE gives 5, so the newest generation among them counts.
        QTest::newRow("GSM and EDGE: 2G") << kModem << "AccessTechnologies" << QVariant(uint(F::TechGsm | F::TechEdge))
                                          << "55/2/4/1/3";
        QTest::newRow("UMTS and HSPA: 3G") << kModem << "AccessTechnologies"
                                           << QVariant(uint(F::TechUmts | F::TechHspa)) << "55/3/4/1/3";
        QTest::newRow("5G NR with LTE: 5G") << kModem << "AccessTechnologies"
                                            << QVariant(uint(F::Tech5gNr | F::TechLte)) << "55/5/4/1/3";
        // With no bit set the technology becomes 0, the same number as when it is not known, while
        // the other fields keep their values.
        QTest::newRow("no technology") << kModem << "AccessTechnologies" << QVariant(0u) << "55/0/4/1/3";
        QTest::newRow("roaming") << kModem3gpp << "RegistrationState" << QVariant(uint(F::RegRoaming)) << "55/4/5/1/3";
        QTest::newRow("searching") << kModem3gpp << "RegistrationState" << QVariant(uint(F::RegSearching))
                                   << "55/4/2/1/3";
        QTest::newRow("denied") << kModem3gpp << "RegistrationState" << QVariant(uint(F::RegDenied)) << "55/4/3/1/3";
        QTest::newRow("idle") << kModem3gpp << "RegistrationState" << QVariant(uint(F::RegIdle)) << "55/4/1/1/3";
        // The registration has a value of its own for this case, yet the SDK reports the same 5 as
        // for plain roaming.
        QTest::newRow("roaming, SMS only") << kModem3gpp << "RegistrationState" << QVariant(7u) << "55/4/5/1/3";
        QTest::newRow("PIN wanted") << kModem << "UnlockRequired" << QVariant(uint(F::LockSimPin)) << "55/4/4/2/3";
        // The last field goes with the lock that is wanted. It is 3 while the PIN is asked for, 10
        // for the PUK and -1 for the PIN2 in the next row.
        QTest::newRow("PUK wanted, tries unknown") << kModem << "UnlockRequired" << QVariant(uint(F::LockSimPuk))
                                                   << "55/4/4/3/10";
        QTest::newRow("PIN2 wanted") << kModem << "UnlockRequired" << QVariant(3u) << "55/4/4/4/-1";
        // The operator's name is not part of the status text, which therefore stays the same. The
        // test compares the name on its own, trimmed to "Other Net".
        QTest::newRow("operator name") << kModem3gpp << "OperatorName" << QVariant(QStringLiteral(" Other Net "))
                                       << "55/4/4/1/3";
    }

    void statusChangesAreStatusEvents()
    {
        QFETCH(QString, interface);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        START_FAKE();
        const QString modem = m_fake->addModem(QStringLiteral("EC25"), QStringLiteral("26201"), QString(),
                                               FakeModemManager::Registered, false);
        detect();
        QCOMPARE(statusText(), QStringLiteral("55/4/4/1/3"));
        // The same value again is no change.
        m_fake->setSignal(modem, FakeModemManager::kSignal);
        // The signal has its own setter because ModemManager publishes SignalQuality as a pair,
        // the percentage and a flag that tells whether it is recent. A plain number would be of
        // the wrong D-Bus type.
        if (name == QLatin1String("SignalQuality"))
            m_fake->setSignal(modem, value.toUInt());
        else
            m_fake->setProperty(modem, interface, name, value);
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), 2, kWaitMs);
        // An event for the repeated signal would stand in this list as well. The entry must be
        // kStatus, so a program that watches for device changes is not disturbed by the signal
        // going up and down.
        QCOMPARE(events(), (QList<Event>{kDetected, kStatus}));
        QCOMPARE(statusText(), expected);
        if (name == QLatin1String("OperatorName"))
            QCOMPARE(info(DVKT_INFO_OPERATOR_NAME), QStringLiteral("Other Net"));
        QCOMPARE(devices(), QStringList{"EC25"});
    }

    // Modem texts are outside input: cleaned as the model is.
    void factsAreCleaned()
    {
        START_FAKE();
        const QString modem = m_fake->addModem(QStringLiteral("EC25"), QStringLiteral("26201"), QString(),
                                               FakeModemManager::Registered, false);
        detect();
        m_fake->setProperty(modem, QLatin1String(kModem3gpp), QStringLiteral("OperatorName"),
                            QString::fromUtf16(u"Net\x1b[2J\u202eevil\nline"));
        // The escape character and U+202E each become U+FFFD and the line feed becomes a space.
        // The visible rest, "[2J" included, is kept as it came.
        QTRY_COMPARE_WITH_TIMEOUT(info(DVKT_INFO_OPERATOR_NAME), QString::fromUtf16(u"Net\ufffd[2J\ufffdevil line"),
                                  kWaitMs);
    }

    // A wrong PIN costs a try, and the tries left are current when the
    // call returns; the right one unlocks.
    void pinWrongThenRight()
    {
        START_FAKE();
        const QString sim = m_fake->addSim(QStringLiteral("262011234567890"));
        const QString modem =
            m_fake->addModem(QStringLiteral("EC25"), QStringLiteral("26201"), sim, FakeModemManager::Registered, false);
        m_fake->lockSim(modem, sim, QStringLiteral("1234"), QStringLiteral("12345678"), FakeModemManager::LockSimPin);
        detect();
        QTRY_COMPARE_WITH_TIMEOUT(statusText(), QStringLiteral("55/4/4/2/3"), kWaitMs);
        QCOMPARE(DVKT_DevSrv_SendPin("0000"), DVKT_ERR_WRONG_CODE);
        // Compared without waiting, because SendPin must not return before the new count is known.
        // The text goes from 2/3 to 2/2 at its end: the PIN is still wanted, with one try fewer.
        QCOMPARE(statusText(), QStringLiteral("55/4/4/2/2"));
        QCOMPARE(DVKT_DevSrv_SendPin("1234"), DVKT_OK);
        // The right PIN removes the lock and also restores the count to three.
        QCOMPARE(statusText(), QStringLiteral("55/4/4/1/3"));
        // The status event may come after the call has returned, so it is waited for. Only its
        // presence is checked, not how many there are.
        QTRY_VERIFY_WITH_TIMEOUT(events().contains(kStatus), kWaitMs);
    }

    // The PIN's last try lost: the SIM wants the PUK; a wrong PUK costs one
    // of its tries; the right one with a new PIN unlocks, and the new PIN
    // is the SIM's from then on.
    void pukAfterTheLastPinTry()
    {
        START_FAKE();
        const QString sim = m_fake->addSim(QStringLiteral("262011234567890"));
        const QString modem =
            m_fake->addModem(QStringLiteral("EC25"), QStringLiteral("26201"), sim, FakeModemManager::Registered, false);
        // The last argument leaves a single PIN try, so one wrong PIN is enough to bring up the
        // PUK.
        m_fake->lockSim(modem, sim, QStringLiteral("1234"), QStringLiteral("12345678"), FakeModemManager::LockSimPin, 1);
        detect();
        QTRY_COMPARE_WITH_TIMEOUT(statusText(), QStringLiteral("55/4/4/2/1"), kWaitMs);
        QCOMPARE(DVKT_DevSrv_SendPin("9999"), DVKT_ERR_WRONG_CODE);
        // The lock moves from 2 to 3, and the count is now that of the PUK. The wrong PUK below
        // takes it from 10 to 9.
        QCOMPARE(statusText(), QStringLiteral("55/4/4/3/10"));
        QCOMPARE(DVKT_DevSrv_SendPuk("87654321", "4321"), DVKT_ERR_WRONG_CODE);
        QCOMPARE(statusText(), QStringLiteral("55/4/4/3/9"));
        QCOMPARE(DVKT_DevSrv_SendPuk("12345678", "4321"), DVKT_OK);
        QCOMPARE(statusText(), QStringLiteral("55/4/4/1/3"));
        // Asks for the PIN again by setting the property directly. This is the way to find out
        // which PIN the SIM now holds: 1234 must fail and 4321 must unlock.
        m_fake->setProperty(modem, QLatin1String(kModem), QStringLiteral("UnlockRequired"),
                            uint(FakeModemManager::LockSimPin));
        QTRY_COMPARE_WITH_TIMEOUT(status().lock, DVKT_LOCK_SIM_PIN, kWaitMs);
        QCOMPARE(DVKT_DevSrv_SendPin("1234"), DVKT_ERR_WRONG_CODE);
        QCOMPARE(DVKT_DevSrv_SendPin("4321"), DVKT_OK);
    }

    // A code that is not 4-8 digits (a PUK 8) never reaches the SIM: no try is lost.
    void malformedCodesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("pin");
        QTest::addColumn<QByteArray>("puk");
        // A null PUK marks a row that tests SendPin alone. This is not the same as an empty text,
        // which the row "empty PIN" uses as a real argument.
        QTest::newRow("PIN too short") << QByteArray("123") << QByteArray();
        QTest::newRow("PIN too long") << QByteArray("123456789") << QByteArray();
        QTest::newRow("PIN with a letter") << QByteArray("12a4") << QByteArray();
        QTest::newRow("empty PIN") << QByteArray("") << QByteArray();
        QTest::newRow("PUK of 7 digits") << QByteArray("1234") << QByteArray("1234567");
        QTest::newRow("PUK with a space") << QByteArray("1234") << QByteArray("1234 678");
        // Here the PUK is well formed and only the new PIN is too short, so SendPuk must check
        // both before it sends anything.
        QTest::newRow("new PIN too short") << QByteArray("12") << QByteArray("12345678");
    }

    void malformedCodesAreRefused()
    {
        QFETCH(QByteArray, pin);
        QFETCH(QByteArray, puk);
        START_FAKE();
        const QString sim = m_fake->addSim(QStringLiteral("262011234567890"));
        const QString modem =
            m_fake->addModem(QStringLiteral("EC25"), QStringLiteral("26201"), sim, FakeModemManager::Registered, false);
        // The SIM wants the very code that is about to be sent. The refusal can then come only
        // from the form of the code and not from a lock that does not match.
        const int lock = puk.isNull() ? FakeModemManager::LockSimPin : FakeModemManager::LockSimPuk;
        m_fake->lockSim(modem, sim, QStringLiteral("1234"), QStringLiteral("12345678"), lock);
        detect();
        QTRY_VERIFY_WITH_TIMEOUT(status().lock != DVKT_LOCK_NONE, kWaitMs);
        const QString before = statusText();
        if (puk.isNull())
            QCOMPARE(DVKT_DevSrv_SendPin(pin.constData()), DVKT_ERR_INVALID_ARG);
        else
            QCOMPARE(DVKT_DevSrv_SendPuk(puk.constData(), pin.constData()), DVKT_ERR_INVALID_ARG);
        // Null codes are checked in all rows, whichever lock the SIM has. For the PUK call the
        // first code is the right one, so only the missing PIN can be the reason.
        QCOMPARE(DVKT_DevSrv_SendPin(nullptr), DVKT_ERR_INVALID_ARG);
        QCOMPARE(DVKT_DevSrv_SendPuk("12345678", nullptr), DVKT_ERR_INVALID_ARG);
        // A lost try would show up in the status only after a trip over the bus. The pause leaves
        // time for that before the status is compared with the one from before.
        QTest::qWait(200);
        QCOMPARE(statusText(), before);
    }

    // The devices file tells the model and nothing else; there is no SIM to unlock.
    void devicesFileTellsOnlyTheModel()
    {
        // Set before the first detection, which settles where the devices come from. No fake is
        // started in this test.
        qputenv("CANOPY_DEVICE_SOURCE", "file");
        m_env->writeFile(QStringLiteral("devices.conf"), "device=E3372\n");
        detect();
        QCOMPARE(devices(), QStringList{"E3372"});
        QCOMPARE(statusText(), QStringLiteral("-1/0/0/0/-1"));
        QCOMPARE(info(DVKT_INFO_MODEL), QStringLiteral("E3372"));
        QCOMPARE(info(DVKT_INFO_IMEI), QStringLiteral("none"));
        // The answer is that there is nothing to unlock, which a caller can tell from a wrong code
        // and from a malformed one.
        QCOMPARE(DVKT_DevSrv_SendPin("1234"), DVKT_ERR_NOT_FOUND);
    }

    // A service that answers late (stopped for a while): the detection ends
    // after its wait as before, the list is asked for again, and the modems
    // of the late answer arrive.
    void slowServiceIsAskedAgain_data()
    {
        QTest::addColumn<int>("asks");
        // The number counts the repeated asks that are logged while the service is stopped. With 1
        // the service goes on right after the first ask has timed out. With 2 it stays stopped
        // until the log shows a second repeat, which is the third ask in all.
        QTest::newRow("answers the second ask") << 1;
        QTest::newRow("answers the third ask") << 2;
    }

    void slowServiceIsAskedAgain()
    {
        QFETCH(int, asks);
        START_FAKE();
        m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26201"),
                         m_fake->addSim(QStringLiteral("262011234567890")), FakeModemManager::Registered, false);
        // The service is halted and not ended, so it keeps its name on the bus. The SDK therefore
        // still chooses ModemManager and gets no answer, which differs from the service being
        // absent.
        QVERIFY(m_fake->suspend());
        LogCapture log;
        const QString timedOut = LogCapture::expect("%s: %s: ModemManager did not list its modems: ",
                                                    "src/sdk/ModemManagerSource", "onModemsRead");
        const QString askedAgain = QStringLiteral("asking ModemManager for its modems again");
        detect();
        // The detection must end by itself with "no device" although the answer is still open.
        QCOMPARE(events(), QList<Event>{kNoDevice});
        QCOMPARE(devices(), QStringList());
        QCOMPARE(log.matching(timedOut).size(), 1);
        // Stopped through a later ask too, which waits longer.
        if (asks > 1)
            QTRY_COMPARE_WITH_TIMEOUT(log.matching(askedAgain).size(), asks, 30000);
        m_fake->resume();
        // After the late answer the modem arrives like a new one, and the change that follows is
        // its IMSI. No second detection is needed for this.
        QTRY_COMPARE_WITH_TIMEOUT(events(), (QList<Event>{kNoDevice, kArrived, kChanged}), kWaitMs);
        QCOMPARE(devices(), QStringList{"E3372"});
        QCOMPARE(network(), QStringLiteral("262/01"));
        QCOMPARE(imsi(), QStringLiteral("262011234567890"));
        // Warned about once; the list is known from now on.
        QCOMPARE(log.matching(timedOut).size(), 1);
        // A further detection now finds the modem at once, so it ends with kDetected and not with
        // another kNoDevice.
        detect();
        QCOMPARE(events().last(), kDetected);
    }

    // A change of a modem the source has not listed reads that modem.
    void changeOfAnUnlistedModemReadsIt_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("network");
        QTest::newRow("its state") << kModem << "State" << QVariant(int(FakeModemManager::Searching)) << "262/01";
        QTest::newRow("its network") << kModem3gpp << "OperatorCode" << QVariant(QStringLiteral("20801"))
                                     << "208/01";
    }

    void changeOfAnUnlistedModemReadsIt()
    {
        QFETCH(QString, interface);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QString, network);
        START_FAKE();
        detect();
        QCOMPARE(events(), QList<Event>{kNoDevice});
        // Added without being announced, so the SDK first hears of this modem through the property
        // change that follows.
        const QString modem = m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26201"),
                                               m_fake->addSim(QStringLiteral("262011234567890")),
                                               FakeModemManager::Registered, false);
        m_fake->setProperty(modem, interface, name, value);
        // The property change brings no change event of its own. The modem is read with the new
        // value already in place and arrives, and kChanged stands for the IMSI that was read after
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(events(), (QList<Event>{kNoDevice, kArrived, kChanged}), kWaitMs);
        QCOMPARE(devices(), QStringList{"E3372"});
        QCOMPARE(::network(), network);
        QCOMPARE(imsi(), QStringLiteral("262011234567890"));
    }

    // A property of another D-Bus type than the service's own is passed over
    // with one warning, at start and as a change; the rest of the modem is
    // read as usual. The modem starts as E3372 on 262/01 with a SIM.
    void wrongTypedPropertyIsIgnored_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<bool>("asChange");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("imsi");
        // Describes a wrong value once, along with what the SDK reports if it was there from the
        // start. The loop below makes two rows from each case. The received and wanted types are
        // D-Bus signatures: "s" is text, "i" a 32-bit integer, "t" an unsigned 64-bit one, "ay"
        // bytes and "o" an object path.
        struct Case {
            const char* tag;
            const char* interface;
            const char* name;
            QVariant value;
            const char* received;
            const char* wanted;
            // What the SDK reports when the modem had the value from the start.
            const char* device;
            const char* network;
            const char* imsi;
        };
        const QList<Case> cases{
            {"Model as Int32", kModem, "Model", QVariant(int(42)), "i", "s", "", "262/01", "262011234567890"},
            {"OperatorCode as bytes", kModem3gpp, "OperatorCode", QVariant(QByteArray("20801")), "ay", "s", "E3372",
             "none", "262011234567890"},
            {"Imsi as a number", kSim, "Imsi", QVariant(qulonglong(262079876543210)), "t", "s", "E3372", "262/01",
             "none"},
            // The path of the modem's own SIM, as text.
            {"Sim as text", kModem, "Sim", QVariant(QStringLiteral("/org/freedesktop/ModemManager1/SIM/0")), "s",
             "o", "E3372", "262/01", "none"},
            {"State as text", kModem, "State", QVariant(QStringLiteral("7")), "s", "i", "E3372", "262/01",
             "262011234567890"},
        };
        // As a change, a wrong value must leave the earlier good one standing, so these rows
        // expect the modem as it started. For "Model as Int32" the device is an empty name at the
        // start, but E3372 when the value comes later.
        for (const bool asChange : {false, true}) {
            for (const Case& c : cases) {
                QTest::addRow("%s %s", c.tag, asChange ? "as a change" : "at start")
                    << c.interface << c.name << c.value << c.received << c.wanted << asChange
                    << (asChange ? "E3372" : c.device) << (asChange ? "262/01" : c.network)
                    << (asChange ? "262011234567890" : c.imsi);
            }
        }
    }

    void wrongTypedPropertyIsIgnored()
    {
        QFETCH(QString, interface);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QString, received);
        QFETCH(QString, wanted);
        QFETCH(bool, asChange);
        QFETCH(QString, device);
        QFETCH(QString, network);
        QFETCH(QString, imsi);
        START_FAKE();
        const QString sim = m_fake->addSim(QStringLiteral("262011234567890"));
        const QString modem = m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26201"), sim,
                                               FakeModemManager::Registered, false);
        // The IMSI is a property of the SIM object, while the others belong to the modem.
        const QString object = interface == QLatin1String(kSim) ? sim : modem;
        LogCapture log;
        if (!asChange)
            m_fake->setProperty(object, interface, name, value);
        detect();
        if (asChange) {
            // The first reading has to be complete, IMSI included, before the wrong value is sent.
            // Otherwise the value could still be picked up as part of that reading, and the row
            // would test the start instead.
            QTRY_COMPARE_WITH_TIMEOUT(events(), (QList<Event>{kDetected, kChanged}), kWaitMs);
            m_fake->setProperty(object, interface, name, value);
        }
        // The warning names the modem even when the property lies on its SIM, as the IMSI does.
        const QString warning = LogCapture::expect(
            "%s: %s: ModemManager's %s of the modem %s came as D-Bus type %s, not %s; it is ignored",
            "src/sdk/DBusProperty", "ofType", qPrintable(name), qPrintable(modem),
            qPrintable(received), qPrintable(wanted));
        QTRY_COMPARE_WITH_TIMEOUT(log.count(warning), 1, kWaitMs);
        if (imsi != QLatin1String("none"))
            QTRY_COMPARE_WITH_TIMEOUT(::imsi(), imsi, kWaitMs);
        // A later change still counts, and marks that the ignored one is
        // past; the SIM's IMSI, when read, came as a change of its own.
        m_fake->setProperty(modem, QLatin1String(kModem), QStringLiteral("State"),
                            int(FakeModemManager::Searching));
        // With an IMSI the list is detected, changed for the IMSI, changed for the state. Without
        // one the middle entry is missing. An event for the ignored value would make the list
        // longer and fail the comparison.
        QList<Event> expected{kDetected};
        if (imsi != QLatin1String("none"))
            expected << kChanged;
        expected << kChanged;
        QTRY_COMPARE_WITH_TIMEOUT(events(), expected, kWaitMs);
        QCOMPARE(devices(), QStringList{device});
        QCOMPARE(::network(), network);
        QCOMPARE(::imsi(), imsi);
        // This looks at all warnings of the test, so a repeated one or a different one fails it
        // too.
        QCOMPARE(log.lines(QtWarningMsg), QStringList{warning});
    }

    void serviceAbsentFallsBackToTheDevicesFile()
    {
        m_env->writeFile(QStringLiteral("devices.conf"), "device=E3372\noperator=26201\n");
        LogCapture log;
        detect();
        QCOMPARE(events(), QList<Event>{kDetected});
        QCOMPARE(devices(), QStringList{"E3372"});
        QCOMPARE(network(), QStringLiteral("262/01"));
        QVERIFY(log.has(QtInfoMsg, LogCapture::expect("%s: %s: the devices come from the devices file %s (%s)",
                                                      "src/sdk/DeviceService", "chooseSource",
                                                      qPrintable(m_env->userData() + "devices.conf"),
                                                      "ModemManager is not on the system bus")));
        // The choice holds: a service that appears later is not followed.
        START_FAKE();
        m_fake->addModem(QStringLiteral("K5160"), QStringLiteral("20801"));
        detect();
        // Time for the wrong thing to happen: if the SDK followed the new service, K5160 would
        // arrive within this pause.
        QTest::qWait(300);
        QCOMPARE(devices(), QStringList{"E3372"});
        // Two detections gave two answers, both from the file, and no arrival stands between or
        // after them.
        QCOMPARE(events(), (QList<Event>{kDetected, kDetected}));
    }

    void fileForcedWhileTheServiceRuns()
    {
        qputenv("CANOPY_DEVICE_SOURCE", "file");
        START_FAKE();
        // This modem serves as a decoy. The service is running and has it to offer, so K5160 would
        // show up in the list if the variable were not obeyed.
        m_fake->addModem(QStringLiteral("K5160"), QStringLiteral("20801"), QString(), FakeModemManager::Registered,
                         false);
        m_env->writeFile(QStringLiteral("devices.conf"), "device=E3372\n");
        LogCapture log;
        detect();
        QCOMPARE(devices(), QStringList{"E3372"});
        QVERIFY(log.has(QtInfoMsg, LogCapture::expect("%s: %s: the devices come from the devices file %s (%s)",
                                                      "src/sdk/DeviceService", "chooseSource",
                                                      qPrintable(m_env->userData() + "devices.conf"),
                                                      "CANOPY_DEVICE_SOURCE=file")));
    }

    // Forced without the service: no devices, and the modems once it starts.
    void modemManagerForcedBeforeTheServiceStarts()
    {
        qputenv("CANOPY_DEVICE_SOURCE", "modemmanager");
        m_env->writeFile(QStringLiteral("devices.conf"), "device=E3372\n");
        LogCapture log;
        detect();
        // The devices file names a device, but with ModemManager forced it must not be used as a
        // fallback.
        QCOMPARE(events(), QList<Event>{kNoDevice});
        QCOMPARE(devices(), QStringList());
        QVERIFY(log.has(modemManagerLine(true)));
        QVERIFY(log.has(QtWarningMsg,
                        LogCapture::expect("%s: %s: ModemManager is not on the system bus; its modems appear when it "
                                           "starts",
                                           "src/sdk/DeviceService", "chooseSource")));
        START_FAKE();
        m_fake->addModem(QStringLiteral("K5160"), QStringLiteral("20801"));
        // The list and the event are waited for separately, as the list can be up to date before
        // the event has been handed out.
        QTRY_COMPARE_WITH_TIMEOUT(devices(), QStringList{"K5160"}, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(events().contains(kArrived), kWaitMs);
    }

    void serviceGoingAwayRemovesItsDevices()
    {
        START_FAKE();
        m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26201"), m_fake->addSim("262011234567890"),
                         FakeModemManager::Registered, false);
        m_fake->addModem(QStringLiteral("K5160"), QStringLiteral("20801"), QString(), FakeModemManager::Registered,
                         false);
        detect();
        // The IMSI raises an event of its own. It has to be in before the events are counted, or
        // the count taken below could still grow and spoil the comparison.
        QTRY_COMPARE_WITH_TIMEOUT(imsi(), QStringLiteral("262011234567890"), kWaitMs);
        QCOMPARE(devices(), (QStringList{"E3372", "K5160"}));
        const int before = events().size();
        m_fake->stop();
        // Each of the two modems is reported as removed, although the service vanished as a whole
        // and did not remove them one by one.
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), before + 2, kWaitMs);
        QCOMPARE(events().mid(before), (QList<Event>{kRemoved, kRemoved}));
        QCOMPARE(devices(), QStringList());
        QCOMPARE(network(), QStringLiteral("none"));
        QCOMPARE(imsi(), QStringLiteral("none"));
        // The source stays the same after the service has gone, so the detection finds no device.
        detect();
        QCOMPARE(events().last(), kNoDevice);
        // Back again, with a modem.
        START_FAKE();
        m_fake->addModem(QStringLiteral("EC25"), QStringLiteral("23415"));
        QTRY_COMPARE_WITH_TIMEOUT(devices(), QStringList{"EC25"}, kWaitMs);
        // The modem has no SIM, so no change for an IMSI follows and the arrival stays the last
        // event.
        QTRY_COMPARE_WITH_TIMEOUT(events().last(), kArrived, kWaitMs);
    }

    // Signals of the wrong form, from the service, are passed over.
    void malformedSignalsAreIgnored()
    {
        START_FAKE();
        detect();
        QDBusConnection control = QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("malformed"));
        // Both signals normally carry an object path followed by a second value. Here they are
        // sent with a single text, so neither their number nor their types fit.
        for (const auto& signal : {std::make_pair(QStringLiteral("InterfacesAdded"), QStringLiteral("s")),
                                   std::make_pair(QStringLiteral("InterfacesRemoved"), QStringLiteral("s"))}) {
            // The fake is asked to send the signal itself. Coming from the service's own name, it
            // gets past a filter on the sender and reaches the code that takes the arguments
            // apart.
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.ModemManager1"), QStringLiteral("/org/freedesktop/ModemManager1"),
                QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
            call << QStringLiteral("org.freedesktop.DBus.ObjectManager") << signal.first << signal.second
                 << QVariantList{QStringLiteral("junk")};
            // An error reply would mean that no signal was sent, and the test would then pass
            // without having tested anything.
            QCOMPARE(control.call(call).type(), QDBusMessage::ReplyMessage);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("malformed"));
        m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26201"));
        // The proper signal is sent after the malformed ones, and the bus keeps the order of
        // messages from one sender. Once the modem has arrived, the others have been dealt with,
        // and the exact list shows that they raised nothing.
        QTRY_COMPARE_WITH_TIMEOUT(events(), (QList<Event>{kNoDevice, kArrived}), kWaitMs);
        QCOMPARE(devices(), QStringList{"E3372"});
    }

    void unregisterWaitsForARunningCall()
    {
        START_FAKE();
        detect();
        // Cleared before the callback is registered, since an event could reach it from then on.
        s_slowEnded = 0;
        QCOMPARE(DVKT_DevSrv_RegisterDevMgrCallback(&slowEvent), 0L);
        m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26201"));
        // Waits until the callback has begun. Unregistering earlier could remove it before its
        // first call, and there would be no running call to wait for.
        QVERIFY(s_slowEntered.tryAcquire(1, kWaitMs));
        DVKT_DevSrv_UnRegisterDevMgrCallback(&slowEvent);
        // The callback sets this just before it returns. A value of 1 right after unregistering
        // shows that the SDK held the caller back until then, so a caller may free what its
        // callback uses.
        QCOMPARE(s_slowEnded.loadAcquire(), 1);
    }

    // Every method the SDK calls on the service only reads: watched with a
    // monitor on the bus while modems come, change and go.
    void onlyPropertiesAreRead()
    {
        QProcess monitor;
        monitor.start(QStringLiteral("dbus-monitor"),
                      {QStringLiteral("--address"), m_bus->address(), QStringLiteral("type='method_call'")});
        QVERIFY(monitor.waitForStarted());
        // The monitor has seen every call made before a ping it shows: it
        // watches from its first ping on, and the calls above the second
        // are all in what it printed.
        QByteArray seen;
        QDBusConnection probe = QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("monitor-probe"));
        // Sends a fresh ping with each try and collects what the monitor has printed so far. The
        // output is kept in "seen" across calls, so the count is that of all pings since the
        // start.
        auto pingSeen = [&](int count) {
            probe.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
            seen += monitor.readAllStandardOutput();
            return seen.count("member=Ping") >= count;
        };
        QTRY_VERIFY_WITH_TIMEOUT(pingSeen(1), kWaitMs);
        START_FAKE();
        const QString sim = m_fake->addSim(QStringLiteral("262011234567890"));
        m_fake->addModem(QStringLiteral("E3372"), QStringLiteral("26201"), sim, FakeModemManager::Registered, false);
        detect();
        const QString modem = m_fake->addModem(QStringLiteral("K5160"), QString(), QString());
        m_fake->setProperty(modem, QLatin1String(kModem), QStringLiteral("Sim"),
                            QVariant::fromValue(QDBusObjectPath(sim)));
        // The four events are the detection, the change for its IMSI, the arrival of the second
        // modem and the change for the SIM it is given.
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), 4, kWaitMs);
        m_fake->removeModem(modem);
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), 5, kWaitMs);
        // The pings shown so far vary with the number of tries at the start. The one that marks
        // the end is therefore counted from here, and its appearance means that the earlier calls
        // have been printed.
        const int pings = seen.count("member=Ping");
        QTRY_VERIFY_WITH_TIMEOUT(pingSeen(pings + 1), kWaitMs);
        QDBusConnection::disconnectFromBus(QStringLiteral("monitor-probe"));
        // Fetched while the fake is running. Calls from this name are the test's own orders to the
        // fake and are left out below, since they do more than read.
        const QString control = m_fake->controlName();
        monitor.terminate();
        QVERIFY(monitor.waitForFinished());
        // Picks up what was still in the pipe when the monitor ended.
        seen += monitor.readAllStandardOutput();
        const QStringList lines = QString::fromUtf8(seen).split(QLatin1Char('\n'));
        QStringList calls;
        for (const QString& line : lines) {
            // The monitor also prints the arguments of a call on lines of their own, which the
            // first condition drops. The spaces at the end of the other two patterns keep a name
            // from matching a longer one: a sender :1.5 must not match :1.50.
            if (!line.startsWith(QLatin1String("method call"))
                || !line.contains(QLatin1String("destination=org.freedesktop.ModemManager1 "))
                || line.contains(QStringLiteral("sender=%1 ").arg(control)))
                continue;
            // Keeps what follows "interface=", for example "org.freedesktop.DBus.Properties;
            // member=GetAll", which is the form compared below.
            calls << line.section(QLatin1String("interface="), 1);
        }
        // These two calls must have been seen. With an empty list, caused by a monitor that showed
        // nothing or a filter that no longer fits, the loop below would pass without checking a
        // single call.
        QVERIFY2(calls.contains(QStringLiteral("org.freedesktop.DBus.ObjectManager; member=GetManagedObjects")),
                 qPrintable(calls.join(QLatin1Char('\n'))));
        QVERIFY2(calls.contains(QStringLiteral("org.freedesktop.DBus.Properties; member=GetAll")),
                 qPrintable(calls.join(QLatin1Char('\n'))));
        for (const QString& call : calls)
            QVERIFY2(call == QLatin1String("org.freedesktop.DBus.ObjectManager; member=GetManagedObjects")
                         || call == QLatin1String("org.freedesktop.DBus.Properties; member=GetAll")
                         || call == QLatin1String("org.freedesktop.DBus.Properties; member=Get"),
                     qPrintable(call));
    }

private:
    void startFake()
    {
        // The old service has to be gone before the new one starts, because both want the same
        // name on the bus. The next line alone would construct the new one first and destroy the
        // old one afterwards.
        m_fake.reset();
        m_fake.reset(new FakeModemManager(m_bus->address()));
        // A failed check leaves only this function, not the test that called it. Tests therefore
        // go through START_FAKE, which looks at the result and returns from the test as well.
        QVERIFY(m_fake->isRunning());
    }

    // Made once for the whole run, while the environment is renewed for each test and the fake
    // whenever a test starts one. Members are destroyed in reverse order, so the fake goes before
    // the bus it is connected to.
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<FakeModemManager> m_fake;
};

QTEST_GUILESS_MAIN(TestModemManager)
#include "tst_modemmanager.moc"
