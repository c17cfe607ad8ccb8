#include "LocalAddress.h"

#include <QFile>
#include <cstddef>
#include <cstring>

bool LocalAddress::set(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Room for the terminating NUL; a NUL inside would name another file.
    if (name.isEmpty() || name.contains('\0') || size_t(name.size()) >= sizeof(m_address.sun_path))
        return false;
    m_address = sockaddr_un{};
    m_address.sun_family = AF_UNIX;
    std::memcpy(m_address.sun_path, name.constData(), size_t(name.size()));
    m_nSize = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(name.size()) + 1);
    return true;
}
