// Registry drop-ins: config/plugins.d/*.xml, read after pluginslib.xml and
// PluginsConfig.xml by the same readers, so that a plug-in installed on its
// own keeps its record and rules when the main files are rewritten.
#include "PluginContainer.h"
#include "PluginContainer_p.h"

#include "Log.h"
#include "UserPluginFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {
const char kSource[] = "src/core/PluginContainer/PluginContainer";
}

QStringList PluginContainer::GetDropInFiles(const QString& strPluginsFile)
{
    const QDir dir(QFileInfo(strPluginsFile).absolutePath() + QLatin1String("/plugins.d"));
    if (!dir.exists())
        return {};
    QStringList paths;
    const QStringList names =
        dir.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::CaseSensitive, QDir::Name);
    for (const QString& name : names)
        paths << dir.filePath(name);
    return paths;
}

// The records of every drop-in, in file-name order. A drop-in that cannot be
// read or is not well formed is skipped whole, with a warning; the others
// are still read. Nothing here counts as a configuration error: a drop-in
// never stops an installation from starting.
PluginContainerPrivate::DropIns PluginContainerPrivate::readDropInRecords(const QStringList& paths)
{
    DropIns dropIns;
    for (const QString& path : paths) {
        QByteArray content;
        if (readDropIn(path, content))
            dropIns.append({path, content});
    }
    return dropIns;
}

// Adds the drop-in's records when the whole file is well formed.
bool PluginContainerPrivate::readDropIn(const QString& path, QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CLOG_WARNING(Log::install, "%s: %s: %s cannot be opened (%s); the drop-in is skipped", kSource, "readDropIn",
                     CLOG_L8(path), CLOG_L8(file.errorString()));
        return false;
    }
    content = file.readAll();
    QXmlStreamReader xml(content);
    QList<PluginInfo*> records;
    QMutexLocker lock(&q->m_mutex);
    if (!readRegistry(xml, path, true, records)) {
        qDeleteAll(records);
        CLOG_WARNING(Log::install, "%s: %s: %s; the drop-in is skipped", kSource, "readDropIn", CLOG_L8(configErrorText(xml, path)));
        return false;
    }
    for (PluginInfo* info : qAsConst(records))
        addDropInRecord(info, path);
    CLOG_DEBUG(Log::container, "Parsing %s done... ", CLOG_L8(path));
    return true;
}

// The record already registered first wins: a drop-in record whose CLSID or
// name is taken is dropped with a warning. A record of the user's is marked
// as such.
void PluginContainerPrivate::addDropInRecord(PluginInfo* info, const QString& path)
{
    if (const PluginInfo* known = registeredAs(info)) {
        CLOG_WARNING(Log::install, "%s: %s: %s: the plug-in %s (%s) repeats the registered %s (%s); the registered one is kept",
                     kSource, "readDropIn", CLOG_L8(path), CLOG_L8(info->m_strName), CLOG_L8(info->m_strClsid),
                     CLOG_L8(known->m_strName), CLOG_L8(known->m_strClsid));
        delete info;
        return;
    }
    const bool user = UserPluginFolders::IsUserDropIn(path);
    if (user && claimsMainFrame(info, path)) {
        delete info;
        return;
    }
    q->m_pHashPlugins->insert(info->m_strClsid, info);
    q->m_pListPlugins->append(info);
    if (user)
        m_setUserPlugins.insert(info->m_strClsid);
}

const PluginInfo* PluginContainerPrivate::registeredAs(const PluginInfo* info) const
{
    if (const PluginInfo* known = q->m_pHashPlugins->value(info->m_strClsid))
        return known;
    if (info->m_strName.isEmpty())
        return nullptr;
    for (const PluginInfo* known : qAsConst(*q->m_pListPlugins)) {
        if (known->m_strName == info->m_strName)
            return known;
    }
    return nullptr;
}

// The rules of the drop-ins whose records were read, in the same order; they
// add to the rules of the same keys.
void PluginContainerPrivate::readDropInRules(const DropIns& dropIns)
{
    for (const auto& dropIn : dropIns) {
        m_strDropIn = dropIn.first;
        QXmlStreamReader xml(dropIn.second);
        readRules(xml, dropIn.first, true);
    }
    m_strDropIn.clear();
}

// A drop-in may add, but not take away the main frame: its remove rules for
// the main plug-in are ignored with a warning.
bool PluginContainerPrivate::keepsMainFrame(const QString& clsid)
{
    if (m_strDropIn.isEmpty() || clsid.isEmpty())
        return false;
    if (refusesUserRule(clsid))
        return true;
    const PluginInfo* main = findRecord(q->m_strMainPlugin);
    if (clsid != q->m_strMainPlugin && !(main && clsid == main->m_strClsid))
        return false;
    CLOG_WARNING(Log::install, "%s: %s: %s: the main plug-in %s cannot be removed by a drop-in; the rule is ignored", kSource,
                 "readDropInRules", CLOG_L8(m_strDropIn), CLOG_L8(clsid));
    return true;
}
