// The start-up table of the real `canopy` on the demo installation,
// offscreen: with --profile on standard output and always in the log at
// debug level, once the main window is painted; its rows are those of the
// start-up in the order it happened, timed from the process's start.
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {
// Generous bounds: a hang fails the test instead of blocking it.
const int kStartMs = 30000;
const int kEndMs = 10000;

const char kHeading[] = "Start-up, in milliseconds since the process started:";
const char kLogPrefix[] = "src/core/Startup/StartupProfile: Report: ";
const char kContainer[] = "container construction";
const char kShowWindow[] = "ShowWindow of the main frame";
const char kFirstPaint[] = "first paint of the main window";
// The demo's plug-ins marked active or static: loaded and initialised
// before the window is painted.
const char* const kStartupPlugins[] = {"DeviceMgr", "CanopyPlugin", "NotifyService", "Layout", "NetConnectSetting"};

struct Row {
    double begin = -1;
    double end = -1;
    double took = -1;  // -1 for an event of one instant
};

// The rows of a table by event, in printed order; false when a line
// between the heading and the last line is not a row.
bool parseTable(const QStringList& table, QHash<QString, Row>* rows, QStringList* order)
{
    static const QRegularExpression rowLine(QStringLiteral("^ *(-?\\d+\\.\\d) +(-?\\d+\\.\\d) +(?:(-?\\d+\\.\\d) +)?(\\S.*)$"));
    for (int i = 2; i < table.size() - 1; ++i) {
        const QRegularExpressionMatch m = rowLine.match(table[i]);
        if (!m.hasMatch())
            return false;
        Row row;
        row.begin = m.captured(1).toDouble();
        row.end = m.captured(2).toDouble();
        row.took = m.captured(3).isEmpty() ? -1 : m.captured(3).toDouble();
        rows->insert(m.captured(4), row);
        *order << m.captured(4);
    }
    return true;
}
}

class TestProfile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tableAfterTheFirstPaint_data();
    void tableAfterTheFirstPaint();

private:
    bool waitForTable(bool bPrinted);
    QStringList printedTable() const;
    QStringList loggedTable() const;
    void checkRows(const QStringList& table, double parentMs);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_proc;
    QByteArray m_stdout;
    QByteArray m_stderr;
};

void TestProfile::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // A devices file stands in for the modem.
    QFile devices(m_dir->path() + QStringLiteral("/devices.conf"));
    QVERIFY(devices.open(QIODevice::WriteOnly));
    QVERIFY(devices.write("device=E3372\n") > 0);
    m_stdout.clear();
    m_stderr.clear();
}

void TestProfile::cleanup()
{
    if (m_proc && m_proc->state() != QProcess::NotRunning) {
        m_proc->kill();
        m_proc->waitForFinished(kEndMs);
    }
    m_proc.reset();
    m_dir.reset();
}

// True once the table's last line is in the log, and on standard output
// when printed; false when canopy ended or the bound passed.
bool TestProfile::waitForTable(bool bPrinted)
{
    const QByteArray last = "CPU time ";
    auto complete = [&] {
        return m_stderr.contains(kLogPrefix + last) && (!bPrinted || m_stdout.contains("\n" + last));
    };
    (void)QTest::qWaitFor(
        [&] {
            m_stdout += m_proc->readAllStandardOutput();
            m_stderr += m_proc->readAllStandardError();
            return complete() || m_proc->state() == QProcess::NotRunning;
        },
        kStartMs);
    return complete();
}

QStringList TestProfile::printedTable() const
{
    return QString::fromLocal8Bit(m_stdout).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The table's lines as the log has them, without the log's prefix.
QStringList TestProfile::loggedTable() const
{
    QStringList out;
    for (const QString& line : QString::fromLocal8Bit(m_stderr).split(QLatin1Char('\n'))) {
        const int at = line.indexOf(QLatin1String(kLogPrefix));
        if (at >= 0)
            out << line.mid(at + int(qstrlen(kLogPrefix)));
    }
    return out;
}

void TestProfile::tableAfterTheFirstPaint_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("printed");
    QTest::newRow("--profile: printed and logged") << QStringList{"--quiet", "--profile"} << true;
    QTest::newRow("no option: logged only") << QStringList{"--quiet"} << false;
}

