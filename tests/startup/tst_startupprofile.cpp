// The start-up recorder: events come out in the order they began, an event
// before those inside it, whichever thread recorded them; the report ends
// the profile and goes to the log. The profile is process-wide, so the test
// functions build on each other in their order.
#include "LogCapture.h"
#include "StartupProfile.h"

#include <QThread>
#include <QtTest>
#include <vector>

namespace {
const char kLogPrefix[] = "src/core/Startup/StartupProfile: Report: ";

// The event column of the table's rows.
QStringList events(const QStringList& table)
{
    QStringList out;
    for (int i = 2; i < table.size() - 1; ++i)
        out << table[i].mid(28);
    return out;
}

// The numbers of a row: begin, end and, for a span, took.
QList<double> numbers(const QString& row)
{
    QList<double> out;
    for (const QString& field : row.left(26).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << field.toDouble();
    return out;
}
}

class TestStartupProfile : public QObject {
    Q_OBJECT

private slots:
    void eventsInTheOrderTheyBegan();
    void eventsFromOtherThreads();
    void reportEndsTheProfile();
};

// Spans are recorded when they end: the inner ones first.
void TestStartupProfile::eventsInTheOrderTheyBegan()
{
    const qint64 outer = StartupProfile::Now();
    QTest::qSleep(2);
    const qint64 inner = StartupProfile::Now();
    QTest::qSleep(2);
    StartupProfile::AddSpan(QStringLiteral("inner"), inner);
    StartupProfile::AddMark(QStringLiteral("mark"));
    QTest::qSleep(2);
    StartupProfile::AddSpan(QStringLiteral("shorter, same begin"), outer);
    QTest::qSleep(2);
    StartupProfile::AddSpan(QStringLiteral("outer"), outer);

    const QStringList table = StartupProfile::Table();
    QCOMPARE(table.first(), QStringLiteral("Start-up, in milliseconds since the process started:"));
    QCOMPARE(events(table), QStringList({"outer", "shorter, same begin", "inner", "mark"}));
    const QList<double> outerRow = numbers(table[2]);
    QCOMPARE(outerRow.size(), 3);
    QVERIFY(outerRow[0] >= 0);
    QVERIFY(outerRow[1] >= outerRow[0] + 7.8);
    QVERIFY(qAbs(outerRow[2] - (outerRow[1] - outerRow[0])) <= 0.16);
    // An instant has no duration.
    QCOMPARE(numbers(table[5]).size(), 2);
    QVERIFY(table.last().startsWith(QLatin1String("CPU time ")));
}

void TestStartupProfile::eventsFromOtherThreads()
{
    const int before = events(StartupProfile::Table()).size();
    const int threads = 4;
    const int each = 100;
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back(QThread::create([t] {
            for (int i = 0; i < each; ++i)
                StartupProfile::AddMark(QStringLiteral("thread %1 mark %2").arg(t).arg(i));
        }));
        workers.back()->start();
    }
    for (auto& worker : workers)
        QVERIFY(worker->wait(10000));
    const QStringList all = events(StartupProfile::Table());
    QCOMPARE(all.size(), before + threads * each);
    QVERIFY(all.contains(QStringLiteral("thread 3 mark 99")));
}

void TestStartupProfile::reportEndsTheProfile()
{
    LogCapture log;
    StartupProfile::AddMark(QStringLiteral("last"));
    const QStringList report = StartupProfile::Report();
    QCOMPARE(events(report).last(), QStringLiteral("last"));
    // Line by line in the log, at debug level.
    const QStringList logged = log.lines(QtDebugMsg);
    QCOMPARE(logged.size(), report.size());
    for (int i = 0; i < report.size(); ++i)
        QCOMPARE(logged[i], kLogPrefix + report[i]);

    StartupProfile::AddMark(QStringLiteral("too late"));
    QVERIFY(!events(StartupProfile::Table()).contains(QStringLiteral("too late")));
    log.clear();
    QCOMPARE(StartupProfile::Report(), QStringList());
    QVERIFY(log.lines().isEmpty());
}

QTEST_GUILESS_MAIN(TestStartupProfile)
#include "tst_startupprofile.moc"
