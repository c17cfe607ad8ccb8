// The SDK's connection calls with the devices file, where no modem stands
// behind the device and the connection is only simulated; their arguments;
// and the event each change raises.
#include "TestEnv.h"
#include "sdk.h"
#include "sdk_control.h"

#include <QtTest>
#include <atomic>

namespace {
// Connects and disconnects through the SDK's C calls and checks the state, the reason, the
// activation time and the number of change events. Before each test a devices file is written and
// detected, which gives a device whose connection is simulated. The event counter is shared with
// the SDK's callback and starts from zero in each test.
std::atomic<int> s_nNetEvents{0};

// The SDK calls this on a thread of its own, so the counter it raises is atomic.
bool countNetEvents(int code, void*)
{
    if (code == DVKT_EVENT_NET_CHANGED)
        ++s_nNetEvents;
    return true;
}

DVKT_NET_STATUS status()
{
    DVKT_NET_STATUS status{};
    DVKT_Net_GetStatus(&status);
    return status;
}

const char16_t kEmpty[] = u"";
const char16_t kApn[] = u"internet.example";
}

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qputenv("CANOPY_DEVICE_SOURCE", "file");
        m_env.reset(new TestEnv);
        m_env->writeFile(QStringLiteral("devices.conf"), "device=E3372\noperator=26201\n");
        DVKT_Control_StartDetection();
        // The detection's events are delivered before the callback is registered and the counter
        // cleared, so only what the test itself causes is counted.
        DVKT_Control_FlushEvents();
        QCOMPARE(DVKT_DevSrv_RegisterDevMgrCallback(&countNetEvents), 0L);
        s_nNetEvents = 0;
    }

    void cleanup()
    {
        DVKT_DevSrv_UnRegisterDevMgrCallback(&countNetEvents);
        m_env.reset();
    }

    void nullArgumentsAreRefused_data()
    {
        QTest::addColumn<int>("missing");
        QTest::newRow("no profile") << 0;
        QTest::newRow("no name") << 1;
        QTest::newRow("no APN") << 2;
        QTest::newRow("no user") << 3;
        QTest::newRow("no password") << 4;
    }

    void nullArgumentsAreRefused()
    {
        QFETCH(int, missing);
        DVKT_NET_PROFILE profile{kEmpty, kApn, kEmpty, kEmpty, DVKT_NET_IP_V4};
        // The index is the value of "missing": 2 sets profile.apn to null. Slot 0 is a filler,
        // because that row passes no profile at all.
        const char16_t** texts[] = {nullptr, &profile.name, &profile.apn, &profile.user, &profile.password};
        if (missing > 0)
            *texts[missing] = nullptr;
        QCOMPARE(DVKT_Net_Connect(missing == 0 ? nullptr : &profile), DVKT_ERR_INVALID_ARG);
        QCOMPARE(status().state, DVKT_NET_STATE_DEACTIVATED);
        QCOMPARE(DVKT_Net_GetStatus(nullptr), DVKT_ERR_INVALID_ARG);
        QCOMPARE(DVKT_Net_GetError(nullptr), DVKT_ERR_INVALID_ARG);
    }

    // Up at once, with the time it came up; down by the user's wish. Each
    // change is an event.
    void devicesFileConnectionIsSimulated()
    {
        QCOMPARE(status().mode, DVKT_NET_SIMULATED);
        QCOMPARE(status().state, DVKT_NET_STATE_DEACTIVATED);
        // Taken before connecting, as the lower bound for the activation time reported afterwards.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const DVKT_NET_PROFILE profile{kEmpty, kApn, kEmpty, kEmpty, DVKT_NET_IP_V4};
        QCOMPARE(DVKT_Net_Connect(&profile), DVKT_OK);
        QCOMPARE(status().state, DVKT_NET_STATE_ACTIVATED);
        QVERIFY(status().activatedMs >= before);
        QCOMPARE(DVKT_Net_Disconnect(), DVKT_OK);
        QCOMPARE(status().state, DVKT_NET_STATE_DEACTIVATED);
        QCOMPARE(status().reason, DVKT_NET_REASON_USER_DISCONNECTED);
        QCOMPARE(status().activatedMs, qint64(0));
        // Events arrive later than the calls that cause them. After the flush the count must be
        // exactly two, one for connecting and one for disconnecting.
        DVKT_Control_FlushEvents();
        QCOMPARE(s_nNetEvents.load(), 2);
        char16_t* error = nullptr;
        QCOMPARE(DVKT_Net_GetError(&error), DVKT_OK);
        // Without an error the call still hands out a text, an empty one, which the caller must
        // free with delete[].
        QVERIFY(error && !*error);
        delete[] error;
    }

    // A reset starts over: a test's connection does not reach the next.
    void resetForgetsTheConnection()
    {
        const DVKT_NET_PROFILE profile{kEmpty, kApn, kEmpty, kEmpty, DVKT_NET_IP_V4};
        QCOMPARE(DVKT_Net_Connect(&profile), DVKT_OK);
        DVKT_Control_Reset();
        QCOMPARE(status().state, DVKT_NET_STATE_DEACTIVATED);
        QCOMPARE(status().activatedMs, qint64(0));
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
