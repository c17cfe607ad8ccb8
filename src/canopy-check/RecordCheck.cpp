/*
 * Checks the plug-in records of the main registry file and then of the drop-ins, in the order
 * PluginContainer lists them. Each file is examined twice: checkElement() looks at single plugin
 * elements as written, and records() joins them into records as the reader would, for
 * checkDuplicates() to compare. The CLSIDs and names seen so far are shared by all files, so the
 * main file has to come first. The checks of the drop-in folder and of the main plug-in follow,
 * the former needing the finished list of drop-ins.
 */
#include "RecordCheck.h"

#include "Findings.h"
#include "Installation.h"
#include "PluginContainer.h"
#include "Registry.h"

#include <QFileInfo>

namespace {
const QString kPlugin = QStringLiteral("plugin");
const QString kStatic = QStringLiteral("static");
const QString kDropInFolder = QStringLiteral("config/plugins.d");
// The children of a record the reader takes, static last; the first two are
// needed for the plug-in to be found and loaded at all.
const QStringList kFields = {QStringLiteral("clsid"), QStringLiteral("url"), QStringLiteral("name"),
                             QStringLiteral("active"), QStringLiteral("type"), QStringLiteral("setting_title")};
// Held to exactly "true" or "false" by checkValues().
const QStringList kFlags = {QStringLiteral("active"), QStringLiteral("setting_title"), kStatic};

// A field that is absent and one that is present but empty both give an empty string; callers that
// must tell them apart look in fields.
QString fieldText(const XmlTree& tree, const QMap<QString, int>& fields, const QString& name)
{
    const int element = fields.value(name, -1);
    return element < 0 ? QString() : tree.at(element).text;
}
}

RecordCheck::RecordCheck(Installation& installation, const Registry& registry)
    : m_installation(installation)
    , m_registry(registry)
{
}

void RecordCheck::run()
{
    const QString main = QLatin1String(Registry::kRecordsFile);
    if (!m_installation.isFile(main)) {
        m_installation.findings().error("registry-missing", main, {},
                                        QStringLiteral("missing: no plug-in is registered and canopy cannot start"));
        // Without the main file nothing else is checked, drop-ins included.
        return;
    }
    checkFile(main, false);
    for (const QString& path : PluginContainer::GetDropInFiles(m_installation.path(main))) {
        // The container returns paths on disk; findings use paths within the installation, so the
        // name is put back under the drop-in folder.
        const QString file = kDropInFolder + QLatin1Char('/') + QFileInfo(path).fileName();
        m_dropIns << file;
        checkFile(file, true);
    }
    checkDropInFolder();
    checkMainPlugin();
}

Place RecordCheck::urlPlace(const QString& clsid) const
{
    // A CLSID not seen by the check gets the main records file with a default position, so a
    // caller can report a place in either case.
    return m_urls.value(clsid, Place{QLatin1String(Registry::kRecordsFile), {}});
}

QStringList RecordCheck::dropIns() const
{
    return m_dropIns;
}

void RecordCheck::checkFile(const QString& file, bool dropIn)
{
    const XmlTree* tree = m_installation.tree(
        file, dropIn ? QStringLiteral("the drop-in is skipped whole")
                     : QStringLiteral("the records after this point are not read"));
    // A broken drop-in contributes nothing; its records need no check.
    if (!tree || (dropIn && !tree->isWellFormed()))
        return;
    // Only elements that start a record are passed on; both passes below use the same list and so
    // agree on what a record is.
    const QList<int> elements = recordElements(*tree, dropIn);
    bool continued = false;
    for (int i = 0; i < elements.size(); ++i) {
        const int next = i + 1 < elements.size() ? elements.at(i + 1) : -1;
        // Carries over whether the previous element lacked static. If A has none, B after it is
        // told it may have inherited A's fields, and its missing ones are not reported.
        continued = !checkElement(*tree, file, elements.at(i), next, continued);
    }
    // Works on assembled records, so two elements that run together count as one here and are not
    // compared with each other.
    for (const Record& record : records(*tree, file, elements))
        checkDuplicates(*tree, record, dropIn);
    if (!dropIn)
        return;
    // Searches the whole drop-in, so each mainplugin element gets its own warning.
    for (int i = tree->find(QStringLiteral("mainplugin")); i >= 0; i = tree->find(QStringLiteral("mainplugin"), i + 1))
        m_installation.findings().warning("dropin-mainplugin", file, tree->at(i).pos,
                                          QStringLiteral("ignored: a drop-in cannot choose the main plug-in"));
}

// The plugin elements the registry reader starts a record at: not inside
// another one, and in a drop-in not inside its rules section.
QList<int> RecordCheck::recordElements(const XmlTree& tree, bool dropIn) const
{
    QList<int> out;
    for (int i = tree.find(kPlugin); i >= 0; i = tree.find(kPlugin, i + 1)) {
        // A plugin element inside another belongs to the outer record and must not open a new one.
        if (tree.enclosing(i, kPlugin) >= 0)
            continue;
        if (dropIn && tree.enclosing(i, QStringLiteral("config")) >= 0)
            continue;
        out << i;
    }
    return out;
}

