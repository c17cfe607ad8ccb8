// Plays one sound file and emits finished() when playback has run to its end.
// Stopping, closing or destroying the object emits nothing. Play never waits
// for the file to load: a file that then turns out not to play gives the
// error line and leaves the object closed, as a failed open does.
#ifndef CANOPY_KWSOUND_H
#define CANOPY_KWSOUND_H

#include "CoreExport.h"

#include <QObject>
#include <QString>

class CORE_EXPORT KwSound : public QObject {
    Q_OBJECT
public:
    explicit KwSound(QString file);
    ~KwSound() override;

    // A file already open keeps playing until the next Close.
    void SetSoundFile(const QString& file);
    bool Play();
    bool Stop();
    bool Close();
    // True while a device is open for this object; the player is not asked.
    bool IsPlaying();
    // Playback has ended: close and emit finished().
    void Done();

signals:
    void finished();

private:
    enum Command { kOpen = 0, kPlay = 1, kStop = 2, kQuery = 3, kClose = 4 };
    bool sendString(int code);
    // The open device's media failed to load; the device is already gone.
    void loadFailed(int error);
    // Logs a command's result; true for success (0).
    static bool logResult(int result);

    quint32 m_deviceId = 0;
    QString m_soundFile;
    bool m_opened = false;
};

#endif
