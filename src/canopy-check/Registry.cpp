/*
 * Runs the container's reader once, in the constructor, and copies the results into a record list
 * and three sets. CLSID and rule queries are then set look-ups, while names are still resolved by
 * the container, which this object owns.
 */
#include "Registry.h"

#include "Installation.h"
#include "PluginContainer.h"

namespace {
// No customize section can carry this name: U+FFFE is not an XML character.
const QString kNoOperator = QString(QChar(0xFFFE));

// Turns a rule list into a set of pairs: duplicates collapse and the order is lost.
QSet<QPair<QString, QString>> ruleSet(const QList<QPair<QString, QString>>& rules)
{
    return QSet<QPair<QString, QString>>(rules.begin(), rules.end());
}
}

const char Registry::kRecordsFile[] = "config/pluginslib.xml";
const char Registry::kRulesFile[] = "config/PluginsConfig.xml";

Registry::Registry(const Installation& installation)
    : m_container(PluginContainer::ReadConfiguration(installation.path(QLatin1String(kRecordsFile)),
                                                     installation.path(QLatin1String(kRulesFile)), kNoOperator))
{
    m_records = m_container->GetPluginRecords();
    for (const PluginInfo& record : qAsConst(m_records))
        m_clsids.insert(record.m_strClsid);
    m_enable = ruleSet(m_container->GetRules(true));
    m_disable = ruleSet(m_container->GetRules(false));
}

// Defined here because the header only forward-declares PluginContainer, and unique_ptr needs the
// complete type to delete it.
Registry::~Registry() = default;

// Changes made through this reference do not reach the records and sets taken in the constructor.
PluginContainer& Registry::container() const
{
    return *m_container;
}

const QList<PluginInfo>& Registry::records() const
{
    return m_records;
}

bool Registry::isRegistered(const QString& clsid) const
{
    return m_clsids.contains(clsid);
}

QString Registry::resolve(const QString& clsidOrName) const
{
    // The CLSID is tried first, so text that is both a CLSID and a name resolves to itself.
    if (isRegistered(clsidOrName))
        return clsidOrName;
    return m_container->GetClsidByName(clsidOrName);
}

bool Registry::hasRule(bool enable, const QString& key, const QString& clsid) const
{
    return (enable ? m_enable : m_disable).contains({key, clsid});
}
