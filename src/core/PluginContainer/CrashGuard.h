// The record of the plug-in the container is loading or initialising, kept
// in the user's state folder, so that the next start knows which plug-in a
// start died in: a crash, an abort, or a kill while its Init hung. It is
// written before a plug-in's library is loaded and before its Init, and
// removed once they returned; a plug-in loaded from inside another's Init
// takes the record over until it returns. Plug-ins the next start must
// still ask about (one whose Init threw, one this start left out without
// asking) are kept in it. One line per plug-in: its CLSID, a tab, its name.
// Each change replaces the whole record (sdk::PrivateFiles: a new private
// file renamed over the name), no fsync: a plug-in can only crash after that
// rename has returned. A record that is no regular file of the user's or is
// over 64 KiB is not read (sdk::UserFileReader): one warning, and the start
// goes on as without a record.
#ifndef CANOPY_CRASHGUARD_H
#define CANOPY_CRASHGUARD_H

#include "CoreExport.h"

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

    // The file: the user's state folder followed by "/crashguard".
    static QString recordPath();

    // The plug-ins the record names, as the previous start left it; the
    // record is emptied.
    QList<Entry> takeLastStart();
    // Keeps the plug-in in the record for the next start.
    void keep(const Entry& entry);

private:
    void save();

    QList<Entry> m_kept;
    QList<Entry> m_inside;
    bool m_bWarned = false;
};

#endif