// next: the following record element of the file, -1 for none; continued:
// the record before runs on into this one, so its elements may come from
// there. False when the record runs on into the next.
bool RecordCheck::checkElement(const XmlTree& tree, const QString& file, int element, int next, bool continued)
{
    Findings& findings = m_installation.findings();
    const QVector<int> children = tree.children(element);
    int staticChild = -1;
    QStringList names;
    for (int child : children) {
        const QString& name = tree.at(child).name;
        // Tested before the name is recorded, so static itself does not count as following itself.
        // Unknown elements after static are not reported.
        if (staticChild >= 0 && kFields.contains(name)) {
            findings.error("record-after-static", file, tree.at(child).pos,
                           QStringLiteral("%1 after static is ignored: static ends the record").arg(name));
        }
        if (name == kStatic && staticChild < 0)
            staticChild = child;
        // Takes in fields after static too, so a misplaced url is reported as ignored and not a
        // second time as missing.
        names << name;
    }
    checkValues(tree, file, element);
    // Returns before the test for missing fields, because the next element may still supply them.
    if (staticChild < 0 && next >= 0) {
        findings.error("record-runs-on", file, tree.at(element).pos,
                       QStringLiteral("the plugin record has no static element: it runs on into the next record "
                                      "(line %1), whose elements replace its own, and the two become one record")
                           .arg(tree.at(next).pos.line));
        return false;
    }
    // Reached only for the last record of the file, which has nothing to run on into, hence a
    // warning and not an error.
    if (staticChild < 0) {
        findings.warning("record-no-static", file, tree.at(element).pos,
                         QStringLiteral("the plugin record has no static element: it ends with the file, taken "
                                        "as static false; write static as its last child"));
    }
    for (const QString& field : kFields) {
        if (continued || names.contains(field))
            continue;
        // clsid and url are the first two of kFields, so reordering that list would change which
        // missing fields count as errors.
        const bool needed = field == kFields.at(0) || field == kFields.at(1);
        findings.add(needed ? Severity::Error : Severity::Warning, "record-missing", file, tree.at(element).pos,
                     QStringLiteral("the plugin record has no %1 element%2")
                         .arg(field, needed ? QStringLiteral(": the plug-in can never be loaded")
                                            : QStringLiteral(", taken as empty (false, 0)")));
    }
    return true;
}

// Flags the reader takes as false and types it takes as 0.
void RecordCheck::checkValues(const XmlTree& tree, const QString& file, int element)
{
    for (int child : tree.children(element)) {
        const XmlElement& e = tree.at(child);
        // The comparison is exact: "True", "1" and an empty element are all reported.
        if (kFlags.contains(e.name) && e.text != QLatin1String("true") && e.text != QLatin1String("false")) {
            m_installation.findings().warning(
                "record-flag", file, e.pos,
                QStringLiteral("%1 \"%2\" is neither \"true\" nor \"false\": taken as false").arg(e.name, e.text));
        } else if (e.name == QLatin1String("type")) {
            bool ok = false;
            // An empty text or one like "2a" clears ok.
            e.text.toInt(&ok);
            if (!ok)
                m_installation.findings().warning(
                    "record-type", file, e.pos,
                    QStringLiteral("type \"%1\" is not a whole number: taken as 0").arg(e.text));
        }
    }
}

// The records as the reader assembles them: the children of plugin
// elements, later ones replacing earlier ones, up to a static element.
QList<RecordCheck::Record> RecordCheck::records(const XmlTree& tree, const QString& file,
                                                const QList<int>& elements) const
{
    QList<Record> out;
    Record current;
    bool open = false;
    for (int element : elements) {
        // A record left open by the previous element goes on, and keeps the place where it began.
        if (!open)
            current = Record{Place{file, tree.at(element).pos}, {}, false};
        open = true;
        for (int child : tree.children(element)) {
            const QString& name = tree.at(child).name;
            if (!kFields.contains(name) && name != kStatic)
                continue;
            // A later element of the same name replaces the earlier one. If the first plugin
            // element has clsid A and url a but no static, and the second has clsid B and static,
            // the result is one record with clsid B and url a.
            current.fields.insert(name, child);
            if (name == kStatic) {
                current.closed = true;
                out << current;
                open = false;
                // Children after static do not enter the record; the next plugin element starts a
                // new one.
                break;
            }
        }
    }
    // A last record without static is still returned, so its CLSID and name take part in the
    // duplicate check.
    if (open)
        out << current;
    return out;
}

