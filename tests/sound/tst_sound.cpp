#include "FifoWatchdog.h"
#include "KwSound.h"
#include "LogCapture.h"
#include "SoundServer.h"
#include "WavBytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

const char kSource[] = "src/core/common/KwSoundWin";
// Generous: a hang fails the test instead of blocking it.
constexpr int kWaitMs = 15000;

QString okLine()
{
    return LogCapture::expect("%s: %s: Play Return = %d ", kSource, "sendString", 0);
}

bool isErrorLine(const QString& line)
{
    static const QRegularExpression error(
        QString("^%1: sendString: err\\(\\d+\\) mciSendCommand failed $").arg(kSource));
    return error.match(line).hasMatch();
}

// Returns once a sound of the file started before would have ended: plays
// it on an object of its own three times, one play after the other, each to
// its end. (Once is not enough: sounds started together end in either order;
// three plays still outlast it on a busy machine.)
void outlast(const QString& path)
{
    KwSound sound(path);
    QSignalSpy spy(&sound, &KwSound::finished);
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(sound.Play());
        QVERIFY(spy.wait(kWaitMs));
    }
}

// The current folder while it lives.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& path)
        : m_previous(QDir::currentPath())
    {
        if (!QDir::setCurrent(path))
            qFatal("cannot change to %s", qPrintable(path));
    }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }

private:
    const QString m_previous;
};

} // namespace

class TestSound : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QString tone(const QString& name, int ms) { return file(name, WavBytes::tone(ms)); }
    QString fifo(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            qFatal("cannot make the FIFO %s", qPrintable(path));
        return path;
    }
    QString link(const QString& name, const QString& target)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        if (!QFile::link(target, path))
            qFatal("cannot link %s", qPrintable(path));
        return path;
    }

private slots:
    void playsToEndOnce();
    void stopBeforePlay();
    void stopWhilePlaying();
    void destroyWhilePlaying();
    void twoObjects();
    void setSoundFileWhileOpen();
    void deletedRightAfterPlay();
    void refused_data();
    void refused();
    void undecodable_data();
    void undecodable();
    void relativePath_data();
    void relativePath();
    void arrivalSoundPlays();
    void everyLayoutPlays_data();
    void everyLayoutPlays();
    void noSoundOutput();
    void reachesTheSoundServer();
    void timing();
};

void TestSound::playsToEndOnce()
{
    KwSound sound(tone("short.wav", 200));
    QSignalSpy spy(&sound, &KwSound::finished);
    LogCapture log;
    QVERIFY(!sound.IsPlaying());
    QVERIFY(sound.Play());
    QCOMPARE(log.lines(), QStringList({
        LogCapture::expect("%s: %s: hwnd = 0x%x", kSource, "sendString", 0u), okLine(), okLine()}));
    QVERIFY(sound.IsPlaying());
    QVERIFY(spy.wait(kWaitMs));
    QVERIFY(!sound.IsPlaying());
    QTest::qWait(500);
    QCOMPARE(spy.count(), 1);
    // Closed after the end: nothing left to stop or close.
    QVERIFY(!sound.Stop());
    QVERIFY(!sound.Close());
    // A later Play opens the file again and runs to the end again.
    QVERIFY(sound.Play());
    QVERIFY(spy.wait(kWaitMs));
    QCOMPARE(spy.count(), 2);
}

void TestSound::stopBeforePlay()
{
    KwSound sound(tone("short.wav", 200));
    LogCapture log;
    QVERIFY(!sound.Stop());
    QVERIFY(!sound.Close());
    QVERIFY(!sound.IsPlaying());
    QVERIFY(log.lines().isEmpty());
}

void TestSound::stopWhilePlaying()
{
    KwSound sound(tone("long.wav", 1500));
    QSignalSpy spy(&sound, &KwSound::finished);
    QVERIFY(sound.Play());
    // No event processing in between: the end cannot have been reported yet.
    QVERIFY(sound.IsPlaying());
    QVERIFY(sound.Stop());
    QVERIFY(!sound.IsPlaying());
    QVERIFY(!sound.Close());
    outlast(m_dir.filePath("long.wav"));
    QCOMPARE(spy.count(), 0);
}

