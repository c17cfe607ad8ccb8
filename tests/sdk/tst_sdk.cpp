// The device-service SDK: settings store, INI values, user-data folder,
// device record and events.
#include "AwkwardSettings.h"
#include "FileModes.h"
#include "LogCapture.h"
#include "SdkText.h"
#include "TestEnv.h"
#include "UserFileCase.h"
#include "sdk.h"
#include "sdk_control.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <chrono>
#include <cstring>
#include <future>
#include <signal.h>
#include <sys/stat.h>

namespace {

// The pointer borrows the string's own buffer, so it is valid only while s lives and stays
// unchanged. Passing a temporary is fine inside a single SDK call, since the temporary lives to
// the end of the full expression; storing the result of u() on a temporary would leave it
// dangling.
const char16_t* u(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}

// Reads a value: the status, and the text (null text stays null).
long get(const QString& section, const QString& key, QString* value, bool* gotText = nullptr)
{
    // Starting from null lets gotText tell "no text was given" from "an empty text was given",
    // which the status alone does not show.
    char16_t* text = nullptr;
    const long status = DVKT_GetSettings(u(section), u(key), &text);
    if (gotText)
        *gotText = text != nullptr;
    // Without a text the caller's value keeps its old content, and unknownKeyGivesStatusAndNoText
    // checks for that.
    if (text)
        *value = fromSdkText(text);
    // The text belongs to the caller and is an array, hence delete[]; on null this does nothing.
    delete[] text;
    return status;
}

// Zero means the value was saved. A non-zero status does not mean the value is lost: the tests of
// failed writes still read it back in this process.
long set(const QString& section, const QString& key, const QString& value)
{
    return DVKT_SetSettings(u(section), u(key), u(value));
}

QString writer()
{
    // The macro has to expand to a string literal, because it is joined to the program's name at
    // compile time.
    return QStringLiteral(CANOPY_TEST_DIR "/sdk_writer");
}

// A text as UTF-16 code units in hex, four digits each (sdk_writer gethex).
QString hex16(const QString& text)
{
    // "a1" becomes "00610031", and a character outside the BMP gives eight digits, one group for
    // each surrogate. The result is plain ASCII, so it passes through command-line arguments and
    // standard output unchanged whatever the text holds. Without the padding the reader could not
    // tell where one unit ends.
    QString out;
    for (const QChar c : text)
        out += QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0'));
    return out;
}

// The start of the one warning a store that cannot be saved gives.
QString cannotSaveWarning(const QString& folder)
{
    // The text stops before the reason, which differs between cases, so callers compare with
    // startsWith or count. The folder is given without its trailing slash; callers that start from
    // userData() chop it off first.
    return LogCapture::expect("%s: %s: settings cannot be saved in the folder %s: ", "src/sdk/SettingsStore", "set",
                              qPrintable(folder));
}

// A run of sdk_writer: whether it ended within the bound (one that did not,
// such as a read that waits for a FIFO's writer, is killed), its exit code
// (-1 unless it exited), its standard output and its standard error.
struct WriterRun {
    bool ended = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray errors;
};

// Runs the program to its end or kills it after 60 seconds, so a blocked child turns into a result
// the test can check instead of a hanging test run.
WriterRun runBounded(const QStringList& args)
{
    QProcess p;
    p.start(writer(), args);
    WriterRun run;
    // This is also false when the program could not be started, so ended stands for a run that
    // really finished.
    run.ended = p.waitForFinished(60000);
    if (!run.ended) {
        p.kill();
        // The second wait collects the killed child, so that its exit status and whatever it
        // printed can be read below.
        p.waitForFinished(10000);
    }
    // Death by a signal, the kill above included, counts as a crash exit. The code then stays -1
    // and cannot be mistaken for one the program returned.
    if (p.exitStatus() == QProcess::NormalExit)
        run.exitCode = p.exitCode();
    run.out = p.readAllStandardOutput();
    run.errors = p.readAllStandardError();
    return run;
}

// For tests that need just the printed text. The ended flag is dropped here, so a writer that had
// to be killed shows up as exit code -1, if the caller asks for the code.
QString runWriter(const QStringList& args, int* exitCode = nullptr)
{
    const WriterRun run = runBounded(args);
    if (exitCode)
        *exitCode = run.exitCode;
    return QString::fromUtf8(run.out);
}

// What stands at the name: its kind, inode, size and time of change, so a
// test sees whether it was written over or replaced.
QString entryAt(const QString& path)
{
    // lstat describes a symbolic link itself and not its target, so a link replaced by a regular
    // file gives a different text.
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    // A file replaced by a new one has another inode; a file written over in place keeps its inode
    // but gets a new change time, even if its size is the same. The nanoseconds matter because a
    // test writes twice within one second.
    return QStringLiteral("%1 %2 %3 %4.%5")
        .arg(st.st_mode & S_IFMT)
        .arg(st.st_ino)
        .arg(st.st_size)
        .arg(st.st_ctim.tv_sec)
        .arg(st.st_ctim.tv_nsec);
}

// The registered network through the read call: "mcc/mnc", or "none" with
// the status when there is none (both buffers must then be empty).
QString registeredOperator(long* status = nullptr)
{
    // The four spare bytes after each documented size are there to show a write past the end.
    char mcc[DVKT_MCC_SIZE + 4];
    char mnc[DVKT_MNC_SIZE + 4];
    // The fill is a letter, so a buffer the call left alone cannot pass for digits or for an empty
    // text.
    std::memset(mcc, 'z', sizeof mcc);
    std::memset(mnc, 'z', sizeof mnc);
    const long result = DVKT_DevSrv_GetRegisteredOperator(mcc, mnc);
    if (status)
        *status = result;
    // Nothing is written past the documented sizes.
    if (mcc[DVKT_MCC_SIZE] != 'z' || mnc[DVKT_MNC_SIZE] != 'z')
        return QStringLiteral("overrun");
    // A failed read must have emptied both buffers. If either still begins with the fill or with
    // an earlier network's digits, the answer is "stale", which no test expects.
    if (result != 0)
        return mcc[0] == 0 && mnc[0] == 0 ? QStringLiteral("none") : QStringLiteral("stale");
    // The slash keeps the split visible: "262/01" and "26/201" would both read 26201 without it.
    return QString::fromLatin1(mcc) + QLatin1Char('/') + QString::fromLatin1(mnc);
}

// Event recording for the callback tests.
QMutex s_eventsMutex;
// Filled by recordEvent on the thread that delivers events and read by the test's thread, so both
// sides hold s_eventsMutex. init() empties it and s_eventThreads before each run.
QList<int> s_events;
QList<Qt::HANDLE> s_eventThreads;
// 1 while slowEvent is running. This flag and the next are atomic because the callback and the
// test use them from different threads.
QAtomicInt s_inCall;
// Set when slowEvent has finished its sleep. init() does not reset it, so the test that uses it
// does so itself.
QAtomicInt s_callEnded;
// Gets one permit for each entry into slowEvent. The test waits on it to know a call is under way,
// and later finds no permit when no further call was made.
QSemaphore s_entered;

// Takes the mutex for each event, so a test must not hold s_eventsMutex while events are still to
// be delivered, or this call would block.
bool recordEvent(int code, void*)
{
    QMutexLocker lock(&s_eventsMutex);
    s_events << code;
    s_eventThreads << QThread::currentThreadId();
    return true;
}

// A callback that takes long enough for the test to unregister it while it is still running.
bool slowEvent(int, void*)
{
    // Set before the semaphore is released, so that a test which has acquired the permit finds the
    // flag already at 1.
    s_inCall = 1;
    s_entered.release();
    QThread::msleep(300);
    // Comes after the sleep and before the return: a test that sees 1 knows that the long part of
    // the call is over.
    s_callEnded = 1;
    s_inCall = 0;
    return true;
}

}

