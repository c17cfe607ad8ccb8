#include "InstanceServer.h"

#include "IMainFrameUIService.h"
#include "InstanceProtocol.h"
#include "LocalStream.h"
#include "LogCategories.h"
#include "Screenshot.h"
#include "Startup.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
// A start that connects sends its request at once; one that sends nothing
// is dropped after this long.
const int kIdleMs = 10000;
const char kHandedOver[] = "canopy: another start was handed over: ";

// The main window brought to the front and activated, also from the
// taskbar; null while there is none yet.
QWidget* raiseMainWindow()
{
    IMainFrameUIService* frame = Startup::GetMainFrameService();
    QWidget* window = frame ? frame->GetMainWidget() : nullptr;
    if (!window)
        return nullptr;
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// The answer, then the end of the connection. The line is short and the
// first thing sent: it fits at once, or the asker is gone.
void answer(LocalStream* socket, const QByteArray& line)
{
    socket->send(line, 0);
    socket->close();
    socket->deleteLater();
}
}

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &LocalListener::newConnection, this, &InstanceServer::accept);
}

// The folder is the user's alone (InstanceLock); the socket is made 0600 as
// well, as every file of the user's, and a start of another user's is not
// answered.
void InstanceServer::listen(const QString& path)
{
    if (!m_server.listen(path)) {
        qCWarning(Log::host, "canopy: other starts cannot hand over to this one: %s: %s", qPrintable(path),
                 qPrintable(m_server.errorString()));
        return;
    }
    qCInfo(Log::host, "canopy: starts for this user data hand over to this one at %s", qPrintable(path));
}

void InstanceServer::close()
{
    m_server.close();
}

void InstanceServer::accept()
{
    while (LocalStream* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &LocalStream::closed, socket, &QObject::deleteLater);
        connect(socket, &LocalStream::readyRead, this, [this, socket] { read(socket); });
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, &QObject::deleteLater);
        idle->start(kIdleMs);
        socket->watch(InstanceProtocol::kMaxLine + 1);
    }
}

// One line a connection; a line too long, or no request, ends it unanswered.
void InstanceServer::read(LocalStream* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > InstanceProtocol::kMaxLine)
            socket->deleteLater();
        return;
    }
    disconnect(socket, &LocalStream::readyRead, this, nullptr);
    qDeleteAll(socket->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly));
    QString file;
    const InstanceProtocol::Request request =
        InstanceProtocol::parseRequest(socket->readLine().trimmed(), &file);
    if (request == InstanceProtocol::BadRequest) {
        socket->deleteLater();
        return;
    }
    const bool shown = raiseMainWindow() != nullptr;
    if (request == InstanceProtocol::TakeScreenshot) {
        takeScreenshot(socket, file);
        return;
    }
    if (shown) {
        qCInfo(Log::host, "%sthe main window was brought to the front", kHandedOver);
        answer(socket, InstanceProtocol::answerLine(InstanceProtocol::Raised));
        return;
    }
    qCInfo(Log::host, "%sthis one is still starting: its window comes up by itself", kHandedOver);
    answer(socket, InstanceProtocol::answerLine(InstanceProtocol::Starting));
}

// The answer waits for the picture; the start that asked may be gone by then.
void InstanceServer::takeScreenshot(LocalStream* socket, const QString& file)
{
    auto* shot = new Screenshot(file, this);
    QPointer<LocalStream> asker(socket);
    connect(shot, &Screenshot::finished, this, [shot, asker, file](int result) {
        qCInfo(Log::host, "%s%s", kHandedOver, qPrintable(Screenshot::Describe(result, file)));
        if (asker)
            answer(asker, InstanceProtocol::answerLine(InstanceProtocol::ScreenshotTaken, result));
        shot->deleteLater();
    });
}
