// The host's one Qt message handler, installed while the object lives.
// Every line goes to the log file, appended with one write per line (lines
// from several threads never mix); warnings and above also go to standard
// error, every line does with `verbose` or when the user set QT_LOGGING_RULES.
// Before a line would take the file past kRotateBytes the file is rotated:
// canopy.log becomes canopy.log.1, .1 becomes .2, .2 becomes .3, and the
// oldest goes. The log file is created 0600, a folder made for it 0700. A
// log file that cannot be opened leaves every line to standard error, after
// one line that says so.
#ifndef CANOPY_HOSTLOG_H
#define CANOPY_HOSTLOG_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class HostLog {
public:
    static const qint64 kRotateBytes = 1024 * 1024;
    static const int kOldFiles = 3;

    // canopy.log in the state folder (sdk::UserFolders::stateFolder()).
    static QString defaultPath();

    HostLog(const QString& path, bool verbose);
    ~HostLog();

    bool isOpen() const { return m_nFd >= 0; }

private:
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;

    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    void writeLocked(QtMsgType type, const QByteArray& line);
    void rotateLocked();
    bool openLocked();
    void fallBackLocked();
    QByteArray numbered(int n) const;

    QByteArray m_path;
    int m_nFd = -1;
    qint64 m_nSize = 0;
    bool m_bAllToStderr = false;
    QtMessageHandler m_previous = nullptr;
};

#endif
