// Reading pluginslib.xml (the registry) and PluginsConfig.xml (the rules).
#include "PluginContainer.h"
#include "PluginContainer_p.h"

#include "Log.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {
// Turns the registry and rules XML into the container's records and rule tables with one forward
// pass of a stream reader each. Records must come first: a rule is stored only when isPluginInList
// finds its CLSID, so rules read against an empty registry would be dropped. readRegistry and
// readRules serve the main files and the drop-ins alike, and each steps over the section of a
// drop-in that belongs to the other. What was read before an XML error is kept, and for the main
// files the error is added to the text GetConfigError returns.
const char kSource[] = "src/core/PluginContainer/PluginContainer";
// The two parts of a registry drop-in.
const char kRecordsSection[] = "plugins";
const char kRulesSection[] = "config";

// Exact and case-sensitive: "True", "1" or a value with spaces around it count as false.
bool isTrue(const QString& text)
{
    return text == QLatin1String("true");
}

// Opens a configuration file, with the readers' two failure lines; error
// says why the file could not be opened.
bool openConfig(QFile& file, const QString& path, QString& error)
{
    if (!file.exists()) {
        CLOG_DEBUG(Log::container, "File %s does not exist", CLOG_L8(path));
        error = path + QStringLiteral(": the file does not exist");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        CLOG_DEBUG(Log::container, "Failed to open file %s", CLOG_L8(path));
        error = path + QStringLiteral(": the file cannot be opened: ") + file.errorString();
        return false;
    }
    return true;
}

// The XML error line: each part followed by one space.
void logXmlError(const QXmlStreamReader& xml, const QString& path, const char* error, const char* column)
{
    const QStringList parts = {QLatin1String(error), xml.errorString(), QStringLiteral(" in file "), path,
                               QStringLiteral(" at line "), QString::number(xml.lineNumber()),
                               QLatin1String(column), QString::number(xml.columnNumber())};
    QString line;
    for (const QString& part : parts)
        line += part + QLatin1Char(' ');
    CLOG_DEBUG(Log::container, "%s", CLOG_L8(line));
}

// The add and remove elements of a device, IMSI, GID or customize element,
// up to the next closing plugin tag: f(add, clsid) for each.
template <typename F>
void readAddRemove(QXmlStreamReader& xml, F f)
{
    // Starts inside the enclosing element and ends at the first closing plugin tag, so the add and
    // remove elements must stand inside one plugin element; those in a second one are not read by
    // this call. An XML error also ends the loop, because atEnd then returns true.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("plugin"))
            return;
        if (!xml.isStartElement())
            continue;
        const bool add = xml.name() == QLatin1String("add");
        if (add || xml.name() == QLatin1String("remove"))
            f(add, xml.attributes().value(QLatin1String("clsid")).toString());
    }
}
}

bool PluginContainer::populatePluginInfo(QString path)
{
    QMutexLocker lock(&m_mutex);
    QFile file(path);
    QString error;
    if (!openConfig(file, path, error)) {
        d->noteConfigError(error);
        return false;
    }
    QXmlStreamReader xml(&file);
    QList<PluginInfo*> records;
    const bool read = d->readRegistry(xml, path, false, records);
    // Records read before an error are kept.
    for (PluginInfo* info : qAsConst(records)) {
        // For a CLSID that occurs twice the hash ends with the later record while the list holds
        // both, so a lookup by CLSID finds the last one.
        m_pHashPlugins->insert(info->m_strClsid, info);
        m_pListPlugins->append(info);
    }
    if (!read) {
        d->noteConfigError(d->configErrorText(xml, path));
        return false;
    }
    CLOG_DEBUG(Log::container, "Parsing %s done... ", CLOG_L8(path));
    return true;
}

// The main plug-in and the plugin records of a registry file, to its end (so
// an error anywhere in the file is seen). A drop-in names no main plug-in,
// and its rules section (a config element) is left to the rules reader.
bool PluginContainerPrivate::readRegistry(QXmlStreamReader& xml, const QString& path, bool dropIn, QList<PluginInfo*>& records)
{
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (dropIn && xml.name() == QLatin1String(kRulesSection)) {
            // A drop-in's rules contain plugin elements too; without the skip each would be taken
            // for the start of a record.
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("mainplugin")) {
            if (dropIn) {
                CLOG_WARNING(Log::install, "%s: %s: %s: a drop-in cannot choose the main plug-in; its mainplugin is ignored",
                             kSource, "readRegistry", CLOG_L8(path));
                xml.skipCurrentElement();
                continue;
            }
            q->m_strMainPlugin = xml.readElementText();
            CLOG_DEBUG(Log::container, "%s: %s: m_strMainPlugin = %s", kSource, "populatePluginInfo", CLOG_L8(q->m_strMainPlugin));
        } else if (xml.name() == QLatin1String("plugin")) {
            PluginInfo* info = readPluginElement(xml);
            if (!info) {
                CLOG_DEBUG(Log::container, "%s: %s: pPluginInfo is NULL", kSource, "populatePluginInfo");
                continue;
            }
            records.append(info);
        }
    }
    if (xml.hasError()) {
        logXmlError(xml, path, "Error: ", ",column ");
        return false;
    }
    return true;
}

