// A listening AF_UNIX stream socket at a path, on the event loop. Each
// connection of a process that runs as this process's user comes as a
// LocalStream; one of another user's is closed at once, with a warning.
// The socket file is the caller's: listen replaces whatever the path holds
// (the socket a killed process left there), and close removes it.
#ifndef CANOPY_LOCALLISTENER_H
#define CANOPY_LOCALLISTENER_H

#include "SocketHandle.h"

#include <QList>
#include <QObject>
#include <QString>

class LocalStream;

class LocalListener : public QObject {
    Q_OBJECT

public:
    explicit LocalListener(QObject* parent = nullptr);
    ~LocalListener() override;

    // Listens at the path, the socket file 0600; false, with errorString(),
    // when it cannot.
    bool listen(const QString& path);
    bool isListening() const { return m_socket.isOpen(); }
    void close();
    // The next connection accepted, or null; the caller owns it.
    LocalStream* nextPendingConnection();
    QString errorString() const { return m_strError; }

signals:
    void newConnection();

private:
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    void acceptAll();
    bool fail(const QString& what);

    SocketHandle m_socket;
    QString m_strPath;
    QList<LocalStream*> m_pending;
    QString m_strError;
};

#endif
