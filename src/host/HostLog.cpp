#include "HostLog.h"

#include "PrivateFiles.h"
#include "UserFolders.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Held by every line written and by installing and removing the handler, so
// a line that arrives while the object goes away never sees it half gone.
std::mutex s_mutex;
HostLog* s_active = nullptr;

void toStderr(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

// Whether a character would break the line or steer a terminal: the C0 and
// C1 controls, DEL, and the Unicode line and paragraph separators.
bool breaksLine(ushort c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}
}

// Every message is one line of the log: a line break or another control
// character inside it (a modem's name, a file name) is written escaped, so
// no text from outside can add lines that look like the host's own. Line
// breaks that end the message only end its line.
QString HostLog::escapeControls(const QString& message)
{
    auto end = message.cend();
    while (end != message.cbegin() && (end[-1] == QLatin1Char('\n') || end[-1] == QLatin1Char('\r')))
        --end;
    auto first = std::find_if(message.cbegin(), end, [](QChar c) { return breaksLine(c.unicode()); });
    if (first == message.cend())
        return message;
    QString escaped(message.cbegin(), int(first - message.cbegin()));
    for (auto it = first; it != end; ++it) {
        const ushort c = it->unicode();
        if (!breaksLine(c))
            escaped += *it;
        else if (c == '\n')
            escaped += QLatin1String("\\n");
        else if (c == '\r')
            escaped += QLatin1String("\\r");
        else if (c == '\t')
            escaped += QLatin1String("\\t");
        else if (c <= 0xff)
            escaped += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
        else
            escaped += QStringLiteral("\\u%1").arg(c, 4, 16, QLatin1Char('0'));
    }
    return escaped;
}

QString HostLog::defaultPath()
{
    return sdk::UserFolders::stateFolder() + QStringLiteral("canopy.log");
}

HostLog::HostLog(const QString& path, bool verbose)
    : m_path(QFile::encodeName(path))
    , m_bAllToStderr(verbose || !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
{
    sdk::PrivateFiles::makeFolder(QFileInfo(path).absolutePath());
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!openLocked())
        fallBackLocked();
    s_active = this;
    m_previous = qInstallMessageHandler(&HostLog::handler);
}

HostLog::~HostLog()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    qInstallMessageHandler(m_previous);
    s_active = nullptr;
    if (m_nFd >= 0)
        ::close(m_nFd);
}

void HostLog::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray line = qFormatLogMessage(type, context, escapeControls(message)).toLocal8Bit() + '\n';
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_active)
        s_active->writeLocked(type, line);
    else
        toStderr(line);
}

void HostLog::writeLocked(QtMsgType type, const QByteArray& line)
{
    if (m_bAllToStderr || type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        toStderr(line);
    if (m_nFd < 0)
        return;
    if (m_nSize > 0 && m_nSize + line.size() > kRotateBytes)
        rotateLocked();
    // A failed write (a full disk, a size limit) loses this line only.
    const ssize_t written = ::write(m_nFd, line.constData(), size_t(line.size()));
    if (written > 0)
        m_nSize += written;
}

// A rename that fails keeps the file in use.
void HostLog::rotateLocked()
{
    ::close(m_nFd);
    m_nFd = -1;
    for (int n = kOldFiles - 1; n >= 1; --n)
        ::rename(numbered(n).constData(), numbered(n + 1).constData());
    ::rename(m_path.constData(), numbered(1).constData());
    if (!openLocked())
        fallBackLocked();
}

bool HostLog::openLocked()
{
    m_nFd = sdk::PrivateFiles::openForAppend(QFile::decodeName(m_path));
    if (m_nFd < 0)
        return false;
    struct stat st;
    m_nSize = ::fstat(m_nFd, &st) == 0 ? qint64(st.st_size) : 0;
    return true;
}

void HostLog::fallBackLocked()
{
    std::fprintf(stderr, "canopy: the log file %s cannot be opened: %s; messages go to standard error\n",
                 m_path.constData(), std::strerror(errno));
    m_bAllToStderr = true;
}

QByteArray HostLog::numbered(int n) const
{
    return m_path + '.' + QByteArray::number(n);
}