// One record: the children up to the static element, which ends it. Without
// a static element the record runs on into the next plugin element; at the
// end of the file it is completed with static false. A broken file gives no
// record.
PluginInfo* PluginContainerPrivate::readPluginElement(QXmlStreamReader& xml)
{
    QString name, clsid, url;
    int type = 0;
    bool active = false, settingTitle = false, isStatic = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto tag = xml.name();
        // A nested or following plugin start tag does not begin a new record here: the fields
        // already read stay, and later ones overwrite them until a static element comes.
        if (tag == QLatin1String("plugin"))
            continue;
        if (tag == QLatin1String("name")) {
            name = xml.readElementText();
        } else if (tag == QLatin1String("clsid")) {
            clsid = xml.readElementText();
        } else if (tag == QLatin1String("url")) {
            url = xml.readElementText();
            // The url loses its first ".\" and its first ".dll", which leaves a path without
            // platform suffix: .\plugins\Dial.dll becomes plugins\Dial.dll and then plugins\Dial.
            // Either part may be missing.
            const int dot = url.indexOf(QLatin1String(".\\"));
            if (dot >= 0)
                url.remove(dot, 2);
            const int dll = url.indexOf(QLatin1String(".dll"));
            if (dll >= 0)
                url.remove(dll, 4);
        } else if (tag == QLatin1String("active")) {
            active = isTrue(xml.readElementText());
        } else if (tag == QLatin1String("type")) {
            // Text that is no number gives 0, the type of a UI plug-in.
            type = xml.readElementText().toInt();
        } else if (tag == QLatin1String("setting_title")) {
            settingTitle = isTrue(xml.readElementText());
        } else if (tag == QLatin1String("static")) {
            isStatic = isTrue(xml.readElementText());
            // Ends the record, so static has to be the last child: fields after it are passed over
            // by readRegistry, which acts on none of their names.
            break;
        } else {
            // Skips the whole unknown element, so that a name or url nested in it does not
            // overwrite the record's own.
            xml.skipCurrentElement();
        }
    }
    // Also true for a file cut off inside the record, which would otherwise yield a half-filled
    // one.
    if (xml.hasError())
        return nullptr;
    return new PluginInfo(name, clsid, url, type, active, isStatic, settingTitle, false);
}

void PluginContainer::populatePluginsConfig(QString path)
{
    QFile file(path);
    QString error;
    if (!openConfig(file, path, error)) {
        d->noteConfigError(error);
        return;
    }
    QXmlStreamReader xml(&file);
    // No lock is taken here for the rule tables; isPluginInList and removePluginInfo lock the
    // registry for each rule. Rules read before an error stay in force.
    if (!d->readRules(xml, path, false)) {
        d->noteConfigError(d->configErrorText(xml, path));
        return;
    }
    CLOG_DEBUG(Log::container, "Parsing %s done... ", CLOG_L8(path));
}

// The rule elements of a rules file; in a drop-in, its records section (a
// plugins element) is the registry reader's.
bool PluginContainerPrivate::readRules(QXmlStreamReader& xml, const QString& path, bool dropIn)
{
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto tag = xml.name();
        const QString name = xml.attributes().value(QLatin1String("name")).toString();
        if (dropIn && tag == QLatin1String(kRecordsSection)) {
            xml.skipCurrentElement();
        } else if (tag == QLatin1String("common")) {
            readCommonElements(xml);
        } else if (tag == QLatin1String("device")) {
            q->readDeviceElements(name, xml);
        } else if (tag == QLatin1String("IMSI")) {
            // The prefix keeps the key apart from plain device names and lets ruleMatches
            // recognise it: name 12345 is stored as IMSI12345, which the key IMSI1234567 then
            // contains.
            q->readDeviceElements(QStringLiteral("IMSI") + name, xml);
        } else if (tag == QLatin1String("GID")) {
            q->m_listGIDGroups.append(name);
            q->readDeviceElements(QStringLiteral("GID") + name, xml);
        } else if (tag == QLatin1String("customize")) {
            // Only the section of the configured operator counts; skipping another one whole keeps
            // the elements inside it from being read as rules.
            if (name == q->m_strCustomizeName)
                q->readCustomizeElements(xml);
            else
                xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) {
        logXmlError(xml, path, "Error:", ", column ");
        return false;
    }
    return true;
}

