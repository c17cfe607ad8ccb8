#include "KwSound.h"
#include "LogCapture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtMath>
#include <QtTest>

namespace {

const char kSource[] = "src/core/common/KwSoundWin";
// Generous: a hang fails the test instead of blocking it.
constexpr int kWaitMs = 15000;

void put16(QByteArray& out, quint16 v)
{
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&v), 2);
}

void put32(QByteArray& out, quint32 v)
{
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&v), 4);
}

// A mono 16-bit PCM tone of the given length.
QByteArray toneWav(int ms)
{
    const quint32 rate = 8000;
    const quint32 samples = rate * ms / 1000;
    QByteArray out("RIFF");
    put32(out, 36 + samples * 2);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1);          // PCM
    put16(out, 1);          // mono
    put32(out, rate);
    put32(out, rate * 2);   // bytes per second
    put16(out, 2);          // block align
    put16(out, 16);         // bits per sample
    out.append("data");
    put32(out, samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        put16(out, quint16(qint16(8000 * qSin(2 * M_PI * 440 * i / rate))));
    return out;
}

QString okLine()
{
    return LogCapture::expect("%s: %s: Play Return = %d ", kSource, "sendString", 0);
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
    QString tone(const QString& name, int ms) { return file(name, toneWav(ms)); }

private slots:
    void playsToEndOnce();
    void stopBeforePlay();
    void stopWhilePlaying();
    void destroyWhilePlaying();
    void twoObjects();
    void setSoundFileWhileOpen();
    void unopenable_data();
    void unopenable();
    void arrivalSoundPlays();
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
    // Now closed, so the next Play opens the new file, which fails.
    LogCapture log;
    QVERIFY(!sound.Play());
    QCOMPARE(log.matching("mciSendCommand failed").size(), 1);
}

void TestSound::unopenable_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << m_dir.filePath("missing.wav");
    QTest::newRow("text") << file("text.wav", "RIFF but not really a sound file\n");
    QTest::newRow("empty") << file("empty.wav", QByteArray());
    QTest::newRow("truncated header") << file("cut.wav", toneWav(200).left(20));
}

void TestSound::unopenable()
{
    QFETCH(QString, path);
    KwSound sound(path);
    QSignalSpy spy(&sound, &KwSound::finished);
    LogCapture log;
    QVERIFY(!sound.Play());
    const QStringList lines = log.matching(kSource);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(QRegularExpression(QString("^%1: sendString: err\\(\\d+\\) mciSendCommand failed $").arg(kSource))
                 .match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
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

// The main frame's chime, written at build time, is a sound that runs to its end.
void TestSound::arrivalSoundPlays()
{
    KwSound sound(QStringLiteral(CANOPY_APP_DIR "/plugins/CanopyPlugin/sounds/arrived.wav"));
    QSignalSpy spy(&sound, &KwSound::finished);
    QVERIFY(sound.Play());
    QVERIFY(spy.wait(kWaitMs));
    QCOMPARE(spy.count(), 1);
}

// Reports how long Play() takes and how long after Play() finished() comes
// for a 200 ms sound; measured, not asserted. The fake sink does not keep
// to the clock, so the sound runs faster than real time here.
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
