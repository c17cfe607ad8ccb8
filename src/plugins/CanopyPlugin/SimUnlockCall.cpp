#include "SimUnlockCall.h"

#include "sdk.h"

#include <QThreadPool>
#include <QtConcurrent>
#include <cstring>
#include <memory>

namespace {
// The tries' own threads. The plug-in's end waits for them: a try whose
// dialog has gone still runs the plug-in's code.
QThreadPool& unlockThreads()
{
    static QThreadPool threads;
    return threads;
}

void wipe(QByteArray& code)
{
    if (!code.isEmpty())
        std::memset(code.data(), 0, size_t(code.size()));
}

long send(int lock, const QByteArray& code, const QByteArray& newPin)
{
    return lock == DVKT_LOCK_SIM_PUK ? DVKT_DevSrv_SendPuk(code.constData(), newPin.constData())
                                     : DVKT_DevSrv_SendPin(code.constData());
}
}

SimUnlockCall::SimUnlockCall(int lock, QByteArray&& code, QByteArray&& newPin, QObject* parent)
    : QObject(parent)
    , m_nLock(lock)
{
    // Shared by the copies of the task alone, and overwritten as the last of
    // them goes: once the SIM has answered.
    const auto codes = std::shared_ptr<QByteArray[]>(new QByteArray[2]{std::move(code), std::move(newPin)},
                                                     [](QByteArray* pair) {
                                                         wipe(pair[0]);
                                                         wipe(pair[1]);
                                                         delete[] pair;
                                                     });
    connect(&m_watcher, &QFutureWatcher<long>::finished, this, [this] { emit answered(m_watcher.result()); });
    m_watcher.setFuture(QtConcurrent::run(&unlockThreads(), [lock, codes] { return send(lock, codes[0], codes[1]); }));
}
