// The plug-in registry as the application reads it: the container's own
// readers run over the installation's config/pluginslib.xml,
// config/PluginsConfig.xml and drop-ins, applying no operator's customize
// section. Nothing is loaded.
#ifndef CANOPY_CHECK_REGISTRY_H
#define CANOPY_CHECK_REGISTRY_H

#include "PluginInfo.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <memory>

class Installation;
class PluginContainer;

class Registry {
public:
    static const char kRecordsFile[];
    static const char kRulesFile[];

    explicit Registry(const Installation& installation);
    ~Registry();

    PluginContainer& container() const;
    // The records, in the order read (main file, then the drop-ins).
    const QList<PluginInfo>& records() const;
    bool isRegistered(const QString& clsid) const;
    // The CLSID of a registered CLSID or plug-in name, as look-ups resolve
    // it; empty when neither.
    QString resolve(const QString& clsidOrName) const;
    // Whether the stored enable (or disable) rules hold (key, clsid).
    bool hasRule(bool enable, const QString& key, const QString& clsid) const;

private:
    std::unique_ptr<PluginContainer> m_container;
    QList<PluginInfo> m_records;
    QSet<QString> m_clsids;
    QSet<QPair<QString, QString>> m_enable;
    QSet<QPair<QString, QString>> m_disable;
};

#endif
