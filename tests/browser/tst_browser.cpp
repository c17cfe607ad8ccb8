// The default browser through a fake desktop: each case runs browser_probe
// with XDG folders in a temporary folder whose http and https handler is a
// recorder script that writes its arguments to a file.
#include "LogCapture.h"
#include "SourceLines.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const char kTime[] = "<time>";
const char kSrc[] = "src/core/common/LaunchURL";
const char kUtils[] = "src/core/common/CommonUtils";
// Names both the entry file that writeDesktop creates and the handler GetBrowser logs; the
// associations in mimeapps.list spell the same name out, so the two must change together.
const char kHandler[] = "recorder.desktop";
// In milliseconds: 20 s at most for the probe to end, and again for the record to appear.
const int kWait = 20000;
// The test's own copy of the limit that Open enforces: 65536 bytes still pass, 65537 are refused.
const int kMaxAddress = 64 * 1024;

// A web address of exactly the given number of bytes, encoded or not.
QString addressOfBytes(int bytes)
{
    // The prefix is 19 ASCII characters, so 65536 bytes take 65517 letters. Nothing in the result
    // needs percent-encoding, which keeps the length the same in both forms; bytes must be at
    // least 19.
    const QString start = QStringLiteral("http://example.com/");
    return start + QString(bytes - start.size(), QLatin1Char('a'));
}

struct Run {
    QStringList out;  // the probe's lines without the log lines
    QStringList log;  // its log lines, source lines as SourceLines::kLine
};
}

// Every case follows the same path: writeDesktop lays out the folders, probe runs one operation in
// them, and the printed lines, the log and the recorder's file are compared. The desktop must be
// written before the probe starts.
class TestBrowser : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so no record of an earlier row survives
    // and a missing record file means that the handler wrote nothing in this one.
    void init() { m_desktop.reset(new QTemporaryDir); }
    void cleanup() { m_desktop.reset(); }

    void browserIsTheHandlersPathLowerCased();
    void opensTheEncodedAddress_data();
    void opensTheEncodedAddress();
    void addressLikeAnOptionIsRefused_data();
    void addressLikeAnOptionIsRefused();
    void launchBrowserStartsTheHandler();
    void withoutHandlerTheBrowserIsEmpty();
    void withoutHandlerOpenFails_data();
    void withoutHandlerOpenFails();
    void withoutHandlerLaunchBrowserFallsBack();
    void launchBrowserHandsOverNoOptionNorOverlongAddress_data();
    void launchBrowserHandsOverNoOptionNorOverlongAddress();

private:
    // The recorder, its desktop entry and, with handler, the associations.
    void writeDesktop(bool handler);
    // The space makes the quoting in the entry's Exec line matter, and the capitals make the
    // lower-casing in GetBrowser visible.
    QString recorderPath() const { return m_desktop->filePath(QStringLiteral("Bin Dir/Recorder.sh")); }
    QString recordPath() const { return m_desktop->filePath(QStringLiteral("record.txt")); }
    Run probe(const QStringList& args);
    // The recorder's arguments, waiting for it to write them.
    QStringList recorded();
    static QStringList enterLines();

    std::unique_ptr<QTemporaryDir> m_desktop;
};

void TestBrowser::writeDesktop(bool handler)
{
    QDir root(m_desktop->path());
    // These match the XDG variables set in probe. Nothing is ever written to sysconfig, so it
    // offers no associations of its own.
    for (const char* dir : {"data/applications", "config", "sysconfig", "Bin Dir"})
        QVERIFY(root.mkpath(QLatin1String(dir)));
    QFile script(recorderPath());
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Written to a side file first so a reader never sees half of it.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$RECORD.part\"\n"
                 "mv \"$RECORD.part\" \"$RECORD\"\n");
    script.close();
    // A newly created file has no execute bit, and the desktop entry starts the script directly.
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QFile entry(root.filePath(QStringLiteral("data/applications/") + kHandler));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    // The quotes keep "Bin Dir/Recorder.sh" one word; %u is where the launcher puts the single
    // address.
    entry.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=\"" + recorderPath().toUtf8()
                + "\" %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    entry.close();
    // The entry names both schemes in its MimeType line in either case; what the handler flag
    // changes is only the default associations here. Without them the file holds just its group
    // header.
    QFile mime(root.filePath(QStringLiteral("config/mimeapps.list")));
    QVERIFY(mime.open(QIODevice::WriteOnly));
    mime.write("[Default Applications]\n");
    if (handler)
        mime.write("x-scheme-handler/http=recorder.desktop\nx-scheme-handler/https=recorder.desktop\n");
}

