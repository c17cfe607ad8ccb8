// The host's AF_UNIX layer of its instance socket in process: a line goes
// each way; the socket file is private and replaces the one a killed
// process left; a connection of another user is refused; a peer that sends
// too much or too little holds nothing up; and the layer talks with Qt's
// local sockets, as a canopy of the same user data that runs an older
// build does.
#include "LocalListener.h"
#include "LocalStream.h"

#include "FileModes.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const int kWaitMs = 5000;
const int kLimit = 64;

// A socket file bound and left behind, as by a process that was killed.
bool leaveSocketFile(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}
}

class TestLocalSocket : public QObject {
    Q_OBJECT

private slots:
    void init();

    void lineGoesEachWay_data();
    void lineGoesEachWay();
    void socketFileIsPrivateAndReplacesALeftOne();
    void connectingWhereNobodyListensFails();
    void connectionOfAnotherUserIsRefused();
    void peerThatSendsTooMuchIsReadOnlyToTheLimit();
    void waitForLineEndsWithoutAWholeLine_data();
    void waitForLineEndsWithoutAWholeLine();
    void talksWithQtsLocalServer();
    void answersQtsLocalSocket();

private:
    // The listener's next connection, watched with kLimit.
    LocalStream* accepted(LocalListener& listener);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_strPath;
};

void TestLocalSocket::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_strPath = m_dir->filePath(QStringLiteral("instance.socket"));
}

LocalStream* TestLocalSocket::accepted(LocalListener& listener)
{
    QSignalSpy connections(&listener, &LocalListener::newConnection);
    LocalStream* stream = listener.nextPendingConnection();
    if (!stream && connections.wait(kWaitMs))
        stream = listener.nextPendingConnection();
    if (stream)
        stream->watch(kLimit);
    return stream;
}

void TestLocalSocket::lineGoesEachWay_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("short") << QByteArray("raise\n") << QByteArray("raised\n");
    QTest::newRow("a line of the limit") << QByteArray(kLimit - 1, 'x') + '\n' << QByteArray("screenshot 0\n");
    QTest::newRow("empty line") << QByteArray("\n") << QByteArray("\n");
}

void TestLocalSocket::lineGoesEachWay()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    LocalListener listener;
    QVERIFY2(listener.listen(m_strPath), qPrintable(listener.errorString()));
    LocalStream client;
    QVERIFY2(client.connectTo(m_strPath, kWaitMs), qPrintable(client.errorString()));
    QVERIFY(client.peerIsUser());
    QVERIFY(client.send(request, kWaitMs));
    std::unique_ptr<LocalStream> server(accepted(listener));
    QVERIFY(server);
    QVERIFY(server->peerIsUser());
    QTRY_VERIFY_WITH_TIMEOUT(server->canReadLine(), kWaitMs);
    QCOMPARE(server->readLine(), request.chopped(1));
    QVERIFY(server->send(answer, 0));
    QCOMPARE(client.waitForLine(kLimit, kWaitMs), answer.chopped(1));
}

// 0600 once listening; gone after close. A socket file nobody listens at
// is taken over.
void TestLocalSocket::socketFileIsPrivateAndReplacesALeftOne()
{
    QVERIFY(leaveSocketFile(m_strPath));
    LocalStream refused;
    QVERIFY(!refused.connectTo(m_strPath, kWaitMs));
    LocalListener listener;
    QVERIFY2(listener.listen(m_strPath), qPrintable(listener.errorString()));
    QCOMPARE(FileModes::of(m_strPath), QStringLiteral("600"));
    LocalStream client;
    QVERIFY2(client.connectTo(m_strPath, kWaitMs), qPrintable(client.errorString()));
    listener.close();
    QVERIFY(!QFileInfo::exists(m_strPath));
}

void TestLocalSocket::connectingWhereNobodyListensFails()
{
    LocalStream client;
    QVERIFY(!client.connectTo(m_strPath, kWaitMs));
    QVERIFY2(client.errorString().startsWith(m_strPath + QStringLiteral(": ")), qPrintable(client.errorString()));
    QVERIFY(!client.isOpen());
    QVERIFY(!client.connectTo(QString(200, QLatin1Char('x')), kWaitMs));
    QVERIFY(!client.send("raise\n", 0));
}

