// The record of the plug-in the container is loading or initialising, kept
// in the user's state folder, so that the next start knows which plug-in a
// start died in: a crash, an abort, or a kill while its Init hung. It is
// written before a plug-in's library is loaded and before its Init, and
// removed once they returned; a plug-in loaded from inside another's Init
// takes the record over until it returns. Plug-ins the next start must
// still ask about (one whose Init threw, one this start left out without
// asking) are kept in it. One line per plug-in: its CLSID, a tab, its name,
// a tab and the process that wrote the record (ProcessIdentity's text: pid
// and start time). A record without the process, as earlier versions wrote
// it, is read as one of a process that is gone.
//
// Each change replaces the whole record (sdk::PrivateFiles: a new private
// file renamed over the name), no fsync: a plug-in can only crash after that
// rename has returned. Where the folder forbids replacing or removing the
// record but the file can be written, it is written in place, and emptied
// instead of removed. A record that is no regular file of the user's or is
// over 64 KiB is not read (sdk::UserFileReader): one warning, and the start
// goes on as without a record.
//
// Only the process that made the guard writes or removes the record: a child
// forked inside a plug-in's Init leaves it to its parent. The record of
// another process that still runs (another start on the same state folder)
// names a plug-in that is still inside, not one that stopped a start: it is
// left to that process.
#ifndef CANOPY_CRASHGUARD_H
#define CANOPY_CRASHGUARD_H

#include "CoreExport.h"
#include "ProcessIdentity.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CORE_EXPORT CrashGuard {
public:
    struct Entry {
        QString clsid;
        QString name;
    };

    // While it lives, the record names the plug-in.
    class Scope {
    public:
        Scope(CrashGuard& guard, const QString& clsid, const QString& name);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CrashGuard& m_guard;
    };

    CrashGuard();

    // The file: the user's state folder followed by "/crashguard".
    static QString recordPath();

    // The plug-ins the record names, as the previous start left it; the
    // record is emptied. None when the record is another running process's,
    // or when it can be neither removed nor emptied: this start could not
    // take the answer off the record, so the question would come at every
    // start.
    QList<Entry> takeLastStart();
    // Keeps the plug-in in the record for the next start.
    void keep(const Entry& entry);

private:
    void save();
    QByteArray content(const QList<Entry>& entries) const;
    bool firstWarning();

    // This process: the one that writes the record, and its pid, also where
    // the system tells no more of it.
    ProcessIdentity m_writer;
    qint64 m_nPid;
    QList<Entry> m_kept;
    QList<Entry> m_inside;
    bool m_bWarned = false;
};

#endif