void TestProfile::tableAfterTheFirstPaint()
{
    QFETCH(QStringList, args);
    QFETCH(bool, printed);
    m_proc.reset(new QProcess);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CANOPY_USER_DATA"), m_dir->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The log's debug lines on standard error, and no log file outside.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("canopy.startup.debug=true"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_dir->path() + QStringLiteral("/state"));
    m_proc->setProcessEnvironment(env);
    QElapsedTimer sinceStart;
    sinceStart.start();
    m_proc->start(QStringLiteral(CANOPY_APP_DIR "/canopy"), args);
    QVERIFY2(m_proc->waitForStarted(kStartMs), qPrintable(m_proc->errorString()));
    QVERIFY2(waitForTable(printed), m_stderr.right(3000).constData());
    const double parentMs = sinceStart.nsecsElapsed() / 1e6;

    const QStringList logged = loggedTable();
    checkRows(logged, parentMs);
    if (printed)
        QCOMPARE(printedTable(), logged);
    else
        QCOMPARE(printedTable(), QStringList());

    m_proc->terminate();
    QVERIFY2(m_proc->waitForFinished(kEndMs), "canopy kept running");
    QCOMPARE(m_proc->exitCode(), 0);
    m_stderr += m_proc->readAllStandardError();
    m_stdout += m_proc->readAllStandardOutput();
    // Once only.
    QCOMPARE(m_stderr.count(QByteArray(kLogPrefix) + kHeading), 1);
    QCOMPARE(m_stdout.count(kHeading), printed ? 1 : 0);
}

void TestProfile::checkRows(const QStringList& table, double parentMs)
{
    QVERIFY2(table.size() > 3, qPrintable(table.join('\n')));
    QCOMPARE(table.first(), QString::fromLatin1(kHeading));
    QVERIFY(table.last().contains(QRegularExpression(
        QStringLiteral("^CPU time [1-9][0-9.]* ms \\(user [0-9.]+, system [0-9.]+\\), peak memory [1-9][0-9.]* MiB$"))));
    QHash<QString, Row> rows;
    QStringList order;
    QVERIFY2(parseTable(table, &rows, &order), qPrintable(table.join('\n')));
    const QString all = table.join('\n');

    // Sorted by beginning; times from the process's start, never negative,
    // never longer than the test saw the process run (the kernel's start
    // time may be one clock tick early).
    const double tickMs = 1000.0 / double(sysconf(_SC_CLK_TCK));
    double previous = 0;
    for (const QString& event : qAsConst(order)) {
        const Row& r = rows[event];
        QVERIFY2(r.begin >= previous, qPrintable(event + "\n" + all));
        QVERIFY2(r.end >= r.begin, qPrintable(event + "\n" + all));
        QVERIFY2(r.end <= parentMs + tickMs, qPrintable(QStringLiteral("%1 after %2 ms\n").arg(event).arg(parentMs) + all));
        if (r.took >= 0)
            QVERIFY2(qAbs(r.took - (r.end - r.begin)) <= 0.16, qPrintable(event + "\n" + all));
        previous = r.begin;
    }

    // The start-up in the order it happens.
    const QStringList sequence{kContainer, "load CanopyPlugin", "Init CanopyPlugin", kShowWindow, kFirstPaint};
    for (const QString& event : sequence)
        QVERIFY2(rows.contains(event), qPrintable(event + " missing\n" + all));
    for (int i = 1; i < sequence.size(); ++i)
        QVERIFY2(rows[sequence[i - 1]].end <= rows[sequence[i]].begin, qPrintable(sequence[i] + "\n" + all));
    QCOMPARE(rows[kFirstPaint].took, -1.0);
    QVERIFY(rows[kShowWindow].took >= 0);
    for (const char* plugin : kStartupPlugins) {
        const QString load = QStringLiteral("load ") + plugin;
        const QString initialise = QStringLiteral("Init ") + plugin;
        QVERIFY2(rows.contains(load) && rows.contains(initialise), qPrintable(QString(plugin) + "\n" + all));
        QVERIFY2(rows[load].end <= rows[initialise].begin, qPrintable(QString(plugin) + "\n" + all));
        QVERIFY2(rows[initialise].end <= rows[kFirstPaint].begin, qPrintable(QString(plugin) + "\n" + all));
    }
}

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