// A record of the main file with a CLSID already registered replaces the
// first one for look-ups; one of a drop-in whose CLSID or name is taken is
// dropped.
void RecordCheck::checkDuplicates(const XmlTree& tree, const Record& record, bool dropIn)
{
    Findings& findings = m_installation.findings();
    const QString clsid = fieldText(tree, record.fields, kFields.at(0));
    const QString name = fieldText(tree, record.fields, QStringLiteral("name"));
    const int clsidElement = record.fields.value(kFields.at(0), -1);
    // Points at the clsid element where there is one, otherwise at the start of the record.
    const Position at = clsidElement >= 0 ? tree.at(clsidElement).pos : record.start.pos;
    // Empty values never count as taken, so two records that both lack a CLSID are not duplicates
    // of each other.
    const bool clsidTaken = !clsid.isEmpty() && m_clsids.contains(clsid);
    const bool nameTaken = !name.isEmpty() && m_names.contains(name);
    if (dropIn && (clsidTaken || nameTaken)) {
        // When both are taken, the CLSID decides which earlier record the message names.
        const Place first = clsidTaken ? m_clsids.value(clsid) : m_names.value(name);
        findings.error("dropin-duplicate", record.start.file, at,
                       QStringLiteral("the record %1 (%2) repeats the %3 of the record at %4: it is ignored and the "
                                      "registered one kept")
                           .arg(name, clsid, clsidTaken ? QStringLiteral("CLSID") : QStringLiteral("name"),
                                first.describe(record.start.file)));
        // Leaves before anything is stored: an ignored drop-in record must not make a later one
        // look like a duplicate.
        return;
    }
    if (clsidTaken) {
        findings.error("record-duplicate-clsid", record.start.file, at,
                       QStringLiteral("the CLSID %1 is registered again (first at %2): look-ups by CLSID find this "
                                      "record, while both stay in the list")
                           .arg(clsid, m_clsids.value(clsid).describe(record.start.file)));
    }
    if (nameTaken) {
        findings.warning("record-duplicate-name", record.start.file, at,
                         QStringLiteral("the name %1 is also the name of the record at %2: look-ups by name find "
                                        "the later one")
                             .arg(name, m_names.value(name).describe(record.start.file)));
    }
    const int urlElement = record.fields.value(kFields.at(1), -1);
    // The first record with a CLSID keeps the place urlPlace() returns; if it has no url element,
    // the start of the record stands in.
    if (!clsid.isEmpty() && !m_urls.contains(clsid))
        m_urls.insert(clsid, Place{record.start.file, urlElement >= 0 ? tree.at(urlElement).pos : record.start.pos});
    if (!clsidTaken && !clsid.isEmpty())
        m_clsids.insert(clsid, Place{record.start.file, at});
    // Decided apart from the CLSID: a main-file record with a repeated CLSID but a new name still
    // registers that name.
    if (!nameTaken && !name.isEmpty())
        m_names.insert(name, Place{record.start.file, at});
}

// Names in the drop-in folder that look like drop-ins but are not read.
void RecordCheck::checkDropInFolder()
{
    // Hidden files are asked for explicitly, since a name such as ".a.xml" is one of those to be
    // reported.
    const QStringList names =
        m_installation.entries(kDropInFolder, {}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString file = kDropInFolder + QLatin1Char('/') + name;
        // The suffix is matched in any case to catch names like "A.XML". Files without it, a
        // README for example, are left alone. m_dropIns must already hold the drop-ins read, or
        // those would be reported too.
        if (m_dropIns.contains(file) || !name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
            continue;
        m_installation.findings().warning(
            "dropin-ignored", file, {},
            QStringLiteral("not read: drop-ins are the files whose names end in \".xml\" (lower case) and do not "
                           "start with a dot"));
    }
}

void RecordCheck::checkMainPlugin()
{
    const QString file = QLatin1String(Registry::kRecordsFile);
    const XmlTree* tree = m_installation.tree(file);
    if (!tree)
        return;
    int element = -1;
    // Runs to the end without stopping, so findings point at the last mainplugin element; with
    // none, the position is a default one.
    for (int i = tree->find(QStringLiteral("mainplugin")); i >= 0; i = tree->find(QStringLiteral("mainplugin"), i + 1))
        element = i;
    const Position at = element >= 0 ? tree->at(element).pos : Position{};
    // The name comes from the container and not from the tree, so the check judges what the
    // application's own code took from the files.
    const QString main = m_registry.container().GetMainFramePluginName();
    const QString why = QStringLiteral(": canopy cannot show its main window");
    Findings& findings = m_installation.findings();
    if (main.isEmpty()) {
        findings.error("main-missing", file, at, QStringLiteral("no main plug-in is named (mainplugin)") + why);
        return;
    }
    // The main plug-in may be given by CLSID or by name. IsPluginEnabled() below is asked with the
    // resolved CLSID, so an empty result has to be dealt with first.
    const QString clsid = m_registry.resolve(main);
    if (clsid.isEmpty()) {
        findings.error("main-missing", file, at,
                       QStringLiteral("the main plug-in %1 is no registered CLSID or name").arg(main) + why);
    } else if (!m_registry.container().IsPluginEnabled(clsid)) {
        findings.error("main-disabled", file, at,
                       QStringLiteral("the main plug-in %1 is not enabled by the common rules").arg(main) + why);
    }
}
