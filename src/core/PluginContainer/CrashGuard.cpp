#include "CrashGuard.h"

#include "Log.h"
#include "PrivateFiles.h"
#include "UserFileReader.h"
#include "UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace {
const char kSource[] = "src/core/PluginContainer/CrashGuard";
const char kRecord[] = "/crashguard";
// A record names a few plug-ins; a larger file is no record of ours.
const qint64 kSizeCap = 64 * 1024;

// What a record says: the plug-ins and the process that wrote it (null in a
// record of an earlier version).
struct Record {
    QList<CrashGuard::Entry> entries;
    ProcessIdentity writer;
};

// The record lives in the user's state folder, made here when missing.
QString stateFolder()
{
    const QString dir = sdk::UserFolders::stateFolder();
    sdk::PrivateFiles::makeFolder(dir);
    return QDir::cleanPath(dir);
}

// The record's content; empty when there is none or it is not read.
QByteArray readRecord(const QString& path)
{
    QByteArray content;
    QString why;
    if (sdk::UserFileReader::read(path, kSizeCap, &content, &why) == sdk::UserFileReader::Refused)
        CLOG_WARNING(Log::storage, "%s: %s: the crash record %s is not read: %s; this start takes it for no record", kSource,
                     "takeLastStart", CLOG_L8(path), CLOG_L8(why));
    return content;
}

Record parse(const QByteArray& content)
{
    Record record;
    const QList<QByteArray> lines = content.split('\n');
    for (const QByteArray& line : lines) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        const QString clsid = fields.value(0).trimmed();
        if (clsid.isEmpty())
            continue;
        record.entries.append({clsid, fields.value(1).trimmed()});
        if (record.writer.IsNull())
            record.writer = ProcessIdentity::FromText(fields.value(2).trimmed());
    }
    return record;
}

// Replaced, or written in place where the folder forbids replacing it.
bool store(const QString& path, const QByteArray& content, QString* error)
{
    if (sdk::PrivateFiles::replace(path, content, false, error))
        return true;
    QString ignored;
    return sdk::PrivateFiles::overwrite(path, content, &ignored);
}
}

CrashGuard::Scope::Scope(CrashGuard& guard, const QString& clsid, const QString& name)
    : m_guard(guard)
{
    m_guard.m_inside.append({clsid, name});
    m_guard.save();
}

CrashGuard::Scope::~Scope()
{
    // Drops the newest entry, so scopes must end in the reverse order of their creation. The save
    // then names the outer plug-in again, if there is one.
    m_guard.m_inside.removeLast();
    m_guard.save();
}

CrashGuard::CrashGuard()
    : m_writer(ProcessIdentity::Current())
    , m_nPid(QCoreApplication::applicationPid())
{
}

QString CrashGuard::recordPath()
{
    return stateFolder() + QLatin1String(kRecord);
}

// A record this process wrote comes from an earlier container of it, which
// has ended: it is taken like one of a process that is gone.
QList<CrashGuard::Entry> CrashGuard::takeLastStart()
{
    const QString path = recordPath();
    const Record last = parse(readRecord(path));
    m_kept.clear();
    if (!last.entries.isEmpty() && last.writer.Pid() != m_nPid && last.writer.IsRunning()) {
        CLOG_WARNING(Log::storage, "%s: %s: the crash record %s was written by process %lld, which still runs: no plug-in stopped "
                     "a start; the record is left to it",
                     kSource, "takeLastStart", CLOG_L8(path), last.writer.Pid());
        return QList<Entry>();
    }
    QString error;
    if (!sdk::PrivateFiles::remove(path, &error)) {
        if (firstWarning())
            CLOG_WARNING(Log::storage, "%s: %s: the crash record %s can be neither removed nor emptied: %s; the plug-ins it names "
                         "are not asked about, and a plug-in that stops a start is not recognised at the next one",
                         kSource, "takeLastStart", CLOG_L8(path), CLOG_L8(error));
        return QList<Entry>();
    }
    return last.entries;
}

void CrashGuard::keep(const Entry& entry)
{
    // A CLSID is kept once; the first entry's name stays.
    for (const Entry& kept : qAsConst(m_kept)) {
        if (kept.clsid == entry.clsid)
            return;
    }
    m_kept.append(entry);
    save();
}

// The kept plug-ins and the one being loaded or initialised now; no file
// when there is none (whatever stood at the name, a link is removed, never
// its target). A child forked inside a plug-in's Init runs this too, when
// it returns from the Init: the record is its parent's.
void CrashGuard::save()
{
    if (QCoreApplication::applicationPid() != m_nPid)
        return;
    QList<Entry> entries = m_kept;
    if (!m_inside.isEmpty())
        entries.append(m_inside.last());
    const QString path = recordPath();
    QString error;
    if (entries.isEmpty()) {
        if (!sdk::PrivateFiles::remove(path, &error) && firstWarning())
            CLOG_WARNING(Log::storage, "%s: %s: the crash record %s can be neither removed nor emptied: %s; the next start does "
                         "not ask about the plug-ins it names",
                         kSource, "save", CLOG_L8(path), CLOG_L8(error));
        return;
    }
    if (!store(path, content(entries), &error) && firstWarning())
        CLOG_WARNING(Log::storage, "%s: %s: cannot write %s: %s; a plug-in that stops a start is not recognised at the next one",
                     kSource, "save", CLOG_L8(path), CLOG_L8(error));
}

QByteArray CrashGuard::content(const QList<Entry>& entries) const
{
    const QByteArray writer = m_writer.IsNull() ? QByteArray() : '\t' + m_writer.Text().toUtf8();
    QByteArray out;
    for (const Entry& entry : entries)
        out += entry.clsid.toUtf8() + '\t' + entry.name.toUtf8() + writer + '\n';
    return out;
}

// The guard says once per start that it cannot keep its record.
bool CrashGuard::firstWarning()
{
    const bool first = !m_bWarned;
    m_bWarned = true;
    return first;
}
