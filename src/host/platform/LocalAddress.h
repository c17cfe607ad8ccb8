// The AF_UNIX address of a socket file, for LocalListener and LocalStream.
#ifndef CANOPY_LOCALADDRESS_H
#define CANOPY_LOCALADDRESS_H

#include <QString>
#include <sys/socket.h>
#include <sys/un.h>

class LocalAddress {
public:
    // False when the path does not fit an address (or is empty).
    bool set(const QString& path);
    const sockaddr* data() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    socklen_t size() const { return m_nSize; }

private:
    sockaddr_un m_address{};
    socklen_t m_nSize = 0;
};

#endif
