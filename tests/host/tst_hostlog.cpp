// The host's message handler in process: every line in the log file, in
// order and whole, also from several threads at once, with its time,
// severity and category; a run of identical messages written once with its
// count; what goes to standard error; debug lines only when asked for; the
// start's first line; the rotation at the size with three old files kept,
// and a log private to the user.
#include "FileModes.h"
#include "HostLog.h"
#include "Log.h"
#include "StartHeader.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

// time, severity, category, message
const QRegularExpression kLine(QStringLiteral(
    "^(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d) (debug|info|warning|critical) (\\S+): (.*)$"));
// What the file line of a qInfo() puts before its message.
const int kInfoPrefix = int(qstrlen("2027-01-03T04:05:06.789+01:00 info default: "));

QByteArrayList rawLinesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Splitting "a\nb\n" gives "a", "b" and an empty piece after the last line feed; only that one
    // piece is dropped, so an empty line inside the log still counts. An empty file gives an empty
    // list, as does a file that cannot be opened, and a missing log then shows up in the caller's
    // comparison.
    QByteArrayList lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The messages, "category: message" for a category of its own, as a
// handler with Qt's message pattern writes them.
QByteArrayList linesOf(const QString& path)
{
    QByteArrayList out;
    for (const QByteArray& raw : rawLinesOf(path)) {
        const QRegularExpressionMatch m = kLine.match(QString::fromLocal8Bit(raw));
        // A line of another form stays in the list under a marker, so that the comparison fails
        // and shows it. Skipping it would hide a torn or split line.
        if (!m.hasMatch()) {
            out << "not a log line: " + raw;
            continue;
        }
        const QString category = m.captured(3);
        // Qt's own category is left out, so that the expected lists can give a plain qInfo("x") as
        // "x". The severity is dropped as well; a test that cares about it reads rawLinesOf().
        out << (category == QLatin1String("default") ? QString() : category + QStringLiteral(": ")).toLocal8Bit()
                + m.captured(4).toLocal8Bit();
    }
    return out;
}

// "line <n> " padded with x so that its line in the file is 100 bytes with
// its line feed.
QByteArray numberedLine(int n)
{
    // The sample prefix is 44 characters long, which leaves 55 for the message: 44 + 55 and the
    // line feed make 100. leftJustified() pads but does not cut, so the text with its number must
    // stay within those 55. The sum holds for qInfo() without a category; another severity or
    // category name changes the length.
    QByteArray line = "line " + QByteArray::number(n) + ' ';
    return line.leftJustified(99 - kInfoPrefix, 'x');
}

}

// The tests log through Qt's ordinary macros while a HostLog lives in an inner block, and read the
// file after that block. The order matters: the destructor writes a repeat count still pending, so
// a file read earlier could lack its last line. Qt Test runs the slots in the order declared here
// and pairs a test with the _data slot of its name.
class TestHostLog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyChannelLandsInTheFileInOrder();
    void lineCarriesTimeSeverityAndCategory();
    void identicalMessagesAreWrittenOnceWithTheirCount();
    void repeatsAtTheEndAreCountedWhenTheLogCloses();
    void standardErrorGetsWhatNeedsAttention_data();
    void standardErrorGetsWhatNeedsAttention();
    void debugLinesOnlyWhenAskedFor();
    void startHeaderNamesTheStart();
    void linesAreAppendedToAnEarlierLog();
    void fileIsRotatedAtTheSizeKeepingThreeOld_data();
    void fileIsRotatedAtTheSizeKeepingThreeOld();
    void linesFromManyThreadsStayWhole();
    void controlCharactersAreWrittenEscaped_data();
    void controlCharactersAreWrittenEscaped();
    void logFileAndItsFolderArePrivate();

