// A socket's descriptor and the notifier that watches it for reading on
// the event loop, closed together.
#ifndef CANOPY_SOCKETHANDLE_H
#define CANOPY_SOCKETHANDLE_H

class QObject;
class QSocketNotifier;

class SocketHandle {
public:
    explicit SocketHandle(int fd = -1)
        : m_nFd(fd)
    {
    }
    ~SocketHandle() { close(); }

    int fd() const { return m_nFd; }
    bool isOpen() const { return m_nFd >= 0; }
    // Closes the one held and takes fd.
    void reset(int fd);
    // The notifier, made at the first call as a child of owner; null while
    // no socket is held.
    QSocketNotifier* notifier(QObject* owner);
    // The notifier's own signal may be the one that runs now: it goes later.
    void close();

private:
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;

    int m_nFd;
    QSocketNotifier* m_pNotifier = nullptr;
};

#endif