void PluginContainerPrivate::readCommonElements(QXmlStreamReader& xml)
{
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("common"))
            return;
        if (!xml.isStartElement() || xml.name() != QLatin1String("item"))
            continue;
        const QString clsid = xml.attributes().value(QLatin1String("clsid")).toString();
        // An item whose CLSID is not registered is passed over and leaves no rule.
        if (!q->isPluginInList(clsid) || refusesUserRule(clsid))
            continue;
        // The set and the "common" rules must name the same CLSIDs:
        // updateCommonOperatorCustomization walks the set, while IsCustomizationForDevice relies
        // on both.
        q->m_pSetCommon->insert(clsid);
        q->m_pHashEnable->insert(QStringLiteral("common"), clsid);
    }
}

void PluginContainer::readDeviceElements(const QString& key, QXmlStreamReader& xml)
{
    readAddRemove(xml, [&](bool add, const QString& clsid) {
        if (add) {
            if (!d->refusesUserRule(clsid))
                addToDisEnableList(key, m_pHashEnable, clsid, true);
        } else if (!d->keepsMainFrame(clsid))
            addToDisEnableList(key, m_pHashDisable, clsid, false);
    });
}

void PluginContainer::readCustomizeElements(QXmlStreamReader& xml)
{
    readAddRemove(xml, [&](bool add, const QString& clsid) {
        if (add) {
            if (!isPluginInList(clsid) || d->refusesUserRule(clsid))
                return;
            // Stored as a common rule, so the operator's addition holds for every device unless
            // the device's own rules remove it.
            m_pHashEnable->insert(QStringLiteral("common"), clsid);
            m_pSetCommon->insert(clsid);
            CLOG_DEBUG(Log::container, "readCustomizeElements: %s will be enabled by default", CLOG_L8(clsid));
        } else if (!d->keepsMainFrame(clsid)) {
            CLOG_DEBUG(Log::container, "readCustomizeElements: %s will be removed", CLOG_L8(clsid));
            // Stronger than a disable rule: the record itself goes, so a later rule for the CLSID
            // is not stored, and rules already stored for it find no record and do nothing.
            removePluginInfo(clsid);
        }
    });
}

bool PluginContainer::isPluginInList(QString clsid)
{
    QMutexLocker lock(&m_mutex);
    return m_pHashPlugins->contains(clsid);
}

// The flag only chooses the words of the log line; the table decides.
void PluginContainer::addToDisEnableList(QString key, RuleTable* table, QStringView clsid, bool enable)
{
    const QString id = clsid.toString();
    if (isPluginInList(id)) {
        // A repeated rule is stored again, which changes no result: applying it twice sets the
        // same flag.
        table->insert(key, id);
        CLOG_DEBUG(Log::container, "readDeviceElements: %s: %s need to enable %s plugin", CLOG_L8(key),
                   enable ? "Enabling" : "Disabling", CLOG_L8(id));
    } else {
        CLOG_DEBUG(Log::container, "readDeviceElements: %s: have to %s %s, but not in list", CLOG_L8(key),
                   enable ? "enable" : "disable", CLOG_L8(id));
    }
}

void PluginContainer::removePluginInfo(QString clsid)
{
    QMutexLocker lock(&m_mutex);
    PluginInfo* info = m_pHashPlugins->value(clsid);
    if (!info)
        return;
    // Taken out of both tables before it is deleted, since both hold the same raw pointer.
    m_pListPlugins->removeOne(info);
    m_pHashPlugins->remove(clsid);
    delete info;
    CLOG_DEBUG(Log::container, "removed %s", CLOG_L8(clsid));
}

QString PluginContainer::GetMainFramePluginName()
{
    return m_strMainPlugin;
}

QList<QString> PluginContainer::GetGIDGroups()
{
    return m_listGIDGroups;
}

void PluginContainerPrivate::noteConfigError(const QString& text)
{
    // Errors add up in the order they occur, so failures of both files read as "first; second".
    if (!m_strConfigError.isEmpty())
        m_strConfigError += QStringLiteral("; ");
    m_strConfigError += text;
}

QString PluginContainerPrivate::configErrorText(const QXmlStreamReader& xml, const QString& path)
{
    return QStringLiteral("%1 at line %2, column %3: %4")
        .arg(path)
        .arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(xml.errorString());
}

QString PluginContainer::GetConfigError() const
{
    return d->m_strConfigError;
}
