#include "HandOver.h"

#include "HostOptions.h"
#include "InstanceLock.h"
#include "InstanceProtocol.h"
#include "LocalStream.h"
#include "Screenshot.h"

#include <QElapsedTimer>
#include <QFileInfo>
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

// Each step waits within its bound; no event loop is needed. A socket
// there of another user's is none of this user's canopy: it gets no request.
int HandOver::run(InstanceLock& lock)
{
    LocalStream socket;
    if (!connectTo(socket, lock))
        return lock.isHeld() ? 0 : report(QByteArray());
    if (!socket.peerIsUser())
        return report(QByteArray());
    const InstanceProtocol::Request request =
        m_strFile.isEmpty() ? InstanceProtocol::Raise : InstanceProtocol::TakeScreenshot;
    if (!socket.send(InstanceProtocol::requestLine(request, m_strFile), kConnectStepMs))
        return report(QByteArray());
    return report(answerTo(socket));
}

bool HandOver::connectTo(LocalStream& socket, InstanceLock& lock) const
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (socket.connectTo(lock.socketPath(), kConnectStepMs))
            return true;
        if (lock.acquire() == InstanceLock::Held || waited.elapsed() > kConnectMs)
            return false;
        QThread::msleep(kRetryMs);
    }
}

// The answer's line; empty when none came within the bound.
QByteArray HandOver::answerTo(LocalStream& socket) const
{
    const int bound = m_strFile.isEmpty() ? kAnswerMs : kScreenshotAnswerMs;
    return socket.waitForLine(InstanceProtocol::kMaxLine, bound).trimmed();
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
