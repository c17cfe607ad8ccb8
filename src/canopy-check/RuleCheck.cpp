#include "RuleCheck.h"

#include "Findings.h"
#include "Installation.h"
#include "Registry.h"

#include <QRegularExpression>
#include <QSet>

namespace {
const QString kPlugin = QStringLiteral("plugin");
const QString kCommon = QStringLiteral("common");
const QString kCustomize = QStringLiteral("customize");
const QStringList kKeyed = {QStringLiteral("device"), QStringLiteral("IMSI"), QStringLiteral("GID"), kCustomize};

bool isRuleElement(const QString& name)
{
    return name == kCommon || kKeyed.contains(name);
}

bool isAddOrRemove(const QString& name)
{
    return name == QLatin1String("add") || name == QLatin1String("remove");
}

// The container's key for the rules of a device, IMSI or GID element.
QString ruleKey(const QString& kind, const QString& name)
{
    return kind == QLatin1String("device") ? name : kind + name;
}
}

RuleCheck::RuleCheck(Installation& installation, const Registry& registry, const QStringList& dropIns)
    : m_installation(installation)
    , m_registry(registry)
    , m_dropIns(dropIns)
{
}

void RuleCheck::run()
{
    const QString main = QLatin1String(Registry::kRulesFile);
    if (m_installation.isFile(main)) {
        checkFile(main, false);
    } else {
        m_installation.findings().error("rules-missing", main, {},
                                        QStringLiteral("missing: no plug-in is enabled and canopy cannot start"));
    }
    for (const QString& dropIn : qAsConst(m_dropIns))
        checkFile(dropIn, true);
    checkConflicts();
    checkImsiOverlaps();
}

QStringList RuleCheck::customizeNames() const
{
    return m_customizeNames;
}

void RuleCheck::checkFile(const QString& file, bool dropIn)
{
    const XmlTree* tree = m_installation.tree(file, QStringLiteral("the rules after this point are not read"));
    if (!tree || (dropIn && !tree->isWellFormed()))
        return;
    for (int i = 0; i < tree->size(); ++i) {
        const QString& name = tree->at(i).name;
        if (!isRuleElement(name))
            continue;
        // Rules inside another rule element, or in a drop-in's records
        // section, are not the rules reader's.
        bool nested = false;
        for (int up = tree->at(i).parent; up >= 0 && !nested; up = tree->at(up).parent)
            nested = isRuleElement(tree->at(up).name) || (dropIn && tree->at(up).name == QLatin1String("plugins"));
        if (nested)
            continue;
        if (name == kCommon)
            checkCommon(*tree, file, i);
        else
            checkKeyed(*tree, file, i);
    }
}

void RuleCheck::checkCommon(const XmlTree& tree, const QString& file, int element)
{
    for (int i = element + 1; i <= tree.at(element).last; ++i) {
        if (tree.at(i).name != QLatin1String("item"))
            continue;
        addRule(Rule{kCommon, kCommon, tree.attribute(i, "clsid"), true, false, Place{file, tree.at(i).pos}});
    }
}

// A device, IMSI, GID or customize element: its add and remove elements up
// to the first closing plugin tag.
void RuleCheck::checkKeyed(const XmlTree& tree, const QString& file, int element)
{
    Findings& findings = m_installation.findings();
    const XmlElement& e = tree.at(element);
    const QString name = tree.attribute(element, "name");
    const bool customize = e.name == kCustomize;
    if (customize)
        m_customizeNames << name;
    else
        checkName(tree, file, element);
    const int wrapper = tree.find(kPlugin, element + 1);
    if (wrapper < 0 || !tree.contains(element, wrapper)) {
        findings.error("rule-unwrapped", file, e.pos,
                       QStringLiteral("the add and remove elements of this %1 are not inside a plugin element: the "
                                      "reader takes every add and remove up to %2 for it")
                           .arg(e.name, wrapper < 0 ? QStringLiteral("the end of the file")
                                                    : QStringLiteral("the plugin element at line %1 and its end")
                                                          .arg(tree.at(wrapper).pos.line)));
        return;
    }
    for (int i = element + 1; i <= e.last; ++i) {
        if (!isAddOrRemove(tree.at(i).name))
            continue;
        const Place place{file, tree.at(i).pos};
        if (i > tree.at(wrapper).last) {
            findings.error("rule-ignored", file, place.pos,
                           QStringLiteral("%1 after the end of the plugin element (line %2) is ignored")
                               .arg(tree.at(i).name)
                               .arg(tree.at(wrapper).pos.line));
            continue;
        }
        addRule(Rule{customize ? name : ruleKey(e.name, name),
                     QStringLiteral("%1 \"%2\"").arg(customize ? QStringLiteral("the customize sections")
                                                                : QStringLiteral("the rules for ") + e.name,
                                                       name),
                     tree.attribute(i, "clsid"),
                     tree.at(i).name == QLatin1String("add"), customize, place});
    }
}

