// The rules of config/PluginsConfig.xml and the drop-ins, read strictly:
// CLSIDs that no record has, add and remove elements outside the plugin
// element that the reader expects around them (it then reads on to the next
// closing plugin tag, wherever that is), rules after it (ignored),
// plug-ins that a rule of the same key both adds and removes, and plug-ins
// that the rules of nested IMSI prefixes add and remove, and device and IMSI
// names that no device or SIM can match.
#ifndef CANOPY_CHECK_RULECHECK_H
#define CANOPY_CHECK_RULECHECK_H

#include "Place.h"

#include <QList>
#include <QString>
#include <QStringList>

class Installation;
class Registry;
class XmlTree;

class RuleCheck {
public:
    RuleCheck(Installation& installation, const Registry& registry, const QStringList& dropIns);

    void run();
    // The names of the customize sections, in the order read.
    QStringList customizeNames() const;

private:
    struct Rule {
        QString key;    // the container's rule key; the section's name for customize
        QString label;  // the element, as messages name it
        QString clsid;
        bool add = false;
        bool customize = false;
        Place place;
    };

    void checkFile(const QString& file, bool dropIn);
    void checkCommon(const XmlTree& tree, const QString& file, int element);
    void checkKeyed(const XmlTree& tree, const QString& file, int element);
    void checkName(const XmlTree& tree, const QString& file, int element);
    void addRule(const Rule& rule);
    void checkConflicts();
    void checkImsiOverlaps();
    const Rule* firstAdd(const Rule& remove) const;

    Installation& m_installation;
    const Registry& m_registry;
    QStringList m_dropIns;
    QStringList m_customizeNames;
    QList<Rule> m_rules;
};

#endif
