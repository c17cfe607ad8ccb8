// The traffic meter fed through a fake counter tree: speeds and volumes as
// the formatter gives them with the plug-in's units, the totals after a
// restart, the day's and the month's rollover, counter resets and the
// monthly limit's one warning; and the page showing the figures.
#include "AppFolder.h"
#include "Change.h"
#include "CommonUtils.h"
#include "NetCounters.h"
#include "TestEnv.h"
#include "TrafficMeter.h"
#include "TrafficPage.h"
#include "TrafficText.h"
#include "sdk_control.h"

#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kIf = QStringLiteral("wwan0");

// A file that can't be opened gives an empty array here without any message, so a wrong path shows
// up only later, where the text is used.
QByteArray appFile(const QString& relative)
{
    QFile f(QStringLiteral(CANOPY_APP_DIR "/") + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One look of a scripted run: the counters (negative: the interface is
// missing), connected or not, and the seconds since the run's start.
struct Look {
    // The sign of rx alone tells run() whether the interface exists; tx is then cast to quint64 as
    // it stands, so keep it non-negative whenever rx is.
    qint64 rx;
    qint64 tx;
    bool connected;
    // Counted from the start handed to run(), not from the look before, so several run() calls
    // with one start continue a single timeline.
    int second;
};
}
// QTest keeps data columns in QVariants, which need the list type declared; the macro has to stand
// at global scope, after the unnamed namespace.
Q_DECLARE_METATYPE(QList<Look>)

class TestTraffic : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test: m_app lives as long as the test object, so the language
    // files needn't be written again for each row.
    void initTestCase()
    {
        for (const char* lang : {"en-us", "de-de", "ar-sa"}) {
            const QString name = QStringLiteral("plugins/Traffic/Traffic_%1.lang").arg(QLatin1String(lang));
            m_app.write(name, appFile(name));
        }
    }

    // QtTest calls this before each test function and each data row, so every row starts with an
    // empty counter tree and its own TestEnv.
    void init()
    {
        m_env.reset(new TestEnv);
        m_sys.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        m_env.reset();
        m_sys.reset();
    }

    void readerTakesTheRootFromTheEnvironment()
    {
        setCounters(kIf, 12, 34);
        qputenv("CANOPY_SYSFS_ROOT", m_sys->path().toLocal8Bit());
        const NetCounters::Sample sample = NetCounters().Read(kIf);
        // Unset before the checks: a failing QVERIFY returns at once and would leave the variable
        // set for the tests that follow.
        qunsetenv("CANOPY_SYSFS_ROOT");
        QVERIFY(sample.valid);
        QCOMPARE(sample.rxBytes, 12ull);
        QCOMPARE(sample.txBytes, 34ull);
        // With the variable gone, a newly made reader falls back to the system's own tree.
        QCOMPARE(NetCounters().Root(), QStringLiteral("/sys"));
    }

    // The first three are no interface names at all, the last is a proper name without a folder;
    // each has to come back invalid, not as zero bytes.
    void readerRefusesOtherNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("a path") << QStringLiteral("../wwan0");
        QTest::newRow("parent") << QStringLiteral("..");
        QTest::newRow("missing") << QStringLiteral("wwan9");
    }

    void readerRefusesOtherNames()
    {
        QFETCH(QString, name);
        // Good counters exist for wwan0, so a refusal can't be put down to an empty tree.
        setCounters(kIf, 1, 1);
        QVERIFY(!NetCounters(m_sys->path()).Read(name).valid);
    }

    void readerRefusesABrokenCounter_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("words") << QByteArray("many\n");
        // To be refused as a whole, not wrapped round into a huge unsigned count.
        QTest::newRow("negative") << QByteArray("-5\n");
    }

    void readerRefusesABrokenCounter()
    {
        QFETCH(QByteArray, text);
        setCounters(kIf, 1, 1);
        // Only rx_bytes is spoilt and tx_bytes still holds 1: one unreadable counter makes the
        // whole sample invalid.
        writeFile(kIf, "rx_bytes", text);
        QVERIFY(!NetCounters(m_sys->path()).Read(kIf).valid);
    }

    void looks_data()
    {
        QTest::addColumn<QList<Look>>("looks");
        QTest::addColumn<QString>("down");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("sent");
        // The first look only sets the baseline: 4072 - 1000 = 3072 bytes in one second is 3.00
        // KB/s, and 1524 - 500 = 1024 is 1.00 KB/s. The 1000 bytes already there are not counted.
        QTest::newRow("one second")
            << QList<Look>{{1000, 500, true, 0}, {4072, 1524, true, 1}} << "3.00 KB/s" << "1.00 KB/s" << "3.00 KB"
            << "1.00 KB";
        // 4096 bytes over two seconds give 2048 a second, while the volume keeps the full 4096.
        QTest::newRow("two seconds halve the speed")
            << QList<Look>{{0, 0, true, 0}, {4096, 0, true, 2}} << "2.00 KB/s" << "0.00 B/s" << "4.00 KB" << "0.00 B";
        QTest::newRow("megabytes") << QList<Look>{{0, 0, true, 0}, {3 * 1048576, 512, true, 1}} << "3.00 MB/s"
                                   << "512.00 B/s" << "3.00 MB" << "512.00 B";
        // The counters fall from 2048 to 100, so the last look counts nothing and shows no speed;
        // the totals stay at 2048 and 1024.
        QTest::newRow("counters reset: no spike")
            << QList<Look>{{0, 0, true, 0}, {2048, 1024, true, 1}, {100, 50, true, 2}}
            << "0.00 B/s" << "0.00 B/s" << "2.00 KB" << "1.00 KB";
        // The fallen value 100 is the new baseline: 1124 - 100 = 1024 is added to the 2048 from
        // before, which makes 3.00 KB.
        QTest::newRow("after a reset it counts on")
            << QList<Look>{{0, 0, true, 0}, {2048, 1024, true, 1}, {100, 50, true, 2}, {1124, 50, true, 3}}
            << "1.00 KB/s" << "0.00 B/s" << "3.00 KB" << "1.00 KB";
        // The first value seen after a missing interface is a baseline too, even one as large as
        // 2^40.
        QTest::newRow("interface appears: nothing counted")
            << QList<Look>{{-1, -1, true, 0}, {1ll << 40, 1ll << 40, true, 1}} << "0.00 B/s" << "0.00 B/s"
            << "0.00 B" << "0.00 B";
        // The missing look drops the old baseline, so the step from 1024 to 9999999 is not taken
        // for traffic.
        QTest::newRow("interface gone and back")
            << QList<Look>{{0, 0, true, 0}, {1024, 0, true, 1}, {-1, -1, true, 2}, {9999999, 0, true, 3}}
            << "0.00 B/s" << "0.00 B/s" << "1.00 KB" << "0.00 B";
        QTest::newRow("not connected: nothing counted")
            << QList<Look>{{0, 0, false, 0}, {5000, 5000, false, 1}} << "0.00 B/s" << "0.00 B/s" << "0.00 B"
            << "0.00 B";
        // 5000 is the first connected look and becomes the baseline; only 6024 - 5000 = 1024 bytes
        // count.
        QTest::newRow("traffic before connecting not counted")
            << QList<Look>{{0, 0, false, 0}, {5000, 0, true, 1}, {6024, 0, true, 2}} << "1.00 KB/s"
            << "0.00 B/s" << "1.00 KB" << "0.00 B";
    }

    void looks()
    {
        QFETCH(QList<Look>, looks);
        QFETCH(QString, down);
        QFETCH(QString, up);
        QFETCH(QString, received);
        QFETCH(QString, sent);
        TrafficMeter meter(NetCounters(m_sys->path()));
        // Mid-morning early in the month, so no row runs into a change of day or month.
        run(meter, looks, QDateTime(QDate(2027, 1, 3), QTime(10, 0)));
        QCOMPARE(TrafficText::Speed(meter.Current().down), down);
        QCOMPARE(TrafficText::Speed(meter.Current().up), up);
        QCOMPARE(TrafficText::Volume(meter.Session().rx), received);
        QCOMPARE(TrafficText::Volume(meter.Session().tx), sent);
        // One connection on one day from empty totals: session, day and month must agree, so the
        // same expected texts serve for all three.
        QCOMPARE(TrafficText::Volume(meter.Today().rx), received);
        QCOMPARE(TrafficText::Volume(meter.Month().tx), sent);
        // A look adds one history entry even when the interface is missing or not connected.
        QCOMPARE(meter.History().size(), looks.size());
    }

    void unitsInTheLanguage()
    {
        Change::SetLangName(QStringLiteral("ar-sa"));
        const QString speed = TrafficText::Speed(1536);
        const QString volume = TrafficText::Volume(1536);
        // The language is global: both texts are fetched first and English is set again before
        // comparing, since a failed QCOMPARE returns and would leave Arabic to the later tests.
        Change::SetLangName(QStringLiteral("en-us"));
        QCOMPARE(speed, QStringLiteral("1.50 كيلوبايت/ث"));
        QCOMPARE(volume, QStringLiteral("1.50 كيلوبايت"));
    }

    void newConnectionStartsItsOwnVolume()
    {
        TrafficMeter meter(NetCounters(m_sys->path()));
        const QDateTime t(QDate(2027, 1, 3), QTime(10, 0));
        // The first connection brings 1024 bytes. The look at second 3 connects again with 1024 as
        // baseline, so the second brings 3072 - 1024 = 2048; the day holds both, 3072.
        run(meter, {{0, 0, true, 0}, {1024, 0, true, 1}, {1024, 0, false, 2}, {1024, 0, true, 3}, {3072, 0, true, 4}},
            t);
        QCOMPARE(meter.Session().rx, 2048ull);
        QCOMPARE(meter.Today().rx, 3072ull);
    }

    void totalsSurviveARestart()
    {
        const QDateTime t(QDate(2027, 1, 3), QTime(10, 0));
        {
            TrafficMeter meter(NetCounters(m_sys->path()));
            // The disconnect writes the totals.
            run(meter, {{0, 0, true, 0}, {5000, 700, true, 1}, {5000, 700, false, 2}}, t);
        }
        // A new process: the SDK reads its file again.
        DVKT_Control_Reset();
        TrafficMeter meter(NetCounters(m_sys->path()));
        // Not connected, so it adds nothing; it hands the new meter a time on the same day, for
        // which the stored totals still hold.
        meter.Sample(kIf, false, t.addSecs(3));
        QCOMPARE(meter.Today().rx, 5000ull);
        QCOMPARE(meter.Today().tx, 700ull);
        QCOMPARE(meter.Month().total(), 5700ull);
        QCOMPARE(meter.Session().total(), 0ull);
    }

    void savedWhileConnectedToo()
    {
        const QDateTime t(QDate(2027, 1, 3), QTime(10, 0));
        {
            TrafficMeter meter(NetCounters(m_sys->path()));
            QList<Look> looks;
            // 41 looks of which the first is the baseline, so 40 bring 100 bytes each.
            for (int s = 0; s <= 40; ++s)
                looks << Look{s * 100, 0, true, s};
            run(meter, looks, t);
        }
        DVKT_Control_Reset();
        TrafficMeter meter(NetCounters(m_sys->path()));
        // No look reported a disconnect before the first meter went, so what is read back comes
        // from the periodic write alone: 30 * 100 = 3000 of the 4000 bytes counted. The test also
        // relies on the destructor writing nothing.
        meter.Sample(kIf, false, t.addSecs(41));
        // Written after 30 looks with traffic, at most half a minute lost.
        QCOMPARE(meter.Today().rx, 3000ull);
    }

    // Nothing counted, nothing stored: a start (and a new day) without
    // traffic leaves the settings alone.
    void noTrafficStoresNothing()
    {
        TrafficMeter meter(NetCounters(m_sys->path()));
        // The looks fall at 23:59:58, 23:59:59, 00:00:00 and 00:00:01, so the day changes while
        // connected, with counters that stay at zero.
        run(meter, {{0, 0, false, 0}, {0, 0, true, 1}, {0, 0, true, 2}, {0, 0, false, 3}},
            QDateTime(QDate(2027, 1, 30), QTime(23, 59, 58)));
        for (const char* key : {"Day", "Month"})
            QVERIFY2(CommonUtils::GetSettings(QStringLiteral("Traffic"), QLatin1String(key)).isEmpty(), key);
    }

    // Each row has 2000 bytes counted in the night of 30 January and 1000 more seen at "later";
    // today and month say which of the two parts still belong to the total.
    void rollover_data()
    {
        QTest::addColumn<QDateTime>("later");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<quint64>("today");
        QTest::addColumn<quint64>("month");
        const QDateTime night(QDate(2027, 1, 30), QTime(23, 59, 58));
        // This is the same second as the last look of the run: the bytes count although no time
        // has passed.
        QTest::newRow("same day") << night.addSecs(1) << false << 3000ull << 3000ull;
        // The 1000 bytes go to the new day as a whole, though the interval they came in began
        // before midnight.
        QTest::newRow("past midnight") << QDateTime(QDate(2027, 1, 31), QTime(0, 0, 1)) << false << 1000ull
                                       << 3000ull;
        QTest::newRow("a new month") << QDateTime(QDate(2027, 2, 1), QTime(0, 0, 1)) << false << 1000ull << 1000ull;
        QTest::newRow("started again the next day")
            << QDateTime(QDate(2027, 1, 31), QTime(8, 0)) << true << 1000ull << 3000ull;
        // February is skipped altogether; the stored month is over all the same.
        QTest::newRow("started again next month")
            << QDateTime(QDate(2027, 3, 2), QTime(8, 0)) << true << 1000ull << 1000ull;
    }

    void rollover()
    {
        QFETCH(QDateTime, later);
        QFETCH(bool, restart);
        QFETCH(quint64, today);
        QFETCH(quint64, month);
        const QDateTime night(QDate(2027, 1, 30), QTime(23, 59, 58));
        std::unique_ptr<TrafficMeter> meter(new TrafficMeter(NetCounters(m_sys->path())));
        run(*meter, {{0, 0, true, 0}, {2000, 0, true, 1}}, night);
        if (restart) {
            // The disconnect writes the totals. Two seconds after 23:59:58 it is already 31
            // January, so the day has changed before the restart.
            run(*meter, {{2000, 0, false, 2}}, night);
            meter.reset();
            DVKT_Control_Reset();
            meter.reset(new TrafficMeter(NetCounters(m_sys->path())));
            setCounters(kIf, 2000, 0);
            // The new meter needs a connected look at 2000 as its baseline; without it the look at
            // 3000 would be the first one and count nothing.
            meter->Sample(kIf, true, later.addSecs(-1));
        }
        setCounters(kIf, 3000, 0);
        meter->Sample(kIf, true, later);
        QCOMPARE(meter->Today().rx, today);
        QCOMPARE(meter->Month().rx, month);
    }

    // The month's total follows the counter here, as it starts at 0 and each restart or reconnect
    // takes up the same value again: it equals the last rx until the month changes.
    void limitWarnsOnce()
    {
        const QDateTime t(QDate(2027, 1, 3), QTime(10, 0));
        std::unique_ptr<TrafficMeter> meter(new TrafficMeter(NetCounters(m_sys->path())));
        meter->SetLimit(10000);
        run(*meter, {{0, 0, true, 0}, {6000, 0, true, 1}}, t);
        QVERIFY(!meter->TakeLimitWarning());
        run(*meter, {{12000, 0, true, 2}}, t);
        QVERIFY(meter->TakeLimitWarning());
        // Taking the warning clears it, so asking twice after one crossing gives it once.
        QVERIFY(!meter->TakeLimitWarning());
        run(*meter, {{20000, 0, true, 3}, {30000, 0, true, 4}}, t);
        QVERIFY(!meter->TakeLimitWarning());

        // Not again after a restart in the same month.
        run(*meter, {{30000, 0, false, 5}}, t);
        meter.reset();
        DVKT_Control_Reset();
        meter.reset(new TrafficMeter(NetCounters(m_sys->path())));
        // The limit is stored with the settings and needn't be set again after a restart.
        QCOMPARE(meter->Limit(), 10000ull);
        run(*meter, {{30000, 0, true, 6}, {31000, 0, true, 7}}, t);
        QVERIFY(!meter->TakeLimitWarning());

        // A new limit, reached already, warns again; a higher one when reached.
        meter->SetLimit(20000);
        // SetLimit itself checks the month's 31000 bytes against 20000; no further sample is
        // needed for the warning.
        QVERIFY(meter->TakeLimitWarning());
        meter->SetLimit(40000);
        QVERIFY(!meter->TakeLimitWarning());
        // 31000 + (45000 - 31000) = 45000, past the limit of 40000.
        run(*meter, {{45000, 0, true, 8}}, t);
        QVERIFY(meter->TakeLimitWarning());

        // Next month, once more when reached.
        const QDateTime next(QDate(2027, 2, 1), QTime(0, 0, 1));
        // The counter hasn't moved, so February starts at 0 and there is nothing to warn of.
        run(*meter, {{45000, 0, true, 0}}, next);
        QVERIFY(!meter->TakeLimitWarning());
        // 90000 - 45000 = 45000 bytes in the new month, again over 40000.
        run(*meter, {{90000, 0, true, 1}}, next);
        QVERIFY(meter->TakeLimitWarning());
    }

    void noLimitNoWarning()
    {
        TrafficMeter meter(NetCounters(m_sys->path()));
        // 2^40 bytes in a month with no limit set: an unset limit must not be read as a limit of
        // zero bytes.
        run(meter, {{0, 0, true, 0}, {1ll << 40, 0, true, 1}}, QDateTime(QDate(2027, 1, 3), QTime(10, 0)));
        QVERIFY(!meter.TakeLimitWarning());
    }

    void historyKeepsTheLastMinutes()
    {
        TrafficMeter meter(NetCounters(m_sys->path()));
        const QDateTime t(QDate(2027, 1, 3), QTime(10, 0));
        // Twenty looks more than the history holds, so the oldest have to drop out while the
        // newest stays at the end.
        for (int s = 0; s < TrafficMeter::kHistory + 20; ++s) {
            setCounters(kIf, quint64(s) * 10, 0);
            meter.Sample(kIf, true, t.addSecs(s));
        }
        QCOMPARE(meter.History().size(), TrafficMeter::kHistory);
        QCOMPARE(meter.History().last().down, 10ull);
    }

    void pageShowsTheFigures()
    {
        TrafficMeter meter(NetCounters(m_sys->path()));
        run(meter, {{0, 0, true, 0}, {1536, 2 * 1048576, true, 1}}, QDateTime(QDate(2027, 1, 3), QTime(10, 0)));
        QWidget window;
        // Declared after its parent window, so it is destroyed first; the other way round the
        // window would delete an object on the stack.
        TrafficPage page(&meter, &window);
        window.show();
        QCOMPARE(page.FieldText("SpeedDown"), QStringLiteral("1.50 KB/s"));
        QCOMPARE(page.FieldText("SpeedUp"), QStringLiteral("2.00 MB/s"));
        QCOMPARE(page.FieldText("SessionDown"), QStringLiteral("1.50 KB"));
        QCOMPARE(page.FieldText("TodayUp"), QStringLiteral("2.00 MB"));
        QCOMPARE(page.FieldText("MonthTotal"), TrafficText::Volume(1536 + 2 * 1048576));
        // 2098688 bytes are 2.0015 MB: the 1536 bytes received vanish in the two decimals.
        QCOMPARE(page.FieldText("MonthTotal"), QStringLiteral("2.00 MB"));
        QCOMPARE(page.FieldText("TrafficState"), QStringLiteral("Connected: the figures count now."));
        auto* limit = page.findChild<QSpinBox*>("TrafficLimit");
        QVERIFY(limit);
        QCOMPARE(limit->accessibleName(), QStringLiteral("Monthly limit"));
        QCOMPARE(limit->suffix(), QStringLiteral(" MB"));
        QCOMPARE(limit->text(), QStringLiteral("No limit"));
        QSignalSpy changed(&page, &TrafficPage::limitChanged);
        limit->setFocus();
        limit->selectAll();
        QTest::keyClicks(limit, "500");
        QTest::keyClick(limit, Qt::Key_Enter);
        // One signal for the finished entry, not one for each digit typed.
        QCOMPARE(changed.size(), 1);
        // The box shows MB, the signal carries bytes: 500 * 1024 * 1024 = 524288000.
        QCOMPARE(changed.at(0).at(0).value<quint64>(), 500ull * 1024 * 1024);
        // A label that takes the focus is announced by screen readers, so it needs a name of its
        // own.
        for (auto* label : page.findChildren<QLabel*>()) {
            if (label->focusPolicy() != Qt::NoFocus)
                QVERIFY2(!label->accessibleName().isEmpty(), qPrintable(label->objectName()));
        }
    }

