// A process told apart from a later one that is given the same pid: its pid
// and the kernel's start time of it, in clock ticks since the boot. The text
// form is "<pid> <start time>".
#ifndef CANOPY_PROCESSIDENTITY_H
#define CANOPY_PROCESSIDENTITY_H

#include "CoreExport.h"

#include <QString>
#include <QtGlobal>

class CORE_EXPORT ProcessIdentity {
public:
    // This process; a null identity where the system does not tell.
    static ProcessIdentity Current();
    // The process that has the pid now; null when none runs (a zombie has
    // ended, only its parent has not collected it yet).
    static ProcessIdentity OfPid(qint64 pid);
    // An identity in its text form; null when the text is none.
    static ProcessIdentity FromText(const QString& text);

    ProcessIdentity() = default;

    bool IsNull() const { return m_nPid <= 0; }
    qint64 Pid() const { return m_nPid; }
    qint64 StartTicks() const { return m_nStartTicks; }
    QString Text() const;
    // True while the process is the one that runs under its pid.
    bool IsRunning() const;

    bool operator==(const ProcessIdentity& other) const
    {
        return m_nPid == other.m_nPid && m_nStartTicks == other.m_nStartTicks;
    }
    bool operator!=(const ProcessIdentity& other) const { return !(*this == other); }

private:
    ProcessIdentity(qint64 pid, qint64 startTicks)
        : m_nPid(pid)
        , m_nStartTicks(startTicks)
    {
    }

    static ProcessIdentity fromStat(qint64 pid, const char* statPath);

    qint64 m_nPid = 0;
    qint64 m_nStartTicks = 0;
};

#endif
