// Plays one sound file and emits finished() when playback has run to its end.
// Stopping, closing or destroying the object emits nothing.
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

    quint32 m_deviceId = 0;
    QString m_soundFile;
    bool m_opened = false;
};

#endif
