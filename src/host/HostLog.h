// The host's one Qt message handler, installed while the object lives.
//
// The log file gets every line that Qt's logging rules let through, one
// write per line (lines from several threads never mix), in LogLine's
// format; a run of identical messages is written once, and the line
// "<message> (repeated <n> times)" follows when the run ends.
//
// Standard error gets what a person must act on and nothing else: the
// warnings and errors of the categories Log::needsAttention names (the
// host's own, a broken installation, a user's file that cannot be read or
// written), a fatal error of any category, and the debug lines that
// QT_LOGGING_RULES or QT_LOGGING_CONF switched on. With `verbose` it gets
// every line. Its lines keep Qt's
// message pattern ("category: message", QT_MESSAGE_PATTERN).
//
// Before a line would take the file past kRotateBytes the file is rotated:
// canopy.log becomes canopy.log.1, .1 becomes .2, .2 becomes .3, and the
// oldest goes. The log file is created 0600, a folder made for it 0700. A
// log file that cannot be opened leaves every line to standard error, after
// one line that says so.
#ifndef CANOPY_HOSTLOG_H
#define CANOPY_HOSTLOG_H

#include "RepeatCount.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class HostLog {
public:
    static const qint64 kRotateBytes = 1024 * 1024;
    static const int kOldFiles = 3;

    // canopy.log in the state folder (sdk::UserFolders::stateFolder()).
    static QString defaultPath();
    // Debug lines only when someone asks for them: unless verbose, every
    // category's debug channel starts off. QT_LOGGING_RULES and
    // QT_LOGGING_CONF are applied after this, so a rule such as
    // "canopy.settings.debug=true" switches one back on.
    static void setDefaultRules(bool verbose);
    // Whether a line goes to standard error too (see above).
    static bool toStandardError(QtMsgType type, const char* category, bool verbose, bool rulesSet);

    HostLog(const QString& path, bool verbose);
    ~HostLog();

    bool isOpen() const { return m_nFd >= 0; }

private:
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;

    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    void writeLocked(QtMsgType type, const QMessageLogContext& context, const QString& message);
    void toFileLocked(const QByteArray& line);
    void rotateLocked();
    bool openLocked();
    void fallBackLocked();
    QByteArray numbered(int n) const;

    QByteArray m_path;
    int m_nFd = -1;
    qint64 m_nSize = 0;
    bool m_bVerbose = false;
    bool m_bRulesSet = false;
    bool m_bAllToStderr = false;
    RepeatCount m_repeats;
    QtMessageHandler m_previous = nullptr;
};

#endif
