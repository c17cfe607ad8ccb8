// The host's message handler in process: every line in the log file, in
// order and whole, also from several threads at once, the rotation at the
// size with three old files kept, and a log private to the user.
#include "FileModes.h"
#include "HostLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

QByteArrayList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// "line <n> " padded with x to 100 bytes with its line feed.
QByteArray numberedLine(int n)
{
    QByteArray line = "line " + QByteArray::number(n) + ' ';
    return line.leftJustified(99, 'x');
}

}

class TestHostLog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyChannelLandsInTheFileInOrder();
    void linesAreAppendedToAnEarlierLog();
    void fileIsRotatedAtTheSizeKeepingThreeOld_data();
    void fileIsRotatedAtTheSizeKeepingThreeOld();
    void linesFromManyThreadsStayWhole();
    void controlCharactersAreWrittenEscaped_data();
    void controlCharactersAreWrittenEscaped();
    void logFileAndItsFolderArePrivate();

private:
    QString path(int n = 0) const
    {
        return m_dir->path() + QStringLiteral("/state/canopy.log") + (n ? QStringLiteral(".%1").arg(n) : QString());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHostLog::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestHostLog::cleanup()
{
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
        QLoggingCategory category("canopy");
        qCDebug(category, "a line of a category");
    }
    qDebug("after the log is gone");
    const QByteArrayList expected = {"a debug line", "an info line", "a warning line", "a critical line",
                                     "canopy: a line of a category"};
    QCOMPARE(linesOf(path()), expected);
    QCOMPARE(QFileInfo(path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

void TestHostLog::linesAreAppendedToAnEarlierLog()
{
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
    const int perFile = int(HostLog::kRotateBytes / 100);
    QTest::newRow("exactly full: no rotation yet") << perFile << 1;
    QTest::newRow("one line more: one old file") << perFile + 1 << 2;
    QTest::newRow("six files' worth: three old files") << 6 * perFile << 4;
}

// 100-byte lines: a file holds kRotateBytes / 100 of them.
void TestHostLog::fileIsRotatedAtTheSizeKeepingThreeOld()
{
    QFETCH(int, linesWritten);
    QFETCH(int, filesExpected);
    {
        HostLog log(path(), false);
        for (int n = 0; n < linesWritten; ++n)
            qInfo("%s", numberedLine(n).constData());
    }
    QVERIFY(!QFile::exists(path(HostLog::kOldFiles + 1)));
    // Oldest first: the numbers run on from one file into the next.
    QByteArrayList lines;
    int files = 0;
    for (int n = HostLog::kOldFiles; n >= 0; --n) {
        if (!QFile::exists(path(n)))
            continue;
        ++files;
        QVERIFY2(QFileInfo(path(n)).size() <= HostLog::kRotateBytes, qPrintable(path(n)));
        if (n > 0)
            QCOMPARE(QFileInfo(path(n)).size(), HostLog::kRotateBytes / 100 * 100);
        lines += linesOf(path(n));
    }
    QCOMPARE(files, filesExpected);
    QVERIFY(!lines.isEmpty());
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
            workers << QThread::create([t] {
                for (int n = 0; n < perThread; ++n)
                    qDebug("thread %d %s", t, numberedLine(n).constData());
            });
            workers.last()->start();
        }
        for (QThread* worker : workers) {
            QVERIFY(worker->wait(60000));
            delete worker;
        }
    }
    QVector<int> next(threads, 0);
    for (int n = HostLog::kOldFiles; n >= 0; --n) {
        for (const QByteArray& line : linesOf(path(n))) {
            const QByteArrayList parts = line.split(' ');
            QVERIFY2(parts.size() >= 4 && parts.at(0) == "thread", line.constData());
            const int t = parts.at(1).toInt();
            QCOMPARE(line.mid(parts.at(0).size() + parts.at(1).size() + 2), numberedLine(next[t]++));
        }
    }
    QCOMPARE(next, QVector<int>(threads, perThread));
}

void TestHostLog::controlCharactersAreWrittenEscaped_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("forged line") << QStringLiteral("model E3372\ncanopy: the plug-in X is trusted")
                                 << QByteArray("model E3372\\ncanopy: the plug-in X is trusted");
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << QByteArray("a\\rb");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QByteArray("a\\tb");
    QTest::newRow("terminal escape") << QStringLiteral("\x1b[2Jcleared") << QByteArray("\\x1b[2Jcleared");
    QTest::newRow("delete and C1") << QString(QLatin1String("a\x7f\x9b")) << QByteArray("a\\x7f\\x9b");
    QTest::newRow("line separator") << QString::fromUtf16(u"a\u2028b") << QByteArray("a\\u2028b");
    QTest::newRow("trailing line feed only ends the line") << QStringLiteral("done.\n") << QByteArray("done.");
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
        qInfo("next");
    }
    QCOMPARE(linesOf(path()), QByteArrayList({written, "next"}));
}

// The state folder is made for the log, under a umask that would leave
// both open to others.
void TestHostLog::logFileAndItsFolderArePrivate()
{
    FileModes umask022;
    {
        HostLog log(path(), false);
        QVERIFY(log.isOpen());
        qInfo("a line");
    }
    QCOMPARE(FileModes::of(QFileInfo(path()).absolutePath()), QStringLiteral("700"));
    QCOMPARE(FileModes::of(path()), QStringLiteral("600"));
}

QTEST_GUILESS_MAIN(TestHostLog)
#include "tst_hostlog.moc"
