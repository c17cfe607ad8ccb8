// The host program `canopy` run from a fresh copy of the application folder,
// offscreen, with a user-data folder of its own (where its log file is too);
// its standard error and standard output are collected. A run that does not end within its bound is killed and counts
// as a hang. Processes of ours (any program started from the copy) left
// running are ended when the HostRun goes.
#ifndef CANOPY_TEST_HOSTRUN_H
#define CANOPY_TEST_HOSTRUN_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class HostRun : public QObject {
public:
    // Generous bounds: a hang fails the test instead of blocking it.
    static const int kStartMs = 30000;
    static const int kEndMs = 60000;

    // Copies the application folder; false (with a warning) when it could not.
    bool prepare();
    ~HostRun() override;

    QString app() const;
    QString appFile(const QString& relative) const;
    QString userData() const;
    // Replaces a file of the copy.
    bool write(const QString& relative, const QByteArray& content) const;

    // The logging rule of environment(): the framework's debug lines, which
    // tests wait for, in the log file (and so on standard error too).
    static constexpr const char* kDebugRules = "canopy.*.debug=true";

    // Offscreen, with the run's user-data folder, kDebugRules instead of
    // the user's logging rules, and sound as the test plays it
    // (SoundServer.h). A test of what a start writes by default removes
    // QT_LOGGING_RULES again.
    QProcessEnvironment environment() const;
    // Starts canopy of the copy (or the program) with the arguments, in the
    // environment (environment() when empty).
    bool start(const QStringList& args, const QString& program = QString(),
               const QProcessEnvironment& env = QProcessEnvironment());
    // The next start's standard error goes nowhere instead of into a pipe:
    // for a test that floods canopy while it cannot read the pipe (a full
    // one would block canopy). Its lines are still in the log file.
    void discardErrorOutput() { m_bDiscardErrors = true; }
    // True once it ended; false when the bound passed: then it is killed.
    bool waitForEnd(int ms = kEndMs);
    // True once canopy has written the text to standard error or its log
    // file; false when it ended or the bound passed.
    bool waitForLine(const QString& text);
    QProcess* process() const { return m_proc.get(); }
    QByteArray errorOutput() const { return m_stderr; }
    QByteArray output();
    QString logFile() const;
    QByteArray logged() const;
    QString tail() const;

    // Running processes (zombies aside) whose program lies in the copy.
    QList<qint64> ourProcesses() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_proc;
    QByteArray m_stderr;
    bool m_bDiscardErrors = false;
    QByteArray m_stdout;
};

#endif
