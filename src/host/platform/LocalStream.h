// One connected AF_UNIX stream socket of a short exchange of lines between
// two processes of the same user. The connecting side waits for each step
// within a bound (connectTo, send, waitForLine); the accepting side reads
// from the event loop (watch, then readyRead and closed). Nothing here
// waits without a bound, and writing to a peer that has gone raises no
// SIGPIPE.
#ifndef CANOPY_LOCALSTREAM_H
#define CANOPY_LOCALSTREAM_H

#include "SocketHandle.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class LocalStream : public QObject {
    Q_OBJECT

public:
    explicit LocalStream(QObject* parent = nullptr);
    // Takes a connected, non-blocking socket.
    LocalStream(int fd, QObject* parent = nullptr);
    ~LocalStream() override;

    // Connects to the socket at the path, trying again while its queue is
    // full, for at most timeoutMs; false, with errorString(), when nobody
    // listens there or the bound passed.
    bool connectTo(const QString& path, int timeoutMs);
    bool isOpen() const { return m_socket.isOpen(); }
    // Whether the process at the other end runs as this process's user.
    bool peerIsUser() const;
    // Writes all of bytes within timeoutMs (0: only what fits at once).
    bool send(const QByteArray& bytes, int timeoutMs);
    // Reads until a line has come, the peer has closed, more than maxLine
    // bytes have come or timeoutMs has passed: the line without its line
    // end, or empty when no whole line came.
    QByteArray waitForLine(int maxLine, int timeoutMs);

    // From the event loop: what comes is kept, up to limit bytes, and told
    // by readyRead; the peer's end by closed.
    void watch(int limit);
    bool canReadLine() const { return m_buffer.contains('\n'); }
    int bytesAvailable() const { return m_buffer.size(); }
    // The first line kept, without its line end; empty when none is whole.
    QByteArray readLine();
    void close();
    QString errorString() const { return m_strError; }

signals:
    void readyRead();
    void closed();

private:
    LocalStream(const LocalStream&) = delete;
    LocalStream& operator=(const LocalStream&) = delete;

    // Reads what waits now, up to limit bytes kept; false at the peer's
    // end or an error.
    bool receive(int limit);
    void onReadable();
    bool fail(const QString& what);

    SocketHandle m_socket;
    int m_nLimit = 0;
    QByteArray m_buffer;
    bool m_bWatched = false;
    QString m_strError;
};

#endif