// A process of another user connects (the folder and the socket opened
// to everyone for it): it is closed unheard and no connection is told.
void TestLocalSocket::connectionOfAnotherUserIsRefused()
{
    if (::geteuid() != 0)
        QSKIP("only the superuser can run a process of another user here");
    LocalListener listener;
    QVERIFY2(listener.listen(m_strPath), qPrintable(listener.errorString()));
    QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7777));
    QFile::setPermissions(m_strPath, QFileDevice::Permissions(0x6666));
    QSignalSpy connections(&listener, &LocalListener::newConnection);
    const pid_t child = ::fork();
    if (child == 0) {
        // nobody: connect, say something, and tell by the exit code
        // whether the other side closed without a word.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        LocalStream stream;
        if (!stream.connectTo(m_strPath, kWaitMs) || !stream.send("raise\n", kWaitMs))
            ::_exit(4);
        ::_exit(stream.waitForLine(kLimit, kWaitMs).isEmpty() ? 0 : 5);
    }
    QVERIFY(child > 0);
    int status = 0;
    QVERIFY(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 2 * kWaitMs));
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(connections.count(), 0);
    QVERIFY(!listener.nextPendingConnection());
}

// Nothing is kept beyond the limit; the peer's end is told once read.
void TestLocalSocket::peerThatSendsTooMuchIsReadOnlyToTheLimit()
{
    LocalListener listener;
    QVERIFY(listener.listen(m_strPath));
    LocalStream client;
    QVERIFY(client.connectTo(m_strPath, kWaitMs));
    QVERIFY(client.send(QByteArray(4 * kLimit, 'x'), kWaitMs));
    std::unique_ptr<LocalStream> server(accepted(listener));
    QVERIFY(server);
    QTRY_COMPARE_WITH_TIMEOUT(server->bytesAvailable(), kLimit, kWaitMs);
    QVERIFY(!server->canReadLine());
    QCOMPARE(server->readLine(), QByteArray());
    QTest::qWait(20);
    QCOMPARE(server->bytesAvailable(), kLimit);
}

void TestLocalSocket::waitForLineEndsWithoutAWholeLine_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("closes");
    QTest::newRow("nothing, open") << QByteArray() << false;
    QTest::newRow("part of a line, open") << QByteArray("rais") << false;
    QTest::newRow("part of a line, closed") << QByteArray("rais") << true;
    QTest::newRow("more than a line's limit") << QByteArray(2 * kLimit, 'x') << false;
}

// The bound is short: the call returns by it, or earlier at the peer's end.
void TestLocalSocket::waitForLineEndsWithoutAWholeLine()
{
    QFETCH(QByteArray, sent);
    QFETCH(bool, closes);
    LocalListener listener;
    QVERIFY(listener.listen(m_strPath));
    LocalStream client;
    QVERIFY(client.connectTo(m_strPath, kWaitMs));
    std::unique_ptr<LocalStream> server(accepted(listener));
    QVERIFY(server);
    QVERIFY(server->send(sent, 0));
    if (closes)
        server->close();
    QCOMPARE(client.waitForLine(kLimit, 100), QByteArray());
    QVERIFY(client.isOpen());
}

// An older canopy answers on a QLocalServer at the same path.
void TestLocalSocket::talksWithQtsLocalServer()
{
    QLocalServer older;
    QVERIFY(older.listen(m_strPath));
    LocalStream client;
    QVERIFY2(client.connectTo(m_strPath, kWaitMs), qPrintable(client.errorString()));
    QVERIFY(client.send("raise\n", kWaitMs));
    QVERIFY(older.waitForNewConnection(kWaitMs));
    QLocalSocket* peer = older.nextPendingConnection();
    QTRY_VERIFY_WITH_TIMEOUT(peer->canReadLine(), kWaitMs);
    QCOMPARE(peer->readLine(), QByteArray("raise\n"));
    peer->write("raised\n");
    QVERIFY(peer->waitForBytesWritten(kWaitMs));
    QCOMPARE(client.waitForLine(kLimit, kWaitMs), QByteArray("raised"));
}

// An older canopy's second start asks with a QLocalSocket.
void TestLocalSocket::answersQtsLocalSocket()
{
    LocalListener listener;
    QVERIFY(listener.listen(m_strPath));
    QLocalSocket older;
    older.connectToServer(m_strPath);
    QVERIFY(older.waitForConnected(kWaitMs));
    older.write("raise\n");
    QVERIFY(older.waitForBytesWritten(kWaitMs));
    std::unique_ptr<LocalStream> server(accepted(listener));
    QVERIFY(server);
    QTRY_VERIFY_WITH_TIMEOUT(server->canReadLine(), kWaitMs);
    QCOMPARE(server->readLine(), QByteArray("raise"));
    QVERIFY(server->send("raised\n", 0));
    server->close();
    QVERIFY(older.waitForReadyRead(kWaitMs));
    QCOMPARE(older.readLine(), QByteArray("raised\n"));
}

QTEST_GUILESS_MAIN(TestLocalSocket)
#include "tst_localsocket.moc"