void TestSound::destroyWhilePlaying()
{
    auto* sound = new KwSound(tone("long.wav", 1500));
    int finished = 0;
    connect(sound, &KwSound::finished, this, [&finished] { ++finished; });
    QVERIFY(sound->Play());
    delete sound;
    outlast(m_dir.filePath("long.wav"));
    QCOMPARE(finished, 0);
}

void TestSound::twoObjects()
{
    KwSound first(tone("first.wav", 200));
    KwSound second(tone("second.wav", 600));
    QSignalSpy firstSpy(&first, &KwSound::finished);
    QSignalSpy secondSpy(&second, &KwSound::finished);
    QVERIFY(first.Play());
    QVERIFY(second.Play());
    // The first may end while the second is opening.
    if (firstSpy.isEmpty())
        QVERIFY(firstSpy.wait(kWaitMs));
    QVERIFY(!first.IsPlaying());
    if (secondSpy.isEmpty())
        QVERIFY(secondSpy.wait(kWaitMs));
    QTest::qWait(300);
    QCOMPARE(firstSpy.count(), 1);
    QCOMPARE(secondSpy.count(), 1);
}

void TestSound::setSoundFileWhileOpen()
{
    KwSound sound(tone("short.wav", 200));
    QSignalSpy spy(&sound, &KwSound::finished);
    QVERIFY(sound.Play());
    sound.SetSoundFile(file("notaudio.wav", "this is not a sound\n"));
    // The open device keeps the old file and runs to its end.
    QVERIFY(spy.wait(kWaitMs));
    QCOMPARE(spy.count(), 1);
    // Now closed, so the next Play opens the new file, which fails to load:
    // the error line, and closed again without finished().
    LogCapture log;
    QVERIFY(sound.Play());
    QTRY_VERIFY_WITH_TIMEOUT(!sound.IsPlaying(), kWaitMs);
    QCOMPARE(log.matching("mciSendCommand failed").size(), 1);
    QCOMPARE(spy.count(), 1);
}

// An event queued before Play is delivered after it, not inside it: the
// object it deletes has left Play, and its player goes with it.
void TestSound::deletedRightAfterPlay()
{
    QPointer<KwSound> sound = new KwSound(tone("short.wav", 200));
    QMetaObject::invokeMethod(this, [sound] { delete sound.data(); }, Qt::QueuedConnection);
    const bool accepted = sound->Play();
    QVERIFY2(sound, "Play ran the event loop, and the object was deleted inside it");
    QVERIFY(accepted);
    QVERIFY(sound->IsPlaying());
    QSignalSpy destroyed(sound.data(), &QObject::destroyed);
    QVERIFY(destroyed.wait(kWaitMs));
    // The deleted object's sound, had it gone on, would have ended by now.
    outlast(m_dir.filePath("short.wav"));
}

// What is no regular file is not opened at all: Play fails at once, with
// the error line, and a later Play of a sound file plays.
void TestSound::refused_data()
{
    QTest::addColumn<QString>("path");
    QDir(m_dir.path()).mkdir("folder.wav");
    QTest::newRow("missing") << m_dir.filePath("missing.wav");
    QTest::newRow("folder") << m_dir.filePath("folder.wav");
    QTest::newRow("FIFO") << fifo("fifo.wav");
    QTest::newRow("device") << QStringLiteral("/dev/zero");
    QTest::newRow("link to a FIFO") << link("fifolink.wav", fifo("linkedfifo.wav"));
    QTest::newRow("link to a device") << link("devicelink.wav", QStringLiteral("/dev/zero"));
}

void TestSound::refused()
{
    QFETCH(QString, path);
    KwSound sound(path);
    QSignalSpy spy(&sound, &KwSound::finished);
    LogCapture log;
    {
        FifoWatchdog watchdog(path, kWaitMs);
        QObject context;
        bool delivered = false;
        QMetaObject::invokeMethod(&context, [&delivered] { delivered = true; }, Qt::QueuedConnection);
        QVERIFY(!sound.Play());
        QVERIFY2(!watchdog.fired(), "Play waited for the FIFO's writer");
        QVERIFY2(!delivered, "Play ran the event loop");
    }
    const QStringList lines = log.matching(kSource);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), LogCapture::expect("%s: %s: hwnd = 0x%x", kSource, "sendString", 0u));
    // The code the player gives for a path it cannot load.
    QCOMPARE(lines.at(1), LogCapture::expect("%s: %s: err(%d) mciSendCommand failed ", kSource, "sendString", 2));
    QVERIFY(!sound.IsPlaying());
    QVERIFY(!sound.Close());
    // Still closed: a later attempt opens again.
    log.clear();
    QVERIFY(!sound.Play());
    QCOMPARE(log.matching("mciSendCommand failed").size(), 1);
    sound.SetSoundFile(tone("good.wav", 200));
    QVERIFY(sound.Play());
    QVERIFY(spy.wait(kWaitMs));
    QCOMPARE(spy.count(), 1);
}