Run TestBrowser::probe(const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_desktop->filePath(QStringLiteral("data")));
    // The system-wide folders are redirected as well as the user's, so that programs installed on
    // the machine running the test cannot become the handler.
    env.insert(QStringLiteral("XDG_DATA_DIRS"), m_desktop->filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_desktop->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_desktop->filePath(QStringLiteral("sysconfig")));
    // Overrides the desktop name of the session running the test, by which GIO would look for
    // desktop-specific mimeapps files.
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString());
    // The probe inherits this and passes it on to the recorder script it starts, which writes its
    // record there.
    env.insert(QStringLiteral("RECORD"), recordPath());
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(CANOPY_TEST_DIR "/browser_probe"), args);
    Run run;
    // On a timeout the probe is killed and waited for, so that the QProcess is not destroyed while
    // its program runs; the caller gets an empty Run.
    if (!process.waitForFinished(kWait)) {
        process.kill();
        process.waitForFinished();
        qWarning("browser_probe did not end");
        return run;
    }
    // Only a warning: the output is still parsed, and the caller's comparisons decide the result.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qWarning("browser_probe failed: %s", process.readAllStandardError().constData());
    // Skipping empty parts drops the piece after the last newline. A line such as "browser:" with
    // no value is not empty and is kept.
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("log:")))
            run.log << SourceLines::strip(line.mid(4));
        else
            run.out << line;
    }
    return run;
}

QStringList TestBrowser::recorded()
{
    QFile file(recordPath());
    // The handler is a process of its own and may finish after the probe. The macro returns
    // without a value on failure, which a function returning a list cannot do, hence the void
    // lambda; after a timeout the code goes on to the open below.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(file.exists(), kWait); }();
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<nothing recorded>")};
    // The script writes one argument per line, so an address split at a space would show up as
    // several entries.
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList TestBrowser::enterLines()
{
    return {LogCapture::expect("%s: %s: %s: %s: Enter", kTime, kSrc, "GetBrowser", SourceLines::kLine)};
}

void TestBrowser::browserIsTheHandlersPathLowerCased()
{
    writeDesktop(true);
    const Run run = probe({QStringLiteral("get")});
    // The expected value is the path from the entry's Exec line without its quotes, for example
    // ending in "bin dir/recorder.sh".
    QCOMPARE(run.out, QStringList({QStringLiteral("browser:") + recorderPath().toLower()}));
    QCOMPARE(run.log, enterLines() << LogCapture::expect("Default Browser %s is Launching", kHandler));
}

void TestBrowser::opensTheEncodedAddress_data()
{
    // Mode "browser" makes the probe call Open with true, "default" with false; both must hand
    // over the same encoded text.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("encoded");
    // The space becomes %20 and the umlaut its two UTF-8 bytes, %C3%A4. The dash after the slash
    // shows that only a leading dash counts as an option.
    const QString spaced = QStringLiteral("http://example.com/a b/-x?q=\u00e4");
    const QString spacedEncoded = QStringLiteral("http://example.com/a%20b/-x?q=%C3%A4");
    const QString secure = QStringLiteral("https://example.com/--help");
    QTest::newRow("browser, space and umlaut") << "browser" << spaced << spacedEncoded;
    QTest::newRow("default, space and umlaut") << "default" << spaced << spacedEncoded;
    QTest::newRow("browser, https") << "browser" << secure << secure;
    QTest::newRow("default, https") << "default" << secure << secure;
}

void TestBrowser::opensTheEncodedAddress()
{
    QFETCH(QString, mode);
    QFETCH(QString, address);
    QFETCH(QString, encoded);
    writeDesktop(true);
    const Run run = probe({mode, address});
    QCOMPARE(run.out, QStringList({QStringLiteral("result:1")}));
    // Exactly one entry: the address arrives as a single argument.
    QCOMPARE(recorded(), QStringList({encoded}));
}

void TestBrowser::addressLikeAnOptionIsRefused_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("browser") << "browser";
    QTest::newRow("default") << "default";
}

