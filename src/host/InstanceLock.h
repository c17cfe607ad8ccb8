// One canopy per user-data folder. The canopy that runs holds a lock on a
// file (flock: a canopy that is killed leaves no lock behind) and answers
// other starts on a local socket beside it (InstanceServer). Both are named
// after the user-data folder, "instance-<digest of its canonical path>" with
// ".lock" and ".socket", in the folder canopy/ of $XDG_RUNTIME_DIR, or in
// instance/ of the state folder where there is no runtime folder. The folder
// is the user's, 0700; the files are 0600. The lock file stays when canopy
// ends; the socket that a killed canopy left behind is replaced by the next
// canopy that holds the lock.
#ifndef CANOPY_INSTANCELOCK_H
#define CANOPY_INSTANCELOCK_H

#include <QString>

class InstanceLock {
public:
    enum Status {
        Held,        // this start is the one
        Busy,        // another canopy holds it
        Unavailable  // no lock can be had here; error() says why
    };

    InstanceLock();
    ~InstanceLock();

    // Takes the lock unless another process has it; never waits.
    Status acquire();
    bool isHeld() const { return m_nFd >= 0; }
    QString lockPath() const;
    QString socketPath() const;
    QString error() const { return m_strError; }

private:
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Status unavailable(const QString& why);

    QString m_strBase;
    QString m_strError;
    int m_nFd = -1;
};

#endif