// Qt Test runs the private slots as tests in the order they are declared. A slot whose name ends
// in _data supplies the rows for the test of the same name, and init() and cleanup() run around
// every row, so rows share no files. The SDK's own state is process-wide, so a test that changes
// it must leave it clean for the next one.
class TestSdk : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The earlier environment was already destroyed by cleanup(), so two of them never exist
        // side by side.
        m_env.reset(new TestEnv);
        QMutexLocker lock(&s_eventsMutex);
        s_events.clear();
        s_eventThreads.clear();
    }

    void cleanup()
    {
        // Tests that set this point it at a QTemporaryDir that is deleted when they return.
        // Clearing it here also covers a test that left early through a failed check.
        DVKT_Control_SetInstallDirectory(nullptr);
        m_env.reset();
    }

    // Apart from the plain and empty rows, the values hold characters that an INI reader could
    // take for syntax, or text that depends on the encoding.
    void valuesSurviveANewProcess_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QStringLiteral("true");
        QTest::newRow("empty") << QString();
        QTest::newRow("comma and semicolon") << QStringLiteral("a,b;c # not a comment");
        // The text holds a real line feed, a carriage return followed by a backslash, and at its
        // end a backslash followed by the letter n. That last pair must not come back as a line
        // break, so backslashes have to be escaped as well as line breaks.
        QTest::newRow("line breaks and backslashes") << QStringLiteral("one\ntwo\r\\three\\n");
        QTest::newRow("non-ASCII") << QStringLiteral("Grüße, 日本, مرحبا");
        QTest::newRow("brackets and equals") << QStringLiteral("[x]=y");
    }

    void valuesSurviveANewProcess()
    {
        QFETCH(QString, value);
        QCOMPARE(set(QStringLiteral("customize"), QStringLiteral("operator"), value), 0L);
        // The same value under a section and a key that contain brackets, an equals sign, a slash,
        // a semicolon and a hash, which mean something in an INI file or a path.
        QCOMPARE(set(QStringLiteral("odd/section=[1]"), QStringLiteral("key;#%"), value), 0L);
        int code = -1;
        QCOMPARE(runWriter({"get", "customize", "operator"}, &code), value);
        QCOMPARE(code, 0);
        QCOMPARE(runWriter({"get", "odd/section=[1]", "key;#%"}, &code), value);
        QCOMPARE(code, 0);
        // And the other way round: written by another process, read here after a reopen.
        runWriter({"set", "language", "active", value + "x"});
        // Makes this process drop the settings it has loaded, so the read below has to go to the
        // file.
        DVKT_Control_Reset();
        QString read;
        QCOMPARE(get(QStringLiteral("language"), QStringLiteral("active"), &read), 0L);
        // The added "x" means that even the empty row must bring back a text, which a key that was
        // not found could not do.
        QCOMPARE(read, value + "x");
    }

    void writingTheStoredValueAgainLeavesTheFileAlone_data()
    {
        QTest::addColumn<QString>("first");
        // What another process writes to the same key in between; empty: nothing.
        QTest::addColumn<QString>("other");
        // What this process writes last, and the value the file must hold at the end.
        QTest::addColumn<QString>("again");
        QTest::addColumn<bool>("written");
        QTest::newRow("the same value") << "E3372" << "" << "E3372" << false;
        QTest::newRow("an empty value") << "" << "" << "" << false;
        QTest::newRow("another value") << "E3372" << "" << "K5160" << true;
        // The value equals the one this process wrote last, but the file now holds K5160. A
        // comparison with the value remembered in memory would skip the write and leave the wrong
        // one, so the comparison has to be with the file.
        QTest::newRow("the same value after another process wrote another") << "E3372" << "K5160" << "E3372" << true;
    }

    // A write of the value the file holds leaves the file as it is; any
    // other write replaces it.
    void writingTheStoredValueAgainLeavesTheFileAlone()
    {
        QFETCH(QString, first);
        QFETCH(QString, other);
        QFETCH(QString, again);
        QFETCH(bool, written);
        QCOMPARE(set("DeviceMgr", "LastUsedDevice", first), 0L);
        if (!other.isEmpty())
            runWriter({"set", "DeviceMgr", "LastUsedDevice", other});
        const QString file = m_env->userData() + QStringLiteral("settings.ini");
        // Taken after the other process has written, so that only the set() below can make a
        // difference.
        const QString before = entryAt(file);
        QVERIFY(before != QLatin1String("missing"));
        QCOMPARE(set("DeviceMgr", "LastUsedDevice", again), 0L);
        // Both sides are bool: unchanged means the same inode, size and change time, so even a
        // rewrite with equal bytes counts as written.
        QCOMPARE(entryAt(file) != before, written);
        int code = -1;
        QCOMPARE(runWriter({"get", "DeviceMgr", "LastUsedDevice"}, &code), again);
        QCOMPARE(code, 0);
    }

    void awkwardNamesAndValuesSurviveAReopen_data() { addAwkwardSettingsRows(); }

    void awkwardNamesAndValuesSurviveAReopen()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // Neighbours in plain sections show a name that moves other keys.
        QCOMPARE(set("aaa", "plain", "1"), 0L);
        QCOMPARE(set(section, key, value), 0L);
        QCOMPARE(set("zzz", "plain", "2"), 0L);
        // Read back from the file by another process, and here after a reopen.
        int code = -1;
        // Names and value travel as hex in both directions, so neither the command line nor the
        // output's encoding can alter them and hide a difference.
        QCOMPARE(runWriter({"gethex", hex16(section), hex16(key)}, &code), hex16(value));
        QCOMPARE(code, 0);
        DVKT_Control_Reset();
        QString read;
        QCOMPARE(get(section, key, &read), 0L);
        QCOMPARE(read, value);
        // If the awkward name had broken the file's structure, the settings written before and
        // after it would be missing or changed.
        QCOMPARE(get("aaa", "plain", &read), 0L);
        QCOMPARE(read, QStringLiteral("1"));
        QCOMPARE(get("zzz", "plain", &read), 0L);
        QCOMPARE(read, QStringLiteral("2"));
    }

    // Writes everything first and reads it back afterwards, so two names that end up in the same
    // place show as a wrong value for the earlier one.
    void allAwkwardNamesInOneStoreStayApart()
    {
        QList<QStringList> written;
        for (const AwkwardSetting& s : awkwardSettings()) {
            // The running number makes the values differ even where two rows have the same text:
            // the first entry ends in 0, its swapped twin in 1, and so on.
            written << QStringList{s.section, s.key, s.value + QString::number(written.size())};
            // Section and key are also stored the other way round. When they are equal the swap
            // would be the same setting, and its second value would overwrite the first.
            if (s.key != s.section)
                written << QStringList{s.key, s.section, s.value + QString::number(written.size())};
        }
        for (const QStringList& w : written)
            QCOMPARE(set(w[0], w[1], w[2]), 0L);
        DVKT_Control_Reset();
        for (const QStringList& w : written) {
            QString read;
            QCOMPARE(get(w[0], w[1], &read), 0L);
            QCOMPARE(read, w[2]);
        }
    }

    void failedWritesWarnOnceNamingTheFolder_data()
    {
        QTest::addColumn<bool>("folderUnderAFile");
        QTest::newRow("folder under a regular file") << true;
        QTest::newRow("settings file is a folder") << false;
    }

    // Permission bits do not stop root, so the store is made unwritable in
    // ways that stop every user.
    void failedWritesWarnOnceNamingTheFolder()
    {
        QFETCH(bool, folderUnderAFile);
        QString folder = m_env->userData() + "store";
        if (folderUnderAFile) {
            // No folder can be created beneath a regular file, not even by root.
            m_env->writeFile("file", "x");
            folder = m_env->userData() + "file/store";
            // The store's folder comes from this variable, and the reset that follows makes the
            // SDK look it up again.
            qputenv("CANOPY_USER_DATA", folder.toLocal8Bit());
            DVKT_Control_Reset();
        } else {
            // Removes "/store", six characters, which leaves the user-data folder without its
            // trailing slash, the form the warning uses.
            folder.chop(QStringLiteral("store").size() + 1);
            // A folder takes the name of the settings file, so no file can be put in its place.
            QVERIFY(QDir().mkpath(folder + "/settings.ini"));
        }
        LogCapture log;
        QVERIFY(set("Startup", "init", "true") != 0);
        // A second failure in the same folder must add no warning, and its telling names let the
        // checks below search the log for leaks of section, key or value.
        QVERIFY(set("secret-section", "secret-key", "secret-value") != 0);
        const QStringList warnings = log.lines(QtWarningMsg);
        // Has to come before first(): a failed QCOMPARE returns from the test, so first() is not
        // called on an empty list.
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(cannotSaveWarning(folder)), qPrintable(warnings.first()));
        QVERIFY(log.matching("secret").isEmpty());
        QVERIFY(log.matching("Startup").isEmpty());
        // The value is kept for this process.
        QString read;
        QCOMPARE(get("Startup", "init", &read), 0L);
        QCOMPARE(read, QStringLiteral("true"));

        // Another folder that fails is named too, once.
        m_env->writeFile("file2", "x");
        const QString other = m_env->userData() + "file2/store";
        qputenv("CANOPY_USER_DATA", other.toLocal8Bit());
        DVKT_Control_Reset();
        QVERIFY(set("Startup", "init", "true") != 0);
        QVERIFY(set("Startup", "init", "false") != 0);
        // One warning for each of the two folders, although four writes have failed by now.
        QCOMPARE(log.lines(QtWarningMsg).size(), 2);
        QVERIFY(log.lines(QtWarningMsg).last().startsWith(cannotSaveWarning(other)));
    }

    void writeBeyondTheFileSizeLimitFailsAndKeepsTheStore()
    {
        QCOMPARE(set("keep", "me", "old"), 0L);
        DVKT_Control_Reset();
        QProcess p;
        // The value of 20000 cannot fit within the limit of 4096, so saving it has to fail
        // partway.
        p.start(writer(), {"limit", "4096", "big", "value", "20000"});
        QVERIFY(p.waitForFinished(60000));
        // The writer must live through the limit and report the failure itself with exit code 1.
        // Death by the signal is the subject of aWriterKilledWhileWritingLeavesOnlyPrivateFiles.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QString folder = m_env->userData();
        // userData() ends with a slash, and the warning names the folder without one.
        folder.chop(1);
        const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(errors.count(cannotSaveWarning(folder)), 1);
        int code = -1;
        // The earlier value must still be there, so the failed save may not have cut short the
        // file that was in place.
        QCOMPARE(runWriter({"get", "keep", "me"}, &code), QStringLiteral("old"));
        QCOMPARE(code, 0);
        runWriter({"get", "big", "value"}, &code);
        // The value that could not be saved must be absent for other processes, not stored in
        // part.
        QCOMPARE(code, 1);
    }

    void aLockHeldByALiveProcessFailsTheWriteAndLosesNothing()
    {
        QCOMPARE(set("before", "lock", "1"), 0L);
        QProcess holder;
        holder.start(writer(), {"hold"});
        QVERIFY(holder.waitForReadyRead(30000));
        // Waiting for this line ensures that the lock is taken before the write below starts.
        QCOMPARE(holder.readLine(), QByteArray("locked\n"));

        LogCapture log;
        // The write runs on another thread so that the test can put a limit on its wait.
        auto write = std::async(std::launch::async, [] { return set("during", "lock", "2"); });
        const bool returned = write.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        // Killing the holder frees a write that is still waiting. Without it the failing check
        // below would hang, because the destructor of a future from std::async waits for its task
        // to end.
        if (!returned) {
            holder.kill();
            holder.waitForFinished(10000);
        }
        QVERIFY2(returned, "the write waits for the lock without limit");
        QVERIFY(write.get() != 0);
        QString folder = m_env->userData();
        folder.chop(1);
        QCOMPARE(log.lines(QtWarningMsg).size(), 1);
        const QString warning = log.lines(QtWarningMsg).first();
        QVERIFY2(warning.startsWith(cannotSaveWarning(folder)), qPrintable(warning));
        // The warning names the process that holds the lock, so a user can find it.
        QVERIFY2(warning.contains(QStringLiteral("settings.ini.lock is held by process %1").arg(holder.processId())),
                 qPrintable(warning));
        // Still held: the next write fails too, and is not reported again.
        QVERIFY(set("during", "again", "3") != 0);
        QCOMPARE(log.lines(QtWarningMsg).size(), 1);
        QString read;
        // The value was not saved, but this process goes on answering with it.
        QCOMPARE(get("during", "lock", &read), 0L);
        QCOMPARE(read, QStringLiteral("2"));

        // The holder dies without releasing its lock: the lock is stale and
        // taken over, and the writes kept in memory are saved with the next.
        ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
        // Collects the dead child. Until its parent has done so, a killed process still occupies
        // its process id and could pass for a live holder of the lock.
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(set("after", "lock", "4"), 0L);
        // The two "during" values failed to save earlier and come to the file with the write of
        // "after", next to the value that was there before the lock.
        const QList<QStringList> expected = {
            {"before", "lock", "1"}, {"during", "lock", "2"}, {"during", "again", "3"}, {"after", "lock", "4"}};
        for (const QStringList& e : expected) {
            int code = -1;
            QCOMPARE(runWriter({"get", e[0], e[1]}, &code), e[2]);
            QCOMPARE(code, 0);
        }
    }

    void aHandEditedStoreKeepsItsMeaningWhenSaved()
    {
        // The byte F1 is Latin-1 and not valid UTF-8 before "ol", and the backslashes in the path
        // are single ones as a person would type them, so neither follows the form the SDK writes.
        m_env->writeFile("settings.ini", "; edited by hand\n"
                                         "[customize]\noperator = common\n"
                                         "[SysConfig]\nlang1=Espa\xF1ol\n"
                                         "[paths]\ndir=C:\\Users\\me\n");
        // Writing an unrelated key makes the SDK save the whole file, including the lines it did
        // not write itself.
        QCOMPARE(set("Startup", "init", "true"), 0L);
        // The space before the equals sign is not part of the key, while the one after it belongs
        // to the value. The \U and \m in the path are no escapes and stay as they are.
        const QList<QStringList> expected = {{"customize", "operator", " common"},
                                             {"SysConfig", "lang1", QString::fromUtf8("Español")},
                                             {"paths", "dir", "C:\\Users\\me"},
                                             {"Startup", "init", "true"}};
        for (const QStringList& e : expected) {
            int code = -1;
            QCOMPARE(runWriter({"gethex", hex16(e[0]), hex16(e[1])}, &code), hex16(e[2]));
            QCOMPARE(code, 0);
        }
        // Plain names stay plain; the Latin-1 text is now UTF-8.
        QFile f(m_env->userData() + "settings.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The single byte F1 has become C3 B1, the UTF-8 form of the same letter.
        QVERIFY(bytes.contains("\n[SysConfig]\nlang1=Espa\xC3\xB1ol\n"));
        QVERIFY(bytes.contains("\n[customize]\noperator= common\n"));
    }

    void defaultsAnswerKeysNeverWritten()
    {
        QTemporaryDir install;
        QDir().mkpath(install.path() + "/config");
        QFile f(install.path() + "/config/settings_defaults.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The comma is part of the text: the value must come back whole and not be split into a
        // list.
        f.write("[prepaid]\nprepaidprof=Prepaid profile, default\n");
        // Closing writes out the buffered text, so the SDK finds the full file.
        f.close();
        DVKT_Control_SetInstallDirectory(u(install.path()));

        QString value;
        QCOMPARE(get("prepaid", "prepaidprof", &value), 0L);
        QCOMPARE(value, QStringLiteral("Prepaid profile, default"));
        QCOMPARE(set("prepaid", "prepaidprof", "Mine"), 0L);
        QCOMPARE(get("prepaid", "prepaidprof", &value), 0L);
        QCOMPARE(value, QStringLiteral("Mine"));
        // Writing the empty text still overrides the default.
        QCOMPARE(set("prepaid", "prepaidprof", ""), 0L);
        QCOMPARE(get("prepaid", "prepaidprof", &value), 0L);
        QCOMPARE(value, QString());
    }

    void unknownKeyGivesStatusAndNoText()
    {
        // Both start values are the opposite of what is expected, so the checks cannot pass unless
        // the call really gave no text.
        QString value = QStringLiteral("untouched");
        bool gotText = true;
        const long status = get("nosuch", "key", &value, &gotText);
        QVERIFY(status != 0);
        QVERIFY(!gotText);
        QCOMPARE(value, QStringLiteral("untouched"));
    }

    void iniSettingsComeFromTheInstallation()
    {
        QTemporaryDir install;
        QDir().mkpath(install.path() + "/config");
        QFile f(install.path() + "/config/canopy.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The lines end in CR LF, and the expected value below has no CR, so the reader must strip
        // it.
        f.write("[customize]\r\nadaptertype=system|area\r\n");
        f.close();
        DVKT_Control_SetInstallDirectory(u(install.path()));

        char16_t* text = nullptr;
        QCOMPARE(DVKT_GetIniSettings(u("customize"), u("adaptertype"), &text), 0L);
        QVERIFY(text);
        QCOMPARE(fromSdkText(text), QStringLiteral("system|area"));
        delete[] text;
        // The old pointer has been freed. Without this reset a call that leaves the pointer alone
        // would seem to have returned a text.
        text = nullptr;
        QVERIFY(DVKT_GetIniSettings(u("customize"), u("missing"), &text) != 0);
        QVERIFY(!text);
        // The INI is not the settings store.
        QString value;
        QVERIFY(get("customize", "adaptertype", &value) != 0);
    }

    // Both processes save to one file, so each save must keep the keys the other has added since.
    // A save built on an outdated copy would drop some of them.
    void twoProcessesWritingAtOnceLoseNothing()
    {
        QProcess a, b;
        a.start(writer(), {"many", "a", "1000"});
        b.start(writer(), {"many", "b", "1000"});
        // Both are already running, so waiting for one after the other does not keep them from
        // overlapping.
        QVERIFY(a.waitForFinished(120000));
        QVERIFY(b.waitForFinished(120000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);

        DVKT_Control_Reset();
        int missing = 0;
        for (int i = 0; i < 1000; ++i) {
            for (const char* prefix : {"a", "b"}) {
                QString value;
                // The keys are a0 to a999 and b0 to b999, and key number i must hold "v" and i.
                // Lost and wrong values are counted together, so a failure shows how many there
                // were.
                if (get("many", prefix + QString::number(i), &value) != 0 || value != QStringLiteral("v%1").arg(i))
                    ++missing;
            }
        }
        QCOMPARE(missing, 0);
    }

    void processKilledWhileWritingLeavesAReadableStore()
    {
        QProcess p;
        p.start(writer(), {"loop"});
        // The first output shows that the writer has started.
        QVERIFY(p.waitForReadyRead(30000));
        // Gives the writer time for many more saves, so that the kill falls at an arbitrary point
        // among them.
        QThread::msleep(200);
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(10000));

        DVKT_Control_Reset();
        // Every key the store holds has the value written with it, and the
        // keys form an unbroken run from the first.
        int last = -1;
        // The bound merely ends the loop; normally the first missing key does.
        for (int i = 0; i < 1000000; ++i) {
            QString value;
            if (get("loop", QStringLiteral("k%1").arg(i), &value) != 0)
                break;
            QCOMPARE(value, QStringLiteral("v%1").arg(i));
            last = i;
        }
        // At least k0 to k20 must be there. An empty store would leave last at -1 and would
        // otherwise pass the loop without a single comparison.
        QVERIFY(last >= 20);
        // The store stays writable (no lock left behind blocks it).
        QCOMPARE(set("after", "kill", "ok"), 0L);
        int code = -1;
        QCOMPARE(runWriter({"get", "after", "kill"}, &code), QStringLiteral("ok"));
    }

    void aLockFileLeftEmptyByAKilledWriterIsTakenOver()
    {
        // A writer killed between creating the lock file and writing its
        // process id into it leaves an empty lock file behind.
        m_env->writeFile("settings.ini.lock", QByteArray());
        LogCapture log;
        // On its own thread, so that the wait for it can be given a limit.
        auto write = std::async(std::launch::async, [] { return set("after", "empty lock", "ok"); });
        QVERIFY2(write.wait_for(std::chrono::seconds(60)) == std::future_status::ready, "the write never returns");
        QCOMPARE(write.get(), 0L);
        // Taking over such a lock is part of normal work and gives the user no warning.
        QVERIFY(log.lines(QtWarningMsg).isEmpty());
        int code = -1;
        QCOMPARE(runWriter({"get", "after", "empty lock"}, &code), QStringLiteral("ok"));
    }

    // Killed by the file-size limit's signal inside its write, a writer
    // leaves its lock and its new file behind: both are private.
    void aWriterKilledWhileWritingLeavesOnlyPrivateFiles()
    {
        FileModes umask022;
        QProcess p;
        p.start(writer(), {"die", "4096", "big", "value", "20000"});
        QVERIFY(p.waitForFinished(60000));
        // The signal ended the process, so none of its own cleanup ran and its files are still
        // there to be examined.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        // Read and write for the owner alone. A file created with mode 666 under a umask of 022
        // would show 644 here.
        QCOMPARE(FileModes::of(m_env->userData() + "settings.ini.lock"), QStringLiteral("600"));
        // The pattern asks for a dot after "settings.ini", so it finds the lock and the new file
        // but not the settings file itself.
        QStringList left = QDir(m_env->userData()).entryList({"settings.ini.*"}, QDir::Files | QDir::Hidden);
        left.removeAll("settings.ini.lock");
        // Exactly one file besides the lock: the new content that was being written.
        QCOMPARE(left.size(), 1);
        QCOMPARE(FileModes::of(m_env->userData() + left.first()), QStringLiteral("600"));
    }

    void settingsFileThatIsNoRegularFileOfTheUsersIsNotRead_data() { UserFileCase::addRows(); }

    // Read and written by processes of their own, which must end. A file
    // that is not read is not written over either; a link to a file of the
    // user's is read and written through; a dangling link is replaced by
    // the file, and its target is never created.
    void settingsFileThatIsNoRegularFileOfTheUsersIsNotRead()
    {
        QFETCH(int, kind);
        UserFileCase odd{UserFileCase::Kind(kind)};
        // Asked before anything is created, because making a file that belongs to another user
        // needs root.
        if (!odd.possible())
            QSKIP("only root can give a file to another user");
        const QString path = m_env->userData() + "settings.ini";
        // The size limit is the same as the "16 MiB" expected in the reason below; the two have to
        // change together.
        QVERIFY(odd.make(path, "[odd]\nkey=value\n", 16 * 1024 * 1024));
        // Recorded before any process touches the file, for the comparison after the refused
        // write.
        const QString entry = entryAt(path);
        const QByteArray target = odd.targetContent();

        const WriterRun read = runBounded({"get", "odd", "key"});
        QVERIFY2(read.ended, "reading the settings never ends");
        // The value is printed without a line break, and a file that is not read gives no output
        // at all.
        QCOMPARE(read.out, odd.read() ? QByteArray("value") : QByteArray());
        const QString line = LogCapture::expect("%s: %s: the settings file %s is not read: %s; its values are not "
                                                "used, and it is not overwritten",
                                                "src/sdk/SettingsFile", "readFile", qPrintable(path),
                                                qPrintable(odd.reason("16 MiB")));
        QCOMPARE(QString::fromLocal8Bit(read.errors).count(line), odd.refused() ? 1 : 0);
        // The first count checks the full wording; this one makes sure there is no second message
        // with another path or reason.
        QCOMPARE(read.errors.count("is not read"), odd.refused() ? 1 : 0);

        const WriterRun write = runBounded({"set", "odd", "written", "yes"});
        QVERIFY2(write.ended, "writing the settings never ends");
        // There are three outcomes: a refused file fails the write, a link to a readable file is
        // written through, and a dangling link, neither read nor refused, is replaced. The last
        // two both succeed.
        QCOMPARE(write.exitCode, odd.refused() ? 1 : 0);
        if (odd.refused()) {
            // The same inode, size and change time show that the refused file was neither
            // rewritten nor replaced.
            QCOMPARE(entryAt(path), entry);
            QCOMPARE(odd.targetContent(), target);
            return;
        }
        const QString replaced = LogCapture::expect("%s: %s: the settings file %s is a symbolic link to %s, which "
                                                    "does not exist: the link is replaced by the file",
                                                    "src/sdk/SettingsFile", "save", qPrintable(path),
                                                    qPrintable(odd.target()));
        // Past the return above, a case that is not read is the dangling link, the one that must
        // announce the replacement.
        QCOMPARE(QString::fromLocal8Bit(write.errors).count(replaced), odd.read() ? 0 : 1);
        QCOMPARE(runBounded({"get", "odd", "written"}).out, QByteArray("yes"));
        // A link that was written through is still a link, while the dangling one has become a
        // regular file.
        QCOMPARE(QFileInfo(path).isSymLink(), odd.read());
        if (odd.read())
            QVERIFY(odd.targetContent().contains("\nwritten=yes\n"));
        else
            QCOMPARE(odd.targetContent(), QByteArray("missing"));
    }

    void userDataDirectoryEndsWithSeparator()
    {
        char16_t* text = nullptr;
        QCOMPARE(DVKT_GetUserDataDirectory(&text), 0L);
        QVERIFY(text);
        // The other tests append file names straight to userData(), so this comparison covers the
        // trailing separator as well.
        QCOMPARE(fromSdkText(text), m_env->userData());
        delete[] text;
    }

    void deviceRecordLayout()
    {
        QByteArray longName(200, 'x');
        const char* names[] = {"E3372", "K5160", longName.constData()};
        DVKT_Control_SetDevices(names, 3);
        // 8708 is 4 bytes of count and 64 entries of 136 bytes. The checks work on raw bytes and
        // fixed offsets, so a change to the struct in the header cannot go unnoticed.
        unsigned char record[8708];
        std::memset(record, 0, sizeof record);
        QCOMPARE(DVKT_DevSrv_GetAvailableDeviceList(reinterpret_cast<DVKT_DEVICE_LIST*>(record)), 0L);
        uint32_t count;
        std::memcpy(&count, record, 4);
        QCOMPARE(count, 3u);
        // The entries start at byte 4 and the name lies 8 bytes into its entry, which gives 12.
        // The next names follow at 148 and 284.
        QCOMPARE(reinterpret_cast<const char*>(record + 12), "E3372");
        QCOMPARE(reinterpret_cast<const char*>(record + 12 + 136), "K5160");
        // Over-long names are cut and stay terminated inside their 128 bytes.
        const char* third = reinterpret_cast<const char*>(record + 12 + 2 * 136);
        // 200 characters went in and 127 remain, which leaves the last of the 128 bytes for the
        // terminator.
        QCOMPARE(int(qstrnlen(third, 128)), 127);
    }

    void deviceRecordNeverHoldsMoreThanFits()
    {
        // Owns the bytes that names points to, so it is filled completely before the first pointer
        // is taken and must outlive the SetDevices call.
        QList<QByteArray> storage;
        std::vector<const char*> names;
        for (int i = 0; i < 70; ++i)
            storage << "Model" + QByteArray::number(i);
        for (const QByteArray& s : storage)
            names.push_back(s.constData());
        DVKT_Control_SetDevices(names.data(), int(names.size()));
        // Guard bytes after the record catch a write past its end.
        unsigned char buffer[8708 + 64];
        std::memset(buffer, 0xAB, sizeof buffer);
        // The record itself starts as zeros, and the 64 bytes after it keep the guard value.
        std::memset(buffer, 0, 8708);
        QCOMPARE(DVKT_DevSrv_GetAvailableDeviceList(reinterpret_cast<DVKT_DEVICE_LIST*>(buffer)), 0L);
        uint32_t count;
        std::memcpy(&count, buffer, 4);
        // 70 names were given and the record has room for 64, so Model0 to Model63 stay and the
        // rest are dropped.
        QCOMPARE(count, 64u);
        // The last name starts at 12 + 63 * 136 = 8580, and its 128 bytes end exactly at 8708,
        // where the guard bytes begin.
        QCOMPARE(reinterpret_cast<const char*>(buffer + 12 + 63 * 136), "Model63");
        for (int i = 8708; i < int(sizeof buffer); ++i)
            QCOMPARE(buffer[i], static_cast<unsigned char>(0xAB));
    }

    void customizeNameIsAlwaysTerminated()
    {
        const QByteArray longName(300, 'o');
        DVKT_Control_SetCustomizeName(longName.constData());
        // 128 characters and a terminator make 129; the 8 bytes after them show an overrun.
        char buffer[129 + 8];
        std::memset(buffer, 'z', sizeof buffer);
        QCOMPARE(DVKT_DevSrv_GetCustomizeName(buffer), 0L);
        QCOMPARE(int(qstrnlen(buffer, 129)), 128);
        QCOMPARE(buffer[129], 'z');
        DVKT_Control_SetCustomizeName("demo");
        // The short name goes into a buffer still full of the long one, so the comparison holds
        // only if a terminator is written right after "demo".
        QCOMPARE(DVKT_DevSrv_GetCustomizeName(buffer), 0L);
        QCOMPARE(buffer, "demo");
    }

    // A device's text is cleaned where the SDK takes it in, from the control
    // calls and from the devices file alike: white-space controls become
    // spaces, other controls and direction overrides U+FFFD, and a name too
    // long for its record is cut between characters.
    void deviceTextsAreCleanedWhereTheyComeIn_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("kept");
        // U+FFFD in UTF-8. It takes three bytes, so a cleaned name can be longer than the one that
        // came in.
        const QByteArray replacement = "\xef\xbf\xbd";
        // 100 characters of two bytes each, 200 bytes in all. A device name has room for 127, and
        // since 127 would split a character the cut falls at 126, after 63 characters.
        const QByteArray umlauts = QString(100, QChar(0xE4)).toUtf8();
        for (const bool fromFile : {false, true}) {
            const char* through = fromFile ? "file: " : "control: ";
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(through + QByteArray(name))); };
            row("plain") << fromFile << QByteArray("E3372") << QByteArray("E3372");
            row("markup kept as characters") << fromFile << QByteArray("<b>E3372</b>") << QByteArray("<b>E3372</b>");
            row("tab") << fromFile << QByteArray("E33\t72") << QByteArray("E33 72");
            row("escape sequence") << fromFile << QByteArray("E\x1b[2J") << "E" + replacement + "[2J";
            row("DEL") << fromFile << QByteArray("E\x7f") << "E" + replacement;
            // The literal is in two parts because a hex escape takes in every hex digit that
            // follows, and the "e" of "evil" is one. The isolate row is split before its "E" for
            // the same reason.
            row("right-to-left override") << fromFile << QByteArray("E3372\xe2\x80\xae" "evil")
                                          << "E3372" + replacement + "evil";
            row("isolate") << fromFile << QByteArray("\xe2\x81\xa6" "E3372") << replacement + "E3372";
            row("cut between characters") << fromFile << umlauts << umlauts.left(126);
        }
        // Given through the control call alone: in the file a line feed would end the line, and
        // "device=X" would count as a line of its own.
        QTest::newRow("control: line feed") << false << QByteArray("E3372\ndevice=X") << QByteArray("E3372 device=X");
    }

    void deviceTextsAreCleanedWhereTheyComeIn()
    {
        QFETCH(bool, fromFile);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, kept);
        if (fromFile) {
            // The same text serves as device name and as customize name, so one run checks both
            // fields.
            m_env->writeFile("devices.conf", "device=" + name + "\ncustomize=" + name + "\n");
            DVKT_Control_StartDetection();
            DVKT_Control_FlushEvents();
        } else {
            const char* names[] = {name.constData()};
            DVKT_Control_SetDevices(names, 1);
            DVKT_Control_SetCustomizeName(name.constData());
        }
        DVKT_DEVICE_LIST list;
        std::memset(&list, 0, sizeof list);
        QCOMPARE(DVKT_DevSrv_GetAvailableDeviceList(&list), 0L);
        QCOMPARE(list.count, 1u);
        QCOMPARE(QByteArray(list.devices[0].name), kept);
        char customize[DVKT_CUSTOMIZE_NAME_SIZE];
        QCOMPARE(DVKT_DevSrv_GetCustomizeName(customize), 0L);
        // The size 126 picks out the row that was cut. The customize name has room for 128 bytes,
        // one more than a device name, so it keeps 64 whole characters; in the other rows both
        // fields hold the same text.
        QCOMPARE(QByteArray(customize), kept.size() == 126 ? name.left(128) : kept);
    }

    void eventsArriveOnAThreadOfTheSdk()
    {
        QCOMPARE(DVKT_DevSrv_RegisterDevInitEventCallback(&recordEvent), 0L);
        QCOMPARE(DVKT_DevSrv_RegisterDevMgrCallback(&recordEvent), 0L);
        DVKT_Control_RaiseEvent(DVKT_SOURCE_DEV_INIT, DVKT_EVENT_DEV_DETECTED);
        DVKT_Control_RaiseEvent(DVKT_SOURCE_DEV_MGR, DVKT_EVENT_DEV_REJECT);
        // Lets both events be delivered before the callbacks are removed, or they might be dropped
        // unseen.
        DVKT_Control_FlushEvents();
        DVKT_DevSrv_UnRegisterDevInitEventCallback(&recordEvent);
        DVKT_DevSrv_UnRegisterDevMgrCallback(&recordEvent);
        // Raised after the callbacks are gone, so it must be missing from the list below.
        DVKT_Control_RaiseEvent(DVKT_SOURCE_DEV_INIT, DVKT_EVENT_DEV_DEVICE_INVALID);
        DVKT_Control_FlushEvents();

        QMutexLocker lock(&s_eventsMutex);
        // One function serves both sources, so the list also shows that events arrive in the order
        // they were raised.
        QCOMPARE(s_events, QList<int>({DVKT_EVENT_DEV_DETECTED, DVKT_EVENT_DEV_REJECT}));
        for (Qt::HANDLE t : s_eventThreads)
            QVERIFY(t != QThread::currentThreadId());
    }

    void registeringTwiceIsRefused()
    {
        QCOMPARE(DVKT_DevSrv_RegisterDevInitEventCallback(&recordEvent), 0L);
        QVERIFY(DVKT_DevSrv_RegisterDevInitEventCallback(&recordEvent) != 0);
        // Registrations are process-wide; one left behind would also receive the events of later
        // tests.
        DVKT_DevSrv_UnRegisterDevInitEventCallback(&recordEvent);
    }

    void unregisterWaitsForTheRunningCall()
    {
        s_callEnded = 0;
        QCOMPARE(DVKT_DevSrv_RegisterDevMgrCallback(&slowEvent), 0L);
        DVKT_Control_RaiseEvent(DVKT_SOURCE_DEV_MGR, DVKT_EVENT_DEV_DETECTED);
        // Waits until the callback has really begun. Unregistering before that would prove nothing
        // about a running call.
        QVERIFY(s_entered.tryAcquire(1, 10000));
        QVERIFY(s_inCall.loadAcquire() == 1);
        DVKT_DevSrv_UnRegisterDevMgrCallback(&slowEvent);
        // Returned only after the call ended: the function could be unloaded now.
        QCOMPARE(s_callEnded.loadAcquire(), 1);
        DVKT_Control_RaiseEvent(DVKT_SOURCE_DEV_MGR, DVKT_EVENT_DEV_DETECTED);
        DVKT_Control_FlushEvents();
        // No waiting is needed, since the flush has already let the event pass. A permit here
        // would mean the removed callback was called again.
        QVERIFY(!s_entered.tryAcquire(1, 0));
    }

    void detectionReadsTheDevicesFile()
    {
        m_env->writeFile("devices.conf", "# demo\ndevice=E3372\ncustomize=demo-op\n");
        QCOMPARE(DVKT_DevSrv_RegisterDevInitEventCallback(&recordEvent), 0L);
        DVKT_Control_StartDetection();
        DVKT_Control_FlushEvents();
        DVKT_DevSrv_UnRegisterDevInitEventCallback(&recordEvent);
        {
            // A scope of its own releases the mutex before the SDK is called again below.
            QMutexLocker lock(&s_eventsMutex);
            QCOMPARE(s_events, QList<int>({DVKT_EVENT_DEV_DETECTED}));
        }
        DVKT_DEVICE_LIST list;
        std::memset(&list, 0, sizeof list);
        QCOMPARE(DVKT_DevSrv_GetAvailableDeviceList(&list), 0L);
        QCOMPARE(list.count, 1u);
        QCOMPARE(list.devices[0].name, "E3372");
        char name[129];
        DVKT_DevSrv_GetCustomizeName(name);
        QCOMPARE(name, "demo-op");
    }

    void detectionReadsTheOperatorLine_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("warned");
        // The first three digits are the MCC and the rest the MNC, so 26201 gives 262/01 and
        // 310410 gives 310/410. Five or six digits are accepted; the rows with four and seven are
        // refused.
        QTest::newRow("two-digit MNC keeps its zero") << QByteArray("device=E3372\noperator=26201\n") << "262/01" << false;
        QTest::newRow("three-digit MNC") << QByteArray("operator=310410\n") << "310/410" << false;
        QTest::newRow("spaces around") << QByteArray("operator=  23415  \n") << "234/15" << false;
        QTest::newRow("the last line wins") << QByteArray("operator=26201\noperator=20801\n") << "208/01" << false;
        QTest::newRow("no operator line") << QByteArray("device=E3372\n") << "none" << false;
        // An empty value means no network and is not treated as a mistake, so it gives no warning.
        QTest::newRow("empty value") << QByteArray("operator=\n") << "none" << false;
        QTest::newRow("too short") << QByteArray("operator=2621\n") << "none" << true;
        QTest::newRow("too long") << QByteArray("operator=2620101\n") << "none" << true;
        // The fourth character is the letter O, not a zero.
        QTest::newRow("not digits") << QByteArray("operator=262O1\n") << "none" << true;
        QTest::newRow("a bad last line clears a good one") << QByteArray("operator=26201\noperator=x\n") << "none"
                                                           << true;
        QTest::newRow("commented out") << QByteArray("#operator=26201\n") << "none" << false;
    }

    void detectionReadsTheOperatorLine()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QFETCH(bool, warned);
        m_env->writeFile("devices.conf", file);
        LogCapture log;
        DVKT_Control_StartDetection();
        DVKT_Control_FlushEvents();
        long status = -1;
        QCOMPARE(registeredOperator(&status), expected);
        // No network must also show in the status, so an empty answer cannot be mistaken for a
        // successful read.
        QCOMPARE(status, expected == QLatin1String("none") ? DVKT_ERR_NOT_FOUND : 0L);
        const QStringList warnings = log.matching(QStringLiteral("operator line"));
        QCOMPARE(warnings.size(), warned ? 1 : 0);
        if (warned)
            QVERIFY2(warnings.first().startsWith(LogCapture::expect("%s: %s: %s: the operator line", "src/sdk/DeviceService",
                                                                    "loadDevicesFile",
                                                                    qPrintable(m_env->userData() + "devices.conf"))),
                     qPrintable(warnings.first()));
    }

    // The file stands for the modem and its SIM: a file without an operator
    // line means no network, whatever was set before; no file changes nothing.
    void theDevicesFileReplacesTheNetwork()
    {
        // Stands in for an earlier network. The first detection finds no devices file in the new
        // environment and must leave it alone.
        QCOMPARE(DVKT_Control_SetOperator("26207"), 0L);
        DVKT_Control_StartDetection();
        DVKT_Control_FlushEvents();
        QCOMPARE(registeredOperator(), QStringLiteral("262/07"));
        m_env->writeFile("devices.conf", "device=E3372\n");
        DVKT_Control_StartDetection();
        DVKT_Control_FlushEvents();
        QCOMPARE(registeredOperator(), QStringLiteral("none"));
    }

    void controlCallSetsTheNetwork_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("isNull");
        // The status the call must give. Where it is an error, the expected network is the one set
        // beforehand, which shows that a refused text changes nothing.
        QTest::addColumn<long>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two-digit MNC") << QByteArray("26201") << false << 0L << "262/01";
        QTest::newRow("three-digit MNC") << QByteArray("310410") << false << 0L << "310/410";
        QTest::newRow("empty clears") << QByteArray("") << false << 0L << "none";
        // The separate flag is needed because constData() of a null QByteArray points to an empty
        // text and is not a null pointer.
        QTest::newRow("null clears") << QByteArray() << true << 0L << "none";
        QTest::newRow("refused: letters") << QByteArray("abcde") << false << DVKT_ERR_INVALID_ARG << "234/15";
        QTest::newRow("refused: four digits") << QByteArray("2341") << false << DVKT_ERR_INVALID_ARG << "234/15";
        // Five characters long, and a general number parser would accept it, so the check must
        // look at each character for a digit.
        QTest::newRow("refused: sign") << QByteArray("-2341") << false << DVKT_ERR_INVALID_ARG << "234/15";
    }

    void controlCallSetsTheNetwork()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, isNull);
        QFETCH(long, status);
        QFETCH(QString, expected);
        // Sets a network first, so that the clearing rows have something to clear and the refused
        // rows something to keep.
        QCOMPARE(DVKT_Control_SetOperator("23415"), 0L);
        QCOMPARE(DVKT_Control_SetOperator(isNull ? nullptr : text.constData()), status);
        QCOMPARE(registeredOperator(), expected);
    }

    void resetForgetsTheNetwork()
    {
        QCOMPARE(DVKT_Control_SetOperator("26201"), 0L);
        DVKT_Control_Reset();
        QCOMPARE(registeredOperator(), QStringLiteral("none"));
    }

    void operatorReadRefusesNullBuffers()
    {
        // With a network registered, an error can come only from the null buffer and not from
        // there being nothing to report.
        QCOMPARE(DVKT_Control_SetOperator("26201"), 0L);
        char buffer[DVKT_MCC_SIZE];
        QCOMPARE(DVKT_DevSrv_GetRegisteredOperator(nullptr, buffer), DVKT_ERR_INVALID_ARG);
        QCOMPARE(DVKT_DevSrv_GetRegisteredOperator(buffer, nullptr), DVKT_ERR_INVALID_ARG);
    }

    void detectionWithoutDevicesReportsInvalid()
    {
        QCOMPARE(DVKT_DevSrv_RegisterDevInitEventCallback(&recordEvent), 0L);
        DVKT_Control_StartDetection();
        DVKT_Control_FlushEvents();
        DVKT_DevSrv_UnRegisterDevInitEventCallback(&recordEvent);
        QMutexLocker lock(&s_eventsMutex);
        // A search that finds nothing still raises one event, so a listener is not left waiting
        // for an answer.
        QCOMPARE(s_events, QList<int>({DVKT_EVENT_DEV_DEVICE_INVALID}));
    }

    void devicesFileThatIsNoRegularFileOfTheUsersIsNotRead_data() { UserFileCase::addRows(); }

    // Looked for by a process of its own, which must end: only a regular
    // file of the user's, or a link to one, gives devices.
    void devicesFileThatIsNoRegularFileOfTheUsersIsNotRead()
    {
        QFETCH(int, kind);
        UserFileCase odd{UserFileCase::Kind(kind)};
        if (!odd.possible())
            QSKIP("only root can give a file to another user");
        const QString path = m_env->userData() + "devices.conf";
        // The size limit matches the "64 KiB" expected in the reason below.
        QVERIFY(odd.make(path, "device=E3372\n", 64 * 1024));
        const QByteArray target = odd.targetContent();
        const WriterRun run = runBounded({"devices"});
        QVERIFY2(run.ended, "looking for devices never ends");
        // Refusing the file is no failure here, unlike a refused settings file on writing: the
        // search succeeds and finds no devices.
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, odd.read() ? QByteArray("E3372\n") : QByteArray());
        const QString line = LogCapture::expect("%s: %s: the devices file %s is not read: %s; it counts as no "
                                                "devices file",
                                                "src/sdk/DeviceService", "loadDevicesFile", qPrintable(path),
                                                qPrintable(odd.reason("64 KiB")));
        QCOMPARE(QString::fromLocal8Bit(run.errors).count(line), odd.refused() ? 1 : 0);
        QCOMPARE(run.errors.count("is not read"), odd.refused() ? 1 : 0);
        // Looking for devices must leave a link's target as it was.
        QCOMPARE(odd.targetContent(), target);
    }

private:
    // Created by init() and destroyed by cleanup(), so it is null between tests and must not be
    // used outside one.
    std::unique_ptr<TestEnv> m_env;
};

// Starts a QCoreApplication without any GUI, so the tests run without a display. The moc file is
// included afterwards because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestSdk)
#include "tst_sdk.moc"