// A readable file is taken; that it holds no sound shows as the player
// loads it: the error line, and the object is closed without finished().
void TestSound::undecodable_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("text") << file("text.wav", "RIFF but not really a sound file\n");
    QTest::newRow("empty") << file("empty.wav", QByteArray());
    QTest::newRow("truncated header") << file("cut.wav", WavBytes::tone(200).left(20));
}

void TestSound::undecodable()
{
    QFETCH(QString, path);
    KwSound sound(path);
    QSignalSpy spy(&sound, &KwSound::finished);
    LogCapture log;
    QVERIFY(sound.Play());
    QTRY_VERIFY_WITH_TIMEOUT(!sound.IsPlaying(), kWaitMs);
    const QStringList lines = log.matching(kSource);
    QCOMPARE(lines.mid(0, 3), QStringList({
        LogCapture::expect("%s: %s: hwnd = 0x%x", kSource, "sendString", 0u), okLine(), okLine()}));
    QCOMPARE(lines.size(), 4);
    QVERIFY2(isErrorLine(lines.at(3)), qPrintable(lines.at(3)));
    QVERIFY(!sound.Close());
    QVERIFY(spy.isEmpty());
    // Closed again: a later attempt opens again.
    log.clear();
    QVERIFY(sound.Play());
    QTRY_VERIFY_WITH_TIMEOUT(!sound.IsPlaying(), kWaitMs);
    QCOMPARE(log.matching("mciSendCommand failed").size(), 1);
    sound.SetSoundFile(tone("good.wav", 200));
    QVERIFY(sound.Play());
    QVERIFY(spy.wait(kWaitMs));
    QCOMPARE(spy.count(), 1);
}

// A relative path is taken from the current folder.
void TestSound::relativePath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QDir(m_dir.path()).mkdir("here");
    tone("here/relative.wav", 200);
    QTest::newRow("name") << m_dir.filePath("here") << QStringLiteral("relative.wav");
    QTest::newRow("dot") << m_dir.filePath("here") << QStringLiteral("./relative.wav");
    QTest::newRow("folder and name") << m_dir.path() << QStringLiteral("here/relative.wav");
    QTest::newRow("parent") << m_dir.filePath("here") << QStringLiteral("../here/relative.wav");
}

void TestSound::relativePath()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    CurrentFolder current(folder);
    KwSound sound(path);
    QSignalSpy spy(&sound, &KwSound::finished);
    QVERIFY(sound.Play());
    QVERIFY(spy.wait(kWaitMs));
    QCOMPARE(spy.count(), 1);
}

// The main frame's chime, written at build time, is a sound that runs to its end.
void TestSound::arrivalSoundPlays()
{
    KwSound sound(QStringLiteral(CANOPY_APP_DIR "/plugins/CanopyPlugin/sounds/arrived.wav"));
    QSignalSpy spy(&sound, &KwSound::finished);
    QVERIFY(sound.Play());
    QVERIFY(spy.wait(kWaitMs));
    QCOMPARE(spy.count(), 1);
}

// Each sample layout a WAV file may have here runs to its end, as does a
// file whose data chunk claims more than the file holds.
void TestSound::everyLayoutPlays_data()
{
    using namespace WavBytes;
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray samples(4000, '\x40');
    QTest::newRow("8-bit stereo") << riff({chunk("fmt ", format(1, 2, 8000, 8)), chunk("data", samples)});
    QTest::newRow("24-bit") << riff({chunk("fmt ", format(1, 1, 22050, 24)), chunk("data", samples)});
    QTest::newRow("float") << riff({chunk("fmt ", format(3, 1, 11025, 32)), chunk("data", samples)});
    QTest::newRow("A-law") << riff({chunk("fmt ", format(6, 1, 8000, 8)), chunk("data", samples)});
    QTest::newRow("extensible") << riff({chunk("fmt ", extensible(1, 2, 8000, 16)), chunk("data", samples)});
    QTest::newRow("other chunks first")
        << riff({chunk("LIST", "odd"), chunk("fmt ", format(1, 1, 8000, 16)), chunk("data", samples)});
    QTest::newRow("cut short") << riff({chunk("fmt ", format(1, 1, 8000, 16)), chunk("data", samples, 0xFFFFFFFF)});
    QTest::newRow("no samples") << riff({chunk("fmt ", format(1, 1, 8000, 16)), chunk("data", QByteArray())});
}

