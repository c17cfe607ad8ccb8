// A start of canopy while another one runs for the same user data: it hands
// its request over to that one (InstanceProtocol) and ends, saying in one
// line on standard error what came of it. Every such start brings the
// running canopy's window to the front; with --screenshot the running one
// also saves its window's picture to the file (a full path from here, as
// the running canopy has a working folder of its own), and the exit code is
// the screenshot's. --safe-mode needs a start of its own, as do --quiet,
// --verbose and --profile, which change nothing in a canopy that runs.
// Needs no display.
#ifndef CANOPY_HANDOVER_H
#define CANOPY_HANDOVER_H

#include <QByteArray>
#include <QString>

class HostOptions;
class InstanceLock;
class LocalStream;

class HandOver {
public:
    // Exit code when the running canopy does not answer.
    static const int kNoAnswer = 1;

    explicit HandOver(const HostOptions& options);

    // The exit code. When the running canopy ended meanwhile, this start
    // takes the lock instead (lock.isHeld()) and is to go on as the one.
    int run(InstanceLock& lock);

private:
    bool connectTo(LocalStream& socket, InstanceLock& lock) const;
    QByteArray answerTo(LocalStream& socket) const;
    int report(const QByteArray& answer) const;

    QString m_strFile;
    bool m_bSafeMode;
};

#endif
