/*
 * Works out, for each distinct registered plug-in, which library file its url leads to and whether
 * that file would load. The run method goes through the registry's records, checkRecord resolves
 * the url to candidate files and picks the first with plug-in metadata, and checkLoad judges that
 * one by SDK version and by a trial load. Each stage stops at its first error, so one checked
 * record yields at most one error, shown at the place m_records gives for it.
 */
#include "LibraryCheck.h"

#include "Findings.h"
#include "LibraryProbe.h"
#include "PluginContainer.h"
#include "PluginSdkVersion.h"
#include "RecordCheck.h"
#include "Registry.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSet>

LibraryCheck::LibraryCheck(Findings& findings, const Registry& registry, const RecordCheck& records)
    : m_findings(findings)
    , m_registry(registry)
    , m_records(records)
{
}

void LibraryCheck::run()
{
    QSet<QString> seen;
    for (const PluginInfo& record : m_registry.records()) {
        // Records equal in class id and url are checked once. The line feed keeps the two parts
        // apart, so "a" with "bc" and "ab" with "c" stay different keys; the same class id with
        // another url is checked again.
        const QString key = record.m_strClsid + QLatin1Char('\n') + record.m_strUrl;
        if (!seen.contains(key))
            checkRecord(record);
        seen.insert(key);
    }
}

void LibraryCheck::checkRecord(const PluginInfo& record)
{
    const Place at = m_records.urlPlace(record.m_strClsid);
    const QString plugin = record.m_strName.isEmpty() ? record.m_strClsid : record.m_strName;
    if (record.m_strUrl.isEmpty()) {
        m_findings.error("library-missing", at.file, at.pos,
                         QStringLiteral("the plug-in %1 has an empty url: no library is ever loaded").arg(plugin));
        return;
    }
    const QStringList files = m_registry.container().GetLibraryFiles(record.m_strUrl);
    if (files.isEmpty()) {
        m_findings.error("library-missing", at.file, at.pos,
                         QStringLiteral("no library for the url %1 of the plug-in %2 in the application folder: "
                                        "it can never be loaded")
                             .arg(record.m_strUrl, plugin));
        return;
    }
    const QString first = QFileInfo(files.first()).fileName();
    // Without a library named exactly after the url, the look-up falls back
    // to those whose names start with it.
    if (QFileInfo(files.first()).completeBaseName() != record.m_strUrl) {
        // Another record whose url equals this file's base name owns it, which is an error, as
        // that plug-in's library would be taken. With no owner the file counts as a renamed
        // library: it gets a warning, and the load checks below still run.
        const QString owner = ownerOf(files.first(), record.m_strClsid);
        if (!owner.isEmpty()) {
            m_findings.error("library-prefix", at.file, at.pos,
                             QStringLiteral("no library of its own for the url %1: the look-up takes %2, the "
                                            "library of the plug-in %3")
                                 .arg(record.m_strUrl, first, owner));
            return;
        }
        m_findings.warning("library-fallback", at.file, at.pos,
                           QStringLiteral("no library is named %1.so: the look-up falls back to %2, whose name only "
                                          "starts with the url, and loads it as the plug-in %3")
                               .arg(record.m_strUrl, first, plugin));
    }
    QString error;
    // The first candidate with metadata settles the result, and later ones are not looked at. If
    // none has any, the first non-empty loader message is kept for the finding.
    for (const QString& file : files) {
        QPluginLoader loader(file);
        const QJsonObject metaData = loader.metaData();
        if (metaData.isEmpty()) {
            if (error.isEmpty())
                error = loader.errorString();
            continue;
        }
        checkLoad(file, metaData, plugin, at);
        return;
    }
    m_findings.error("library-not-plugin", at.file, at.pos,
                     QStringLiteral("%1, the library of the plug-in %2, is not a Qt plug-in (it has no plug-in "
                                    "metadata): it cannot be loaded (%3)")
                         .arg(first, plugin, error));
}

// The library the container would load: refused for another SDK, or not
// loadable (tried in a child process, so none of its code runs here).
void LibraryCheck::checkLoad(const QString& file, const QJsonObject& metaData, const QString& plugin, const Place& at)
{
    const QString name = QFileInfo(file).fileName();
    // This needs just the metadata already read, so a refused library is reported here and does
    // not reach the trial load.
    const QString refusal = PluginSdkVersion::Refusal(PluginSdkVersion::Recorded(metaData));
    if (!refusal.isEmpty()) {
        m_findings.error("library-sdk-version", at.file, at.pos,
                         QStringLiteral("%1, the library of the plug-in %2, is not loaded: %3").arg(name, plugin, refusal));
        return;
    }
    const QString error = LibraryProbe::LoadError(file);
    if (!error.isEmpty())
        m_findings.error("library-not-loadable", at.file, at.pos,
                         QStringLiteral("%1, the library of the plug-in %2, cannot be loaded: %3").arg(name, plugin, error));
}

QString LibraryCheck::ownerOf(const QString& file, const QString& except) const
{
    // completeBaseName cuts at the last dot, so Dial.Ext.so gives Dial.Ext, which must equal the
    // url exactly. Records with the asking plug-in's own class id are skipped, and an empty result
    // means that no other plug-in claims the file.
    const QString base = QFileInfo(file).completeBaseName();
    for (const PluginInfo& other : m_registry.records()) {
        if (other.m_strClsid != except && other.m_strUrl == base)
            return other.m_strName.isEmpty() ? other.m_strClsid : other.m_strName;
    }
    return QString();
}
