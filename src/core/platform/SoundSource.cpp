#include "SoundSource.h"

#include "SoundDevice.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

SoundSource::~SoundSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

SoundSource::SoundSource(SoundSource&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_format(other.m_format)
    , m_position(other.m_position)
{
}

SoundSource& SoundSource::operator=(SoundSource&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_format = other.m_format;
        m_position = other.m_position;
    }
    return *this;
}

int SoundSource::Open(const QString& file)
{
    // Non-blocking, and checked once open: the path may have become a FIFO
    // or a device since it was looked at.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return SoundDevice::kResourceError;
    SoundSource opened;
    opened.m_fd = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return SoundDevice::kFormatError;
    QByteArray head(qMin<qint64>(info.st_size, WavFile::kHeadBytes), Qt::Uninitialized);
    const ssize_t got = ::pread(fd, head.data(), size_t(head.size()), 0);
    if (got < 0)
        return SoundDevice::kResourceError;
    head.truncate(int(got));
    if (!WavFile::Parse(head, info.st_size, &opened.m_format))
        return SoundDevice::kFormatError;
    opened.m_position = opened.m_format.dataOffset;
    *this = std::move(opened);
    return 0;
}

qint64 SoundSource::Read(char* buffer, qint64 max)
{
    const qint64 end = m_format.dataOffset + m_format.dataBytes;
    const qint64 frame = qMax(1, m_format.frameBytes);
    const qint64 wanted = qMin(max, end - m_position) / frame * frame;
    if (m_fd < 0 || wanted <= 0)
        return 0;
    ssize_t got;
    do {
        got = ::pread(m_fd, buffer, size_t(wanted), m_position);
    } while (got < 0 && errno == EINTR);
    // A file cut short while it plays ends there.
    const qint64 whole = got > 0 ? qint64(got) / frame * frame : 0;
    m_position += whole;
    if (whole == 0)
        m_position = end;
    return whole;
}
