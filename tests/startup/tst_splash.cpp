// The splash program as the host starts it, on an X server of its own: it
// shows its window while the host that started it lives and ends with it;
// it ends at once when that host has already gone before it could ask to
// end with it (as after a crash right after the start), or when the host
// it names is not its parent. A shell stands in for the host. This program
// takes in the orphans of its children (a child subreaper), so an orphaned
// splash's end and status are read here, and nothing is left to the
// machine's first process.
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Generous: a hang fails the test instead of blocking it.
const int kWaitMs = 15000;
const char kProgram[] = CANOPY_APP_DIR "/CanopyLaunch";
const char kPictures[] = CANOPY_APP_DIR "/plugins/CanopyPlugin/splash";

// The host's scripts: $0 the splash program, $1 its picture folder. Each
// starts the splash, prints its process id and, but for the first, lives
// until its standard input closes.
// The host has gone (and been reaped) before the splash program starts,
// which names it as its host.
const char kHostGone[] = "( while kill -0 $$ 2>/dev/null; do sleep 0.01; done; "
                         "CANOPY_SPLASH_PARENT=$$ exec \"$0\" \"$1\" \"$1\" ) & echo $!";
// The splash program started with the host named as given: "host" the
// host itself, "-" none, else the text as it is.
const char kHostLives[] = "case \"$2\" in -) unset CANOPY_SPLASH_PARENT ;; host) export CANOPY_SPLASH_PARENT=$$ ;; "
                          "*) export CANOPY_SPLASH_PARENT=\"$2\" ;; esac; "
                          "\"$0\" \"$1\" \"$1\" & echo $!; read -r _";

// The splash program's window is viewable on the X server.
bool windowShown(qint64 pid)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(pid)});
    return search.waitForFinished(kWaitMs) && search.exitCode() == 0 && !search.readAllStandardOutput().isEmpty();
}
}

class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void endsAtOnceWhenItsHostHasGone();
    void endsAtOnceWhenItsHostIsNotItsParent();
    void showsUntilItsHostEnds_data();
    void showsUntilItsHostEnds();

private:
    // Runs the host script with its argument ($2); false when no splash started.
    bool startHost(const char* script, const QString& argument = QString());
    // Waits until the splash program, orphaned and so this program's child,
    // has ended and is reaped; false when it still runs after the bound.
    bool waitForSplashEnd();

    QProcess m_host;
    pid_t m_nSplash = 0;
    int m_nStatus = 0;
    bool m_bReaped = false;
};

void TestSplash::initTestCase()
{
    QVERIFY2(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0, "cannot take in the orphans of the children");
    QVERIFY2(QFileInfo(kProgram).isExecutable(), kProgram);
}

// A splash still running is killed, and reaped once its host is gone.
void TestSplash::cleanup()
{
    if (m_nSplash > 0 && !m_bReaped)
        ::kill(m_nSplash, SIGKILL);
    m_host.kill();
    m_host.waitForFinished(kWaitMs);
    if (m_nSplash > 0 && !m_bReaped)
        ::waitpid(m_nSplash, nullptr, 0);
    m_nSplash = 0;
    m_bReaped = false;
}

bool TestSplash::startHost(const char* script, const QString& argument)
{
    const QStringList args{"-c", QLatin1String(script), QLatin1String(kProgram), QLatin1String(kPictures), argument};
    m_host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_host.start(QStringLiteral("/bin/sh"), args);
    if (!m_host.waitForStarted(kWaitMs))
        return false;
    while (!m_host.canReadLine() && m_host.waitForReadyRead(kWaitMs)) {
    }
    m_nSplash = static_cast<pid_t>(m_host.readLine().trimmed().toLongLong());
    return m_nSplash > 0;
}

bool TestSplash::waitForSplashEnd()
{
    m_bReaped = QTest::qWaitFor([this] { return ::waitpid(m_nSplash, &m_nStatus, WNOHANG) == m_nSplash; }, kWaitMs);
    return m_bReaped;
}

// It ends by itself, with success: nothing went wrong, there is only no
// host to show a splash for.
void TestSplash::endsAtOnceWhenItsHostHasGone()
{
    QVERIFY(startHost(kHostGone));
    // Reaped here, so the splash program's wait for its end is over.
    QVERIFY(m_host.waitForFinished(kWaitMs));
    QVERIFY2(waitForSplashEnd(), "the splash program outlives its host");
    QVERIFY(WIFEXITED(m_nStatus));
    QCOMPARE(WEXITSTATUS(m_nStatus), 0);
}

// Started here while it names another process, this program's parent, as
// its host.
void TestSplash::endsAtOnceWhenItsHostIsNotItsParent()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CANOPY_SPLASH_PARENT"), QString::number(::getppid()));
    QProcess splash;
    splash.setProcessEnvironment(environment);
    splash.setProcessChannelMode(QProcess::ForwardedChannels);
    splash.start(QLatin1String(kProgram), {QLatin1String(kPictures), QLatin1String(kPictures)});
    QVERIFY2(splash.waitForFinished(kWaitMs), "the splash program runs for a host that is not its parent");
    QCOMPARE(splash.exitStatus(), QProcess::NormalExit);
    QCOMPARE(splash.exitCode(), 0);
}

void TestSplash::showsUntilItsHostEnds_data()
{
    QTest::addColumn<QString>("named");
    QTest::newRow("the host names itself") << "host";
    // Started by hand: its parent counts.
    QTest::newRow("no host named") << "-";
    QTest::newRow("empty") << "";
    QTest::newRow("not a number") << "12abc";
    QTest::newRow("negative") << "-5";
    QTest::newRow("too large") << "99999999999999999999";
}

// Its window shows as long as the host lives; the host's end ends it.
void TestSplash::showsUntilItsHostEnds()
{
    QFETCH(QString, named);
    QVERIFY(startHost(kHostLives, named));
    QVERIFY2(QTest::qWaitFor([this] { return windowShown(m_nSplash); }, kWaitMs), "no splash window was shown");
    m_host.closeWriteChannel();
    QVERIFY(m_host.waitForFinished(kWaitMs));
    QVERIFY2(waitForSplashEnd(), "the splash program outlives its host");
    QVERIFY(WIFSIGNALED(m_nStatus));
    QCOMPARE(WTERMSIG(m_nStatus), SIGTERM);
}

QTEST_GUILESS_MAIN(TestSplash)
#include "tst_splash.moc"
