#include "HandOver.h"

#include "HostOptions.h"
#include "InstanceLock.h"
#include "InstanceProtocol.h"
#include "Screenshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <cstdio>

namespace {
// The running canopy listens soon after it took the lock, and a canopy that
// is shutting down holds the lock a while after it stopped listening: the
// socket is tried again until the lock is free or this bound has passed.
const int kConnectMs = 30000;
const int kConnectStepMs = 1000;
const int kRetryMs = 20;
// A canopy that is starting answers once its event loop runs; a picture
// takes up to Screenshot's own bound on top.
const int kAnswerMs = 30000;
const int kScreenshotAnswerMs = 70000;
}

HandOver::HandOver(const HostOptions& options)
    : m_bSafeMode(options.safeMode())
{
    if (!options.screenshotFile().isEmpty())
        m_strFile = QFileInfo(options.screenshotFile()).absoluteFilePath();
}

// The local socket works with blocking calls; a core application is all it
// needs around it.
int HandOver::run(InstanceLock& lock, int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocalSocket socket;
    if (!connectTo(socket, lock))
        return lock.isHeld() ? 0 : report(QByteArray());
    const InstanceProtocol::Request request =
        m_strFile.isEmpty() ? InstanceProtocol::Raise : InstanceProtocol::TakeScreenshot;
    socket.write(InstanceProtocol::requestLine(request, m_strFile));
    socket.waitForBytesWritten(kConnectStepMs);
    return report(answerTo(socket));
}

bool HandOver::connectTo(QLocalSocket& socket, InstanceLock& lock) const
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        socket.connectToServer(lock.socketPath());
        if (socket.waitForConnected(kConnectStepMs))
            return true;
        if (lock.acquire() == InstanceLock::Held || waited.elapsed() > kConnectMs)
            return false;
        QThread::msleep(kRetryMs);
    }
}

// The answer's line; empty when none came within the bound.
QByteArray HandOver::answerTo(QLocalSocket& socket) const
{
    const int bound = m_strFile.isEmpty() ? kAnswerMs : kScreenshotAnswerMs;
    QElapsedTimer waited;
    waited.start();
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState && waited.elapsed() < bound)
        socket.waitForReadyRead(int(bound - waited.elapsed()));
    return socket.canReadLine() ? socket.readLine(InstanceProtocol::kMaxLine).trimmed() : QByteArray();
}

int HandOver::report(const QByteArray& answer) const
{
    int result = 0;
    QString text = QStringLiteral("already running for this user; ");
    int exitCode = 0;
    switch (InstanceProtocol::parseAnswer(answer, &result)) {
    case InstanceProtocol::Raised:
        text += QStringLiteral("its window was brought to the front");
        break;
    case InstanceProtocol::Starting:
        text += QStringLiteral("it is still starting, and its window comes up by itself");
        break;
    case InstanceProtocol::ScreenshotTaken:
        exitCode = result == Screenshot::kSaved || result == Screenshot::kNotWritten ? result : Screenshot::kNoWindow;
        text += Screenshot::Describe(exitCode, m_strFile);
        break;
    case InstanceProtocol::BadAnswer:
        std::fprintf(stderr, "canopy: already running for this user, but it does not answer; not started\n");
        return kNoAnswer;
    }
    if (m_bSafeMode)
        text += QStringLiteral(" (--safe-mode needs a start of its own: quit Canopy first)");
    std::fprintf(stderr, "canopy: %s\n", text.toLocal8Bit().constData());
    return exitCode;
}
