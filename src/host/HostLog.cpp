/*
 * Routes Qt's log messages to a rotated file and, by type and category, to standard error. The
 * static handler() takes s_mutex and passes each message through s_active to writeLocked(), which
 * decides on standard error first, then on the file. Methods whose names end in Locked rely on
 * their caller holding that mutex, as they share the descriptor, the size count and the repeat
 * state.
 */
#include "HostLog.h"

#include "Log.h"
#include "LogLine.h"
#include "PrivateFiles.h"
#include "UserFolders.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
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
}

QString HostLog::defaultPath()
{
    return sdk::UserFolders::stateFolder() + QStringLiteral("canopy.log");
}

void HostLog::setDefaultRules(bool verbose)
{
    QLoggingCategory::setFilterRules(verbose ? QString() : QStringLiteral("*.debug=false"));
}

// Without verbose, a warning passes only if its category needs attention, an info line never does,
// and a debug line follows rulesSet alone.
bool HostLog::toStandardError(QtMsgType type, const char* category, bool verbose, bool rulesSet)
{
    if (verbose || type == QtFatalMsg)
        return true;
    if (type == QtDebugMsg)
        return rulesSet;
    return type != QtInfoMsg && Log::needsAttention(category);
}

HostLog::HostLog(const QString& path, bool verbose)
    : m_path(QFile::encodeName(path))
    , m_bVerbose(verbose)
    , m_bRulesSet(!qEnvironmentVariableIsEmpty("QT_LOGGING_RULES") || !qEnvironmentVariableIsEmpty("QT_LOGGING_CONF"))
{
    sdk::PrivateFiles::makeFolder(QFileInfo(path).absolutePath());
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!openLocked())
        fallBackLocked();
    // Set before the handler goes in; a line from another thread that arrives now waits for the
    // lock.
    s_active = this;
    m_previous = qInstallMessageHandler(&HostLog::handler);
}

HostLog::~HostLog()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    qInstallMessageHandler(m_previous);
    s_active = nullptr;
    // A run of repeats still open gets its summary here, while the descriptor is valid.
    toFileLocked(m_repeats.takeSummary());
    if (m_nFd >= 0)
        ::close(m_nFd);
}

void HostLog::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_active)
        s_active->writeLocked(type, context, message);
    else
        toStderr(qFormatLogMessage(type, context, Log::escapeControls(message)).toLocal8Bit() + '\n');
}

void HostLog::writeLocked(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Comes before the repeat check, so repeated lines are not collapsed on standard error.
    if (m_bAllToStderr || toStandardError(type, context.category, m_bVerbose, m_bRulesSet))
        toStderr(qFormatLogMessage(type, context, Log::escapeControls(message)).toLocal8Bit() + '\n');
    const QDateTime now = QDateTime::currentDateTime();
    if (m_nFd < 0 || m_repeats.repeats(type, context.category, message, now))
        return;
    // Closes the previous run ahead of the new line; toFileLocked() drops an empty summary.
    toFileLocked(m_repeats.takeSummary());
    toFileLocked(LogLine::format(now, type, context.category, message));
}

void HostLog::toFileLocked(const QByteArray& line)
{
    if (m_nFd < 0 || line.isEmpty())
        return;
    // With 1048000 bytes written, a 600-byte line makes 1048600, over 1048576, and rotates first.
    // An empty file is not rotated, even for a line longer than the limit.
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
    // Goes from the highest number down, .2 to .3 and then .1 to .2, so each target has already
    // been moved on, except .3, which is replaced.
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
    // The file may hold lines from an earlier run, and these count towards the rotation limit.
    m_nSize = ::fstat(m_nFd, &st) == 0 ? qint64(st.st_size) : 0;
    return true;
}

void HostLog::fallBackLocked()
{
    // Must directly follow the failed open, since the reason is read from errno.
    std::fprintf(stderr, "canopy: the log file %s cannot be opened: %s; messages go to standard error\n",
                 m_path.constData(), std::strerror(errno));
    m_bAllToStderr = true;
}

QByteArray HostLog::numbered(int n) const
{
    return m_path + '.' + QByteArray::number(n);
}
