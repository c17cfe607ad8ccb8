#include "CrashGuard.h"

#include "Log.h"
#include "PrivateFiles.h"
#include "UserFileReader.h"
#include "UserFolders.h"

#include <QDir>
#include <QFile>

namespace {
const char kSource[] = "src/core/PluginContainer/CrashGuard";
const char kRecord[] = "/crashguard";
// A record names a few plug-ins; a larger file is no record of ours.
const qint64 kSizeCap = 64 * 1024;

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
        CLOG_WARNING("%s: %s: the crash record %s is not read: %s; this start takes it for no record", kSource,
                     "takeLastStart", CLOG_L8(path), CLOG_L8(why));
    return content;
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
    m_guard.m_inside.removeLast();
    m_guard.save();
}

QString CrashGuard::recordPath()
{
    return stateFolder() + QLatin1String(kRecord);
}

QList<CrashGuard::Entry> CrashGuard::takeLastStart()
{
    QList<Entry> entries;
    const QList<QByteArray> lines = readRecord(recordPath()).split('\n');
    for (const QByteArray& line : lines) {
        const QString text = QString::fromUtf8(line);
        const QString clsid = text.section(QLatin1Char('\t'), 0, 0).trimmed();
        if (!clsid.isEmpty())
            entries.append({clsid, text.section(QLatin1Char('\t'), 1).trimmed()});
    }
    m_kept.clear();
    save();
    return entries;
}

void CrashGuard::keep(const Entry& entry)
{
    for (const Entry& kept : qAsConst(m_kept)) {
        if (kept.clsid == entry.clsid)
            return;
    }
    m_kept.append(entry);
    save();
}

// The kept plug-ins and the one being loaded or initialised now; no file
// when there is none (whatever stood at the name, a link is removed, never
// its target).
void CrashGuard::save()
{
    QList<Entry> entries = m_kept;
    if (!m_inside.isEmpty())
        entries.append(m_inside.last());
    const QString path = recordPath();
    if (entries.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QByteArray content;
    for (const Entry& entry : qAsConst(entries))
        content += entry.clsid.toUtf8() + '\t' + entry.name.toUtf8() + '\n';
    QString error;
    if (!sdk::PrivateFiles::replace(path, content, false, &error) && !m_bWarned) {
        m_bWarned = true;
        CLOG_WARNING("%s: %s: cannot write %s: %s; a plug-in that stops a start is not recognised at the next one",
                     kSource, "save", CLOG_L8(path), CLOG_L8(error));
    }
}
