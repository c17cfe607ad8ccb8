/*
 * Turns play, stop and close requests into SoundDevice calls through one dispatcher, sendString,
 * which reports a result of 0 as true. Play opens the device on demand, and it stays open until
 * Stop, Close, the end of playback or a load failure. m_opened records a successful open, and
 * m_deviceId names the device, with 0 for none.
 */
#include "KwSound.h"

#include "Log.h"
#include "SoundDevice.h"

#include <QPointer>

#include <utility>

namespace {
const char kSource[] = "src/core/common/KwSoundWin";
}

// The sound device's end callback, bound to this object's id, replaces the window map and window procedure.

KwSound::KwSound(QString file)
    : m_soundFile(std::move(file))
{
}

KwSound::~KwSound()
{
    Stop();
    Close();
}

void KwSound::SetSoundFile(const QString& file)
{
    m_soundFile = file;
}

bool KwSound::Play()
{
    if (!m_opened) {
        m_opened = sendString(kOpen);
        if (!m_opened)
            return false;
    }
    return sendString(kPlay);
}

bool KwSound::Stop()
{
    if (!m_opened || !IsPlaying())
        return false;
    // kStop has no case of its own in sendString and only logs success; the Close that follows
    // releases the device.
    sendString(kStop);
    Close();
    return true;
}

bool KwSound::Close()
{
    if (!m_opened)
        return false;
    const bool result = sendString(kClose);
    m_opened = false;
    return result;
}

bool KwSound::IsPlaying()
{
    return sendString(kQuery);
}

void KwSound::Done()
{
    // Closing before the signal lets a slot of finished() call Play and get a newly opened device.
    Close();
    emit finished();
}

void KwSound::loadFailed(int error)
{
    // With both fields cleared, Close does nothing and the next Play opens the file again.
    m_deviceId = 0;
    m_opened = false;
    logResult(error);
}

bool KwSound::sendString(int code)
{
    int result = 0;
    switch (code) {
    case kOpen: {
        // No native window: the end notification goes to this object directly.
        CLOG_DEBUG(Log::sound, "%s: %s: hwnd = 0x%x", kSource, "sendString", 0u);
        // The guarded pointer turns null when this object is destroyed, so a callback that runs
        // later does nothing.
        QPointer<KwSound> self(this);
        quint32 id = 0;
        result = SoundDevice::Open(
            m_soundFile,
            [self] {
                if (self)
                    self->Done();
            },
            [self](int error) {
                if (self)
                    self->loadFailed(error);
            },
            &id);
        if (result == 0)
            m_deviceId = id;
        break;
    }
    case kPlay:
        result = SoundDevice::Play(m_deviceId);
        break;
    case kQuery:
        return m_deviceId != 0;
    case kClose:
        result = SoundDevice::Close(m_deviceId);
        m_deviceId = 0;
        break;
    default:
        break;
    }
    return logResult(result);
}

bool KwSound::logResult(int result)
{
    if (result == 0) {
        CLOG_DEBUG(Log::sound, "%s: %s: Play Return = %d ", kSource, "sendString", 0);
        return true;
    }
    CLOG_DEBUG(Log::sound, "%s: %s: err(%d) mciSendCommand failed ", kSource, "sendString", result);
    return false;
}