// Handed over, "--version" would be the program's option.
void TestBrowser::addressLikeAnOptionIsRefused()
{
    QFETCH(QString, mode);
    writeDesktop(true);
    const Run run = probe({mode, QStringLiteral("--version")});
    QCOMPARE(run.out, QStringList({QStringLiteral("result:0")}));
    // Looks for the one line only, since Open may log others around it.
    QVERIFY(run.log.contains(
        LogCapture::expect("%s: %s: address %s refused, it would be read as an option", kSrc, "Open", "--version")));
    QVERIFY(!QFile::exists(recordPath()));
}

void TestBrowser::launchBrowserStartsTheHandler()
{
    writeDesktop(true);
    const Run run = probe({QStringLiteral("launch"), QStringLiteral("http://example.com/a b")});
    // The launch command prints no result line, so empty output shows that the desktop services
    // were not called.
    QCOMPARE(run.out, QStringList());
    QCOMPARE(recorded(), QStringList({QStringLiteral("http://example.com/a%20b")}));
    QCOMPARE(run.log.first(), LogCapture::expect("%s: %s: %s: Entered", kTime, kUtils, "LaunchBrowser"));
    QCOMPARE(run.log.last(), LogCapture::expect("%s: %s: %s: Exit", kTime, kUtils, "LaunchBrowser"));
}

void TestBrowser::withoutHandlerTheBrowserIsEmpty()
{
    writeDesktop(false);
    const Run run = probe({QStringLiteral("get")});
    QCOMPARE(run.out, QStringList({QStringLiteral("browser:")}));
    // The two spaces after "Browser" surround the empty handler name.
    QCOMPARE(run.log, enterLines() << QStringLiteral("Default Browser  is Launching on Windows XP Default"));
}

void TestBrowser::withoutHandlerOpenFails_data()
{
    // Reuses the rows "browser" and "default", which fill the same mode column.
    addressLikeAnOptionIsRefused_data();
}

void TestBrowser::withoutHandlerOpenFails()
{
    QFETCH(QString, mode);
    writeDesktop(false);
    const Run run = probe({mode, QStringLiteral("http://example.com/")});
    QCOMPARE(run.out, QStringList({QStringLiteral("result:0")}));
    QVERIFY(!QFile::exists(recordPath()));
}

void TestBrowser::withoutHandlerLaunchBrowserFallsBack()
{
    writeDesktop(false);
    const Run run = probe({QStringLiteral("launch"), QStringLiteral("http://example.com/a b")});
    // The probe's FallbackRecorder prints this line in place of opening a real program.
    QCOMPARE(run.out, QStringList({QStringLiteral("fallback:http://example.com/a%20b")}));
    QCOMPARE(run.log.first(), LogCapture::expect("%s: %s: %s: Entered", kTime, kUtils, "LaunchBrowser"));
    QVERIFY(run.log.contains(QStringLiteral("Default Browser  is Launching on Windows XP Default")));
    QCOMPARE(run.log.last(), LogCapture::expect("%s: %s: %s: Exit", kTime, kUtils, "LaunchBrowser"));
}