// The name of a device, IMSI or GID element as the container compares it:
// device model names arrive trimmed, and an IMSI is digits only, so a name
// with spaces around it, or an IMSI name with anything but digits, never
// matches.
void RuleCheck::checkName(const XmlTree& tree, const QString& file, int element)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    Findings& findings = m_installation.findings();
    const XmlElement& e = tree.at(element);
    const QString name = tree.attribute(element, "name");
    if (name.isEmpty()) {
        findings.warning("rule-no-name", file, e.pos,
                         QStringLiteral("the %1 element has no name: its rules are kept under the key \"%2\"")
                             .arg(e.name, ruleKey(e.name, name)));
    } else if (e.name == QLatin1String("IMSI") && !digits.match(name).hasMatch()) {
        findings.error("rule-imsi-name", file, e.pos,
                       QStringLiteral("the IMSI name \"%1\" is not digits only: no SIM's IMSI contains it, so these "
                                      "rules never apply")
                           .arg(name));
    } else if (e.name == QLatin1String("device") && name != name.trimmed()) {
        findings.error("rule-name-space", file, e.pos,
                       QStringLiteral("the device name \"%1\" has white space at its start or end: device model "
                                      "names are compared without it, so these rules never apply")
                           .arg(name));
    }
}

// A rule for a CLSID no record has is not stored: an add enables nothing;
// a remove takes away nothing.
void RuleCheck::addRule(const Rule& rule)
{
    m_rules << rule;
    if (m_registry.isRegistered(rule.clsid))
        return;
    const QString text = QStringLiteral("the CLSID \"%1\" is no plug-in record's: the rule is ignored").arg(rule.clsid);
    m_installation.findings().add(rule.add ? Severity::Error : Severity::Warning, "rule-unknown-clsid",
                                  rule.place.file, rule.place.pos, text);
}

// A plug-in added and removed for one key stays disabled: the removal is
// applied after the additions. In a customize section the removal takes the
// plug-in out of the registry.
void RuleCheck::checkConflicts()
{
    QSet<QPair<QString, QString>> reported;
    for (const Rule& rule : qAsConst(m_rules)) {
        if (rule.add || reported.contains({rule.key, rule.clsid}))
            continue;
        const Rule* add = firstAdd(rule);
        if (!add)
            continue;
        if (!rule.customize && !(m_registry.hasRule(true, rule.key, rule.clsid)
                                 && m_registry.hasRule(false, rule.key, rule.clsid)))
            continue;
        reported.insert({rule.key, rule.clsid});
        const QString outcome = rule.customize ? QStringLiteral("the plug-in is taken out of the registry")
                                               : QStringLiteral("the removal wins and the plug-in stays disabled");
        m_installation.findings().warning(
            "rule-add-removed", rule.place.file, rule.place.pos,
            QStringLiteral("%1 remove %2 and also add it (%3): %4")
                .arg(rule.label, rule.clsid, add->place.describe(rule.place.file), outcome));
    }
}

// A SIM's IMSI matches the rules of every IMSI prefix it starts with, and
// their removals are applied after all their additions: a plug-in that the
// rules of a longer, more specific prefix add stays disabled when those of a
// shorter one remove it. (The other way round, the removal for the longer
// prefix winning is what its author meant.)
void RuleCheck::checkImsiOverlaps()
{
    const QString imsi = QStringLiteral("IMSI");
    QSet<QPair<QString, QString>> reported;
    for (const Rule& remove : qAsConst(m_rules)) {
        if (remove.add || remove.customize || !remove.key.startsWith(imsi)
            || !m_registry.hasRule(false, remove.key, remove.clsid))
            continue;
        for (const Rule& add : qAsConst(m_rules)) {
            if (!add.add || add.customize || add.clsid != remove.clsid || add.key == remove.key
                || !add.key.startsWith(remove.key) || !m_registry.hasRule(true, add.key, add.clsid))
                continue;
            const QPair<QString, QString> pair{add.key + QLatin1Char('/') + remove.key, remove.clsid};
            if (reported.contains(pair))
                continue;
            reported.insert(pair);
            m_installation.findings().warning(
                "rule-imsi-overlap", add.place.file, add.place.pos,
                QStringLiteral("%1 add %2, which %3 remove (%4): a SIM whose IMSI starts with %5 matches both, "
                               "and the removal wins, so the plug-in stays disabled for it")
                    .arg(add.label, add.clsid, remove.label, remove.place.describe(add.place.file),
                         add.key.mid(imsi.size())));
        }
    }
}

const RuleCheck::Rule* RuleCheck::firstAdd(const Rule& remove) const
{
    for (const Rule& rule : m_rules) {
        if (rule.add && rule.customize == remove.customize && rule.key == remove.key && rule.clsid == remove.clsid)
            return &rule;
    }
    return nullptr;
}