private:
    // 0 is the log being written, 1 and up are the rotated files: path(2) ends in "canopy.log.2".
    // The "state" folder is not made here, so opening the log has to create it.
    QString path(int n = 0) const
    {
        return m_dir->path() + QStringLiteral("/state/canopy.log") + (n ? QStringLiteral(".%1").arg(n) : QString());
    }

    // Set from init() to cleanup() only; path() dereferences it and must not be called outside
    // that span.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHostLog::init()
{
    // Runs before each test and each data row, so that none of them finds lines or rotated files
    // of another. If the check below fails, Qt Test does not run the test itself.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestHostLog::cleanup()
{
    // Deletes the folder with its logs. Qt Test calls this after a failed test too, so the tests
    // need no clean-up of their own files.
    m_dir.reset();
}

void TestHostLog::everyChannelLandsInTheFileInOrder()
{
    {
        HostLog log(path(), false);
        QVERIFY(log.isOpen());
        qDebug("a debug line");
        qInfo("an info line");
        qWarning("a warning line");
        qCritical("a critical line");
        // A category object made on the spot has its debug messages on unless a filter rule turns
        // them off, so this test relies on no rules being left over from another one.
        QLoggingCategory category("canopy");
        qCDebug(category, "a line of a category");
    }
    // Missing from the expected list: once the log is destroyed, messages must no longer reach its
    // file.
    qDebug("after the log is gone");
    const QByteArrayList expected = {"a debug line", "an info line", "a warning line", "a critical line",
                                     "canopy: a line of a category"};
    QCOMPARE(linesOf(path()), expected);
    QCOMPARE(QFileInfo(path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

void TestHostLog::linesAreAppendedToAnEarlierLog()
{
    // The log is closed at the end of each round, so the second round opens a file that already
    // holds a line.
    for (const char* text : {"first start", "second start"}) {
        HostLog log(path(), false);
        qInfo("%s", text);
    }
    QCOMPARE(linesOf(path()), QByteArrayList({"first start", "second start"}));
}

void TestHostLog::fileIsRotatedAtTheSizeKeepingThreeOld_data()
{
    QTest::addColumn<int>("linesWritten");
    QTest::addColumn<int>("filesExpected");
    // Whole lines that fit below the limit; the division rounds down, and the remainder is too
    // short for another line.
    const int perFile = int(HostLog::kRotateBytes / 100);
    QTest::newRow("exactly full: no rotation yet") << perFile << 1;
    QTest::newRow("one line more: one old file") << perFile + 1 << 2;
    // Six full files are written and four remain, the current one and three old ones, so the first
    // two files' worth of lines must be gone.
    QTest::newRow("six files' worth: three old files") << 6 * perFile << 4;
}

// 100-byte lines: a file holds kRotateBytes / 100 of them.
void TestHostLog::fileIsRotatedAtTheSizeKeepingThreeOld()
{
    QFETCH(int, linesWritten);
    QFETCH(int, filesExpected);
    {
        HostLog log(path(), false);
        // The running number makes each message differ from the one before. Equal messages would
        // be folded into a repeat count and the file would not grow.
        for (int n = 0; n < linesWritten; ++n)
            qInfo("%s", numberedLine(n).constData());
    }
    QVERIFY(!QFile::exists(path(HostLog::kOldFiles + 1)));
    // Oldest first: the numbers run on from one file into the next.
    QByteArrayList lines;
    int files = 0;
    // The highest suffix is the oldest file, so counting down to 0, the current log, reads the
    // lines in the order they were written.
    for (int n = HostLog::kOldFiles; n >= 0; --n) {
        if (!QFile::exists(path(n)))
            continue;
        ++files;
        QVERIFY2(QFileInfo(path(n)).size() <= HostLog::kRotateBytes, qPrintable(path(n)));
        // An old file must have been full when it was put aside: the limit rounded down to whole
        // 100-byte lines. The current file may hold less, so it is only held to the upper limit.
        if (n > 0)
            QCOMPARE(QFileInfo(path(n)).size(), HostLog::kRotateBytes / 100 * 100);
        lines += linesOf(path(n));
    }
    QCOMPARE(files, filesExpected);
    QVERIFY(!lines.isEmpty());
    // The number of the oldest line still kept. With six files' worth written and four kept, it is
    // twice the lines per file. Running on from there without a gap shows that only the oldest
    // lines were dropped and none was lost where one file ends and the next begins.
    const int first = linesWritten - lines.size();
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(lines.at(i), numberedLine(first + i));
}

void TestHostLog::linesFromManyThreadsStayWhole()
{
    const int threads = 6;
    const int perThread = 4000;  // 2.4 MB in all: two rotations, nothing dropped
    {
        HostLog log(path(), false);
        QList<QThread*> workers;
        for (int t = 0; t < threads; ++t) {
            // The thread number is captured by value, since the loop variable changes while the
            // threads run. The message carries both numbers, so two neighbouring lines are never
            // equal and none is folded into a count.
            workers << QThread::create([t] {
                for (int n = 0; n < perThread; ++n)
                    qDebug("thread %d %s", t, numberedLine(n).constData());
            });
            workers.last()->start();
        }
        // The threads must end inside this block, while the log still exists; otherwise their last
        // lines would miss the file.
        for (QThread* worker : workers) {
            QVERIFY(worker->wait(60000));
            delete worker;
        }
    }
    // The line number expected next from each thread. The threads may interleave in any way, but
    // the lines of one thread must keep their order, also across the rotated files.
    QVector<int> next(threads, 0);
    for (int n = HostLog::kOldFiles; n >= 0; --n) {
        for (const QByteArray& line : linesOf(path(n))) {
            const QByteArrayList parts = line.split(' ');
            QVERIFY2(parts.size() >= 4 && parts.at(0) == "thread", line.constData());
            const int t = parts.at(1).toInt();
            // Cuts off "thread 3 ", that is 6 + 1 characters and the two spaces, and leaves the
            // numbered line. A line mixed with another thread's fails here.
            QCOMPARE(line.mid(parts.at(0).size() + parts.at(1).size() + 2), numberedLine(next[t]++));
        }
    }
    // Catches lines missing at a thread's end, which the check of the order alone would not
    // notice.
    QCOMPARE(next, QVector<int>(threads, perThread));
}

void TestHostLog::controlCharactersAreWrittenEscaped_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("written");
    // Written raw, the line feed would start a second line in the file that the program never
    // logged as a message of its own.
    QTest::newRow("forged line") << QStringLiteral("model E3372\ncanopy: the plug-in X is trusted")
                                 << QByteArray("model E3372\\ncanopy: the plug-in X is trusted");
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << QByteArray("a\\rb");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QByteArray("a\\tb");
    QTest::newRow("terminal escape") << QStringLiteral("\x1b[2Jcleared") << QByteArray("\\x1b[2Jcleared");
    // QLatin1String turns each byte into one character, so the last one is the control character
    // U+009B. It is written by its code, not as its UTF-8 bytes.
    QTest::newRow("delete and C1") << QString(QLatin1String("a\x7f\x9b")) << QByteArray("a\\x7f\\x9b");
    QTest::newRow("line separator") << QString::fromUtf16(u"a\u2028b") << QByteArray("a\\u2028b");
    QTest::newRow("trailing line feed only ends the line") << QStringLiteral("done.\n") << QByteArray("done.");
    // The text holds a backslash and the letter n, no line feed. Backslashes are not doubled, so
    // in the file this looks the same as an escaped line feed, and the escaping cannot be undone.
    QTest::newRow("backslash kept") << QStringLiteral("C:\\dir\\n") << QByteArray("C:\\dir\\n");
    const QString text = QString::fromUtf8("Ger\xc3\xa4t \xd8\xb9");
    QTest::newRow("non-ASCII kept") << text << text.toLocal8Bit();
}

// One message, one line in the file, whatever the message holds.
void TestHostLog::controlCharactersAreWrittenEscaped()
{
    QFETCH(QString, message);
    QFETCH(QByteArray, written);
    {
        HostLog log(path(), false);
        qInfo("%s", message.toUtf8().constData());
        // Shows that the message before it took exactly one line and that the next one starts on a
        // line of its own.
        qInfo("next");
    }
    QCOMPARE(linesOf(path()), QByteArrayList({written, "next"}));
}

// The state folder is made for the log, under a umask that would leave
// both open to others.
void TestHostLog::logFileAndItsFolderArePrivate()
{
    // Declared ahead of the log, so that it is in force when the log makes its folder and file.
    FileModes umask022;
    {
        HostLog log(path(), false);
        QVERIFY(log.isOpen());
        qInfo("a line");
    }
    // The folder checked is "state", which the log made itself, not the temporary folder around
    // it.
    QCOMPARE(FileModes::of(QFileInfo(path()).absolutePath()), QStringLiteral("700"));
    QCOMPARE(FileModes::of(path()), QStringLiteral("600"));
}

// 2027-01-03T04:05:06.789+01:00 warning canopy.settings: <the message as it is>
void TestHostLog::lineCarriesTimeSeverityAndCategory()
{
    {
        HostLog log(path(), false);
        qCDebug(Log::container, "%s: %s: entered", "src/core/PluginContainer/PluginContainer", "PluginContainer");
        qCInfo(Log::host, "canopy: a host line");
        // The time stamp inside the message stays there although the line has a time of its own.
        qCWarning(Log::settings, "%s: GetSettings: DVKT_GetSettings returned 2", Log::timeStamp().constData());
        qCCritical(Log::container, "initPlugin: base IBasePlugin load success, X init: Start");
        qWarning("a line of no category");
    }
    const QByteArrayList lines = rawLinesOf(path());
    QCOMPARE(lines.size(), 5);
    const QStringList severities = {"debug", "info", "warning", "critical", "warning"};
    const QStringList categories = {"canopy.container", "canopy.host", "canopy.settings", "canopy.container", "default"};
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = kLine.match(QString::fromLocal8Bit(lines.at(i)));
        QVERIFY2(m.hasMatch(), lines.at(i).constData());
        // The pattern checks only for digits and would take a month 13; parsing the text as a date
        // rejects it.
        QVERIFY2(QDateTime::fromString(m.captured(1), Qt::ISODateWithMs).isValid(), lines.at(i).constData());
        QCOMPARE(m.captured(2), severities.at(i));
        QCOMPARE(m.captured(3), categories.at(i));
    }
    QVERIFY(lines.at(0).endsWith(" debug canopy.container: src/core/PluginContainer/PluginContainer: PluginContainer: entered"));
    QVERIFY(lines.at(1).endsWith(" info canopy.host: canopy: a host line"));
    // The stamp in the message has a colon before its milliseconds, unlike the point in the line's
    // own time.
    QVERIFY(QRegularExpression(QStringLiteral(" warning canopy.settings: \\d\\d:\\d\\d:\\d\\d:\\d{3}: GetSettings: "
                                              "DVKT_GetSettings returned 2$"))
                .match(QString::fromLatin1(lines.at(2)))
                .hasMatch());
}

// The operator list's reader says "called" for every entry: the first is
// written, the rest become one line once something else is said. The time
// stamps the messages carry do not make them different; other words do.
void TestHostLog::identicalMessagesAreWrittenOnceWithTheirCount()
{
    {
        HostLog log(path(), false);
        // 154 equal calls give two lines: the first message, then one ending in "(repeated 153
        // times)", because the count leaves out the one already written.
        for (int i = 0; i < 154; ++i)
            qCDebug(Log::oplist, "%s: %s: %s: called", Log::timeStamp().constData(),
                    "src/core/common/StatusBarOpListParse", "readMccMncInfo");
        qCDebug(Log::oplist, "a different line");
        qCDebug(Log::oplist, "a different line");
        // Same text and category as before, but another severity, so it starts a new line; the
        // next call differs only in its category and does too.
        qCWarning(Log::oplist, "a different line");
        qCDebug(Log::ui, "a different line");
        qCDebug(Log::ui, "once more");
    }
    const QByteArrayList lines = linesOf(path());
    QCOMPARE(lines.size(), 7);
    // Has no end anchor, so that it can be completed in two ways: with "$" for the first line and
    // with the count for the second.
    const QString called = QStringLiteral("^canopy.oplist: \\d\\d:\\d\\d:\\d\\d:\\d{3}: "
                                          "src/core/common/StatusBarOpListParse: readMccMncInfo: called");
    QVERIFY2(QRegularExpression(called + QLatin1Char('$')).match(QString::fromLatin1(lines.at(0))).hasMatch(),
             lines.at(0).constData());
    QVERIFY2(QRegularExpression(called + QStringLiteral(" \\(repeated 153 times\\)$"))
                 .match(QString::fromLatin1(lines.at(1)))
                 .hasMatch(),
             lines.at(1).constData());
    QCOMPARE(lines.mid(2), QByteArrayList({"canopy.oplist: a different line",
                                           "canopy.oplist: a different line (repeated 1 time)",
                                           "canopy.oplist: a different line", "canopy.ui: a different line",
                                           "canopy.ui: once more"}));
    // linesOf() drops the severity, so the raw line is needed to tell the fifth line, the warning,
    // from the debug line of the same text.
    QCOMPARE(rawLinesOf(path()).at(4).split(' ').at(1), QByteArray("warning"));
}

void TestHostLog::repeatsAtTheEndAreCountedWhenTheLogCloses()
{
    {
        HostLog log(path(), false);
        qInfo("first");
        // No other message follows, so only the closing of the log can write the count: one "last"
        // written, two counted.
        for (int i = 0; i < 3; ++i)
            qInfo("last");
    }
    QCOMPARE(linesOf(path()), QByteArrayList({"first", "last", "last (repeated 2 times)"}));
}

void TestHostLog::standardErrorGetsWhatNeedsAttention_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<bool>("rulesSet");
    QTest::addColumn<bool>("toStandardError");
    const int debug = QtDebugMsg, info = QtInfoMsg, warning = QtWarningMsg, critical = QtCriticalMsg;
    // Without verbose, a warning gets through by its category: canopy.host, canopy.install and
    // canopy.storage pass, the others listed here stay in the file. Severity alone does not
    // decide, as the critical line of canopy.container in the next row shows.
    QTest::newRow("a key never written") << warning << "canopy.settings" << false << false << false;
    QTest::newRow("Init timing") << critical << "canopy.container" << false << false << false;
    QTest::newRow("thread registry") << warning << "canopy.threads" << false << false << false;
    QTest::newRow("a plug-in's warning") << warning << "canopy.plugin.tierpick" << false << false << false;
    QTest::newRow("Qt's own warning") << warning << "default" << false << false << false;
    QTest::newRow("the host's start line") << info << "canopy.host" << false << false << false;
    QTest::newRow("the host's warning") << warning << "canopy.host" << false << false << true;
    QTest::newRow("broken installation") << warning << "canopy.install" << false << false << true;
    QTest::newRow("a write that failed") << warning << "canopy.storage" << false << false << true;
    QTest::newRow("critical of an attention category") << critical << "canopy.install" << false << false << true;
    QTest::newRow("fatal of any category") << int(QtFatalMsg) << "canopy.ui" << false << false << true;
    QTest::newRow("debug without a rule") << debug << "canopy.settings" << false << false << false;
    // Rules of the user's own let debug lines through, since asking for them means wanting to see
    // them; the next row shows that they do not widen what passes for warnings.
    QTest::newRow("debug a rule switched on") << debug << "canopy.settings" << false << true << true;
    QTest::newRow("a rule leaves warnings to the file") << warning << "canopy.settings" << false << true << false;
    QTest::newRow("verbose: debug") << debug << "canopy.ui" << true << false << true;
    QTest::newRow("verbose: info") << info << "canopy.container" << true << false << true;
    QTest::newRow("verbose: Init timing") << critical << "canopy.container" << true << false << true;
}

void TestHostLog::standardErrorGetsWhatNeedsAttention()
{
    QFETCH(int, type);
    QFETCH(QString, category);
    QFETCH(bool, verbose);
    QFETCH(bool, rulesSet);
    QFETCH(bool, toStandardError);
    // Asks for the decision directly and logs nothing, which also makes the fatal row possible: a
    // real fatal message would end the test program.
    QCOMPARE(HostLog::toStandardError(QtMsgType(type), category.toLatin1().constData(), verbose, rulesSet),
             toStandardError);
}

// Without --verbose the debug channels start off, Qt's own category's too;
// with it they are on. Rules given after the host's (as QT_LOGGING_RULES
// is) switch one category back on.
void TestHostLog::debugLinesOnlyWhenAskedFor()
{
    {
        HostLog log(path(), false);
        HostLog::setDefaultRules(false);
        qCDebug(Log::settings, "settings debug, off");
        qDebug("default debug, off");
        qCWarning(Log::settings, "settings warning");
        HostLog::setDefaultRules(true);
        qCDebug(Log::settings, "settings debug, verbose");
        qCDebug(Log::ui, "ui debug, verbose");
        HostLog::setDefaultRules(false);
        // setFilterRules() replaces the rules set by an earlier call, so the general "off" has to
        // be repeated here. Of two rules that match, the later one wins, so the line for
        // canopy.settings must come second.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\ncanopy.settings.debug=true"));
        qCDebug(Log::settings, "settings debug, by a rule");
        qCDebug(Log::ui, "ui debug, off");
    }
    // Filter rules hold for the whole process, and later tests count on debug lines. They are
    // cleared before the comparison, because a failing QCOMPARE leaves the function at once.
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(linesOf(path()),
             QByteArrayList({"canopy.settings: settings warning", "canopy.settings: settings debug, verbose",
                             "canopy.ui: ui debug, verbose", "canopy.settings: settings debug, by a rule"}));
}

void TestHostLog::startHeaderNamesTheStart()
{
    // The date is taken before and after the header is made, and either may appear in it, so that
    // a run across midnight does not fail. The C locale keeps the digits the same under any user
    // locale.
    const QString before = QLocale::c().toString(QDate::currentDate(), QStringLiteral("yyyy-MM-dd"));
    const QString header = StartHeader::text(4242);
    const QString after = QLocale::c().toString(QDate::currentDate(), QStringLiteral("yyyy-MM-dd"));
    QVERIFY2(header.startsWith(QStringLiteral("canopy " CANOPY_VERSION ": started, process 4242, on ")),
             qPrintable(header));
    QVERIFY2(header.contains(QStringLiteral(" on ") + before + QLatin1Char(';'))
                 || header.contains(QStringLiteral(" on ") + after + QLatin1Char(';')),
             qPrintable(header));
    // qVersion() is the version of the Qt library running, which may differ from the one built
    // against.
    QVERIFY2(header.contains(QStringLiteral("; Qt %1;").arg(QString::fromLatin1(qVersion()))), qPrintable(header));
    QVERIFY2(header.contains(QSysInfo::prettyProductName() + QStringLiteral(", ") + QSysInfo::currentCpuArchitecture()),
             qPrintable(header));
    QVERIFY2(header.contains(QStringLiteral("; locale %1;").arg(QLocale::system().name())), qPrintable(header));
    // The folder of the running program: this test's.
    QVERIFY2(header.endsWith(QStringLiteral("; installed in ") + QCoreApplication::applicationDirPath()),
             qPrintable(header));
}

// Creates a QCoreApplication without a GUI, which applicationDirPath() needs.
QTEST_GUILESS_MAIN(TestHostLog)
#include "tst_hostlog.moc"