void TestSound::everyLayoutPlays()
{
    QFETCH(QByteArray, bytes);
    KwSound sound(file("layout.wav", bytes));
    QSignalSpy spy(&sound, &KwSound::finished);
    LogCapture log;
    QVERIFY(sound.Play());
    QVERIFY(spy.wait(kWaitMs));
    QCOMPARE(spy.count(), 1);
    QVERIFY(log.matching("mciSendCommand failed").isEmpty());
}

// Without a sound output to play into (this program's environment ranks
// every audio sink out of the automatic choice), Play is taken and the open
// then fails: the error line, the object closed, no finished().
void TestSound::noSoundOutput()
{
    if (!SoundServer::address().isEmpty())
        QSKIP("a sound server runs for this test: there is a sound output");
    const QByteArray named = qgetenv("CANOPY_SOUND_OUTPUT");
    qunsetenv("CANOPY_SOUND_OUTPUT");
    const auto restore = qScopeGuard([named] { qputenv("CANOPY_SOUND_OUTPUT", named); });
    KwSound sound(tone("nowhere.wav", 200));
    QSignalSpy spy(&sound, &KwSound::finished);
    LogCapture log;
    QVERIFY(sound.Play());
    QTRY_VERIFY_WITH_TIMEOUT(!sound.IsPlaying(), kWaitMs);
    const QStringList lines = log.matching(kSource);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(3), LogCapture::expect("%s: %s: err(%d) mciSendCommand failed ", kSource, "sendString", 1));
    QTest::qWait(300);
    QVERIFY(spy.isEmpty());
    QVERIFY(!sound.Close());
}

// With a sound server of the test's own, a sound plays into it for real:
// the server sees a playback stream come and go.
void TestSound::reachesTheSoundServer()
{
    if (SoundServer::address().isEmpty())
        QSKIP("no sound server runs for this test (see support/with_sound_server.sh)");
    QProcess events;
    events.start(QStringLiteral("pactl"), {QStringLiteral("subscribe")});
    QVERIFY(events.waitForStarted(kWaitMs));
    QByteArray seen;
    const auto saw = [&](const QByteArray& event) {
        seen += events.readAllStandardOutput();
        return seen.contains(event);
    };
    // Every pactl connects as a client: once the server reports one, the
    // subscription is in place.
    const auto connectClient = [] {
        QProcess client;
        client.setStandardOutputFile(QProcess::nullDevice());
        client.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        return client.waitForFinished(kWaitMs) && client.exitCode() == 0;
    };
    QVERIFY2(QTest::qWaitFor([&] { return connectClient() && events.waitForReadyRead(1000) && saw("on client"); },
                             kWaitMs),
             "the sound server reports no events");
    KwSound sound(tone("served.wav", 200));
    QSignalSpy spy(&sound, &KwSound::finished);
    QVERIFY(sound.Play());
    QVERIFY(spy.wait(kWaitMs));
    // Closed at its end, so the stream goes.
    QVERIFY2(QTest::qWaitFor([&] { return saw("Event 'remove' on sink-input"); }, kWaitMs), seen.constData());
    QVERIFY2(saw("Event 'new' on sink-input"), seen.constData());
    events.kill();
    events.waitForFinished(kWaitMs);
}

// Reports how long Play() takes and how long after Play() finished() comes
// for a 200 ms sound; measured, not asserted. The stand-in output keeps to
// the clock, as a sound server does.
void TestSound::timing()
{
    KwSound sound(tone("timed.wav", 200));
    QSignalSpy spy(&sound, &KwSound::finished);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(sound.Play());
    const qint64 playMs = clock.elapsed();
    QVERIFY(spy.wait(kWaitMs));
    const qint64 endMs = clock.elapsed();
    qInfo("Play() returned after %lld ms; finished() %lld ms after Play() returned (200 ms sound)",
          playMs, endMs - playMs);
}

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
