/*
 * Takes over Qt's message handler for the lifetime of a LogCapture and stores the messages with
 * their times replaced by a fixed text, so tests can compare whole lines. The handler is static
 * and finds its object through s_active; the earlier handler gets no lines until it is put back.
 * The handler locks s_activeMutex before the object's own mutex, while the readers take only the
 * latter.
 */
#include "LogCapture.h"

#include <QRegularExpression>
#include <cstdarg>
#include <cstdio>

LogCapture* LogCapture::s_active = nullptr;

namespace {
// Held while a line is captured and while a capture starts or ends, so a
// line logged on another thread never reaches a capture that is gone.
QMutex s_activeMutex;
}

LogCapture::LogCapture()
{
    QMutexLocker lock(&s_activeMutex);
    s_active = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    // Waits for a line being stored on another thread. A handler that gets the lock afterwards
    // finds s_active null and drops its line.
    QMutexLocker lock(&s_activeMutex);
    qInstallMessageHandler(m_previous);
    s_active = nullptr;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Matches times such as 12:34:56:789, with a colon before the milliseconds.
    static const QRegularExpression time(QStringLiteral("\\b\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d\\b"));
    QMutexLocker activeLock(&s_activeMutex);
    LogCapture* self = s_active;
    if (!self)
        return;
    // CANOPY_TEST_ECHO_LOG=1 also prints every captured line, for debugging.
    static const bool echo = qEnvironmentVariableIntValue("CANOPY_TEST_ECHO_LOG") == 1;
    // Printed with fprintf, since a Qt log call here would enter the handler again and block on
    // the mutex already held.
    if (echo)
        fprintf(stderr, "[log] %s\n", qPrintable(message));
    QString text = message;
    text.replace(time, QLatin1String(kTime));
    QMutexLocker lock(&self->m_mutex);
    self->m_entries.append({type, text});
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (const Entry& e : m_entries)
        out << e.text;
    return out;
}

QStringList LogCapture::lines(QtMsgType type) const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (const Entry& e : m_entries) {
        if (e.type == type)
            out << e.text;
    }
    return out;
}

bool LogCapture::has(const QString& line) const
{
    // Compares whole lines; matching() finds a part of one.
    return lines().contains(line);
}

bool LogCapture::has(QtMsgType type, const QString& line) const
{
    return lines(type).contains(line);
}

int LogCapture::count(const QString& line) const
{
    return lines().count(line);
}

QStringList LogCapture::matching(const QString& part) const
{
    return lines().filter(part);
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

QString LogCapture::expect(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    const QString s = QString::vasprintf(format, ap);
    va_end(ap);
    return s;
}