private:
    // The QVERIFY leaves only this helper, so the calling test goes on, marked as failed. The file
    // is closed on return and can be read at once.
    void writeFile(const QString& iface, const char* name, const QByteArray& text)
    {
        const QString folder = m_sys->path() + "/class/net/" + iface + "/statistics/";
        QDir().mkpath(folder);
        QFile f(folder + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    void setCounters(const QString& iface, quint64 rx, quint64 tx)
    {
        writeFile(iface, "rx_bytes", QByteArray::number(rx) + '\n');
        writeFile(iface, "tx_bytes", QByteArray::number(tx) + '\n');
    }

    void removeInterface(const QString& iface) { QDir(m_sys->path() + "/class/net/" + iface).removeRecursively(); }

    // Writes the tree for a look first and samples after it, as the meter reads the files during
    // Sample. The tree stays as the last look left it.
    void run(TrafficMeter& meter, const QList<Look>& looks, const QDateTime& start)
    {
        for (const Look& look : looks) {
            if (look.rx < 0)
                removeInterface(kIf);
            else
                setCounters(kIf, quint64(look.rx), quint64(look.tx));
            meter.Sample(kIf, look.connected, start.addSecs(look.second));
        }
    }

    AppFolder m_app;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QTemporaryDir> m_sys;
};

// Gives the tests a QApplication, which the page's widgets need.
QTEST_MAIN(TestTraffic)
#include "tst_traffic.moc"