void TestBrowser::launchBrowserHandsOverNoOptionNorOverlongAddress_data()
{
    // In every row exactly one of refusal, browser and fallback is filled: an address is refused,
    // started or passed on, never two of these.
    QTest::addColumn<bool>("handler");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("refusal");   // the refusal line; empty when handed over
    QTest::addColumn<QString>("browser");   // what the browser got; empty when it never ran
    QTest::addColumn<QString>("fallback");  // what the desktop services got; empty for nothing
    const auto option = [](const char* encoded) {
        return LogCapture::expect("%s: %s: address %s refused, it would be read as an option", kSrc, "Open", encoded);
    };
    const auto overlong = [](int bytes) {
        return LogCapture::expect("%s: %s: address of %d bytes refused, longer than %d bytes", kSrc, "Open", bytes,
                                  kMaxAddress);
    };
    const QString longest = addressOfBytes(kMaxAddress);
    const QString tooLong = addressOfBytes(kMaxAddress + 1);
    const QString seventyKb = addressOfBytes(70 * 1024);
    // A refusal must not depend on whether a handler exists, so these rows run on both desktops.
    for (const bool handler : {true, false}) {
        const char* desktop = handler ? "with handler" : "without handler";
        QTest::addRow("-new-tab, %s", desktop) << handler << "-new-tab" << option("-new-tab") << "" << "";
        QTest::addRow("--help, %s", desktop) << handler << "--help" << option("--help") << "" << "";
        // "%2D" is the dash's encoded form, which the URL decodes.
        QTest::addRow("encoded dash, %s", desktop) << handler << "%2Dnew-tab" << option("-new-tab") << "" << "";
        // 70 * 1024 gives the text "address of 71680 bytes refused, longer than 65536 bytes".
        QTest::addRow("70 KiB, %s", desktop) << handler << seventyKb << overlong(70 * 1024) << "" << "";
        QTest::addRow("64 KiB and a byte, %s", desktop) << handler << tooLong << overlong(kMaxAddress + 1) << "" << "";
    }
    // A space before the dash is encoded, so the dash no longer comes first.
    QTest::newRow("space and dash, with handler") << true << " -x" << "" << "%20-x" << "";
    // This address has no scheme; the probe registers its recorder for the address's own scheme
    // too, which is why the fall-back is seen.
    QTest::newRow("space and dash, without handler") << false << " -x" << "" << "" << "%20-x";
    // Exactly at the limit, the address must arrive whole, not cut.
    QTest::newRow("64 KiB, with handler") << true << longest << "" << longest << "";
    QTest::newRow("64 KiB, without handler") << false << longest << "" << "" << longest;
    QTest::newRow("web address, with handler") << true << "http://example.com/a b" << ""
                                               << "http://example.com/a%20b" << "";
    QTest::newRow("web address, without handler") << false << "http://example.com/a b" << "" << ""
                                                  << "http://example.com/a%20b";
}

// An address that Open refuses goes neither to the browser nor to the
// desktop services; every other failure of Open still falls back.
void TestBrowser::launchBrowserHandsOverNoOptionNorOverlongAddress()
{
    QFETCH(bool, handler);
    QFETCH(QString, address);
    QFETCH(QString, refusal);
    QFETCH(QString, browser);
    QFETCH(QString, fallback);
    writeDesktop(handler);
    const Run run = probe({QStringLiteral("launch"), address});
    QCOMPARE(run.out, fallback.isEmpty() ? QStringList() : QStringList({QStringLiteral("fallback:") + fallback}));
    const QStringList refusals = run.log.filter(QStringLiteral(" refused"));
    // Compares all refusal lines, so a second one, or one for another reason, fails the row.
    QCOMPARE(refusals, refusal.isEmpty() ? QStringList() : QStringList({refusal}));
    // The file is checked directly when no browser is expected, because recorded would wait out
    // its timeout and fail the test.
    if (browser.isEmpty())
        QVERIFY(!QFile::exists(recordPath()));
    else
        QCOMPARE(recorded(), QStringList({browser}));
}

QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
