/*
 * Runs a program in a temporary copy of the application folder and gathers what it writes.
 * prepare() has to come first, since the paths are built from the folder it makes; start() then
 * clears the gathered output and puts a new process in place of the earlier one. Output arrives
 * through the ready-read signals, and the waits and output() fetch what is still buffered. On
 * destruction the process ends first, then other programs from the copy, and the folder is removed
 * last.
 */
#include "HostRun.h"

#include "SoundServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTest>
#include <csignal>

bool HostRun::prepare()
{
    m_dir.reset(new QTemporaryDir);
    // app() does not exist yet at this point, so cp makes it the copy itself instead of putting
    // the folder inside it.
    if (!m_dir->isValid()
        || QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(CANOPY_APP_DIR), app()}) != 0
        || !QDir().mkpath(userData())) {
        qWarning("could not copy %s", CANOPY_APP_DIR);
        return false;
    }
    return true;
}

// reset() empties m_proc before it deletes the process, so a read signal sent during the deletion
// would reach slots that go through a null pointer; hence the disconnect before it.
HostRun::~HostRun()
{
    // A canopy still running is killed by the QProcess going; what it then
    // writes is no longer collected.
    if (m_proc)
        m_proc->disconnect(this);
    m_proc.reset();
    // A splash program left behind by a failing run is ours to end.
    for (qint64 pid : ourProcesses())
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    // Folders and files a test made unreadable are removed with the rest.
    if (m_dir)
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwX"), m_dir->path()});
}

QString HostRun::app() const
{
    return m_dir->path() + QStringLiteral("/app");
}

QString HostRun::appFile(const QString& relative) const
{
    return app() + QLatin1Char('/') + relative;
}

QString HostRun::userData() const
{
    return m_dir->path() + QStringLiteral("/userdata");
}

bool HostRun::write(const QString& relative, const QByteArray& content) const
{
    QFile f(appFile(relative));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

QProcessEnvironment HostRun::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CANOPY_USER_DATA"), userData());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A rules file named here would apply beside QT_LOGGING_RULES and could change which lines are
    // logged.
    env.remove(QStringLiteral("QT_LOGGING_CONF"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QLatin1String(kDebugRules));
    SoundServer::applyTo(env);
    return env;
}

bool HostRun::start(const QStringList& args, const QString& program, const QProcessEnvironment& env)
{
    m_stderr.clear();
    m_stdout.clear();
    m_proc.reset(new QProcess);
    m_proc->setProcessEnvironment(env.isEmpty() ? environment() : env);
    if (m_bDiscardErrors)
        m_proc->setStandardErrorFile(QProcess::nullDevice());
    // Cleared whether or not the start succeeds, so a request covers one start.
    m_bDiscardErrors = false;
    connect(m_proc.get(), &QProcess::readyReadStandardError, this,
            [this] { m_stderr += m_proc->readAllStandardError(); });
    connect(m_proc.get(), &QProcess::readyReadStandardOutput, this,
            [this] { m_stdout += m_proc->readAllStandardOutput(); });
    m_proc->start(program.isEmpty() ? appFile(QStringLiteral("canopy")) : program, args);
    if (!m_proc->waitForStarted(kStartMs)) {
        qWarning("%s", qPrintable(m_proc->errorString()));
        return false;
    }
    return true;
}

QByteArray HostRun::output()
{
    if (m_proc)
        m_stdout += m_proc->readAllStandardOutput();
    return m_stdout;
}

// With CANOPY_USER_DATA set the log file is in the user-data folder.
QString HostRun::logFile() const
{
    return userData() + QStringLiteral("/canopy.log");
}

// The files the log was rotated into first (oldest first), then the file in
// use: a run that logs much still reads as one log.
QByteArray HostRun::logged() const
{
    QByteArray all;
    // Reads canopy.log.9 down to canopy.log.1 and then, for 0, canopy.log itself; numbers that do
    // not exist fail to open and are skipped.
    for (int n = 9; n >= 0; --n) {
        QFile f(n == 0 ? logFile() : logFile() + QLatin1Char('.') + QString::number(n));
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

QString HostRun::tail() const
{
    return QString::fromLocal8Bit("--- standard error:\n" + m_stderr.right(1500) + "\n--- log file:\n"
                                  + logged().right(1500));
}

bool HostRun::waitForEnd(int ms)
{
    const bool ended = m_proc->waitForFinished(ms);
    if (!ended) {
        // The second wait lets the killed process be reaped. The result stays false, although the
        // process has ended by then.
        m_proc->kill();
        m_proc->waitForFinished(kStartMs);
    }
    m_stderr += m_proc->readAllStandardError();
    return ended;
}

bool HostRun::waitForLine(const QString& text)
{
    const QByteArray wanted = text.toLocal8Bit();
    // Both places are searched, because standard error may have been discarded for this run.
    const auto seen = [&] { return m_stderr.contains(wanted) || logged().contains(wanted); };
    (void)QTest::qWaitFor([&] { return seen() || m_proc->state() == QProcess::NotRunning; }, kStartMs);
    // The program may write the line and end at once, so the rest of the pipe is read and the
    // search made again; that search gives the result, not the wait.
    m_stderr += m_proc->readAllStandardError();
    return seen();
}

QList<qint64> HostRun::ourProcesses() const
{
    QList<qint64> out;
    if (!m_dir)
        return out;
    // The exe links in /proc hold resolved paths, so the copy's path is resolved too. The slash at
    // the end keeps a sibling such as "app2" from matching "app".
    const QString prefix = QFileInfo(app()).canonicalFilePath() + QLatin1Char('/');
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().indexOf(prefix) != 0)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The program name in parentheses may itself contain ")" or spaces, so the state letter is
        // counted from the last one: in "42 (a) b) S 1" that is at 8, and the S at 10.
        const int state = line.lastIndexOf(')') + 2;
        if (state < line.size() && line.at(state) != 'Z')
            out << pid;
    }
    return out;
}
