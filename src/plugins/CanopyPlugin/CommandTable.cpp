#include "CommandTable.h"

#include "IPluginContainer.h"
#include "MainFrameLog.h"
#include "PluginIds.h"
#include "Startup.h"

#include <exception>

namespace {
const char kSource[] = "src/plugins/CanopyPlugin/CommandTable";

QString pluginName(const QString& clsid)
{
    IPluginContainer* c = Startup::GetPluginContainer();
    const QString name = c ? c->GetPluginNameByClsid(clsid) : QString();
    return name.isEmpty() ? clsid : name;
}

// The plug-in's commands while it is loaded; it is never loaded for a command.
IUICommandPlugin* commandsOf(const QString& clsid)
{
    IPluginContainer* c = Startup::GetPluginContainer();
    if (!c || !c->IsPluginLoaded(clsid))
        return nullptr;
    return qobject_cast<IUICommandPlugin*>(c->GetPlugin(clsid, InterfaceNo::UICommand));
}
}

void CommandTable::addOwn(const QString& id, Handler run)
{
    m_entries.insert(id, Entry{std::move(run), QString()});
}

bool CommandTable::addPlugin(const QString& id, const QString& clsid)
{
    if (m_entries.contains(id))
        return false;
    m_entries.insert(id, Entry{Handler(), clsid});
    return true;
}

void CommandTable::clearPlugins()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->clsid.isEmpty())
            ++it;
        else
            it = m_entries.erase(it);
    }
}

bool CommandTable::contains(const QString& id) const { return m_entries.contains(id); }

QString CommandTable::owner(const QString& id) const { return m_entries.value(id).clsid; }

QStringList CommandTable::pluginCommands() const
{
    QStringList ids;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        if (!it->clsid.isEmpty())
            ids << it.key();
    }
    return ids;
}

bool CommandTable::run(const QString& id) const
{
    const auto it = m_entries.constFind(id);
    if (it == m_entries.constEnd())
        return false;
    if (it->clsid.isEmpty())
        it->run();
    else
        runPlugin(id, it->clsid);
    return true;
}

void CommandTable::runPlugin(const QString& id, const QString& clsid) const
{
    IUICommandPlugin* commands = commandsOf(clsid);
    if (!commands) {
        CLOG_WARNING(mainFrameLog, "%s: %s: %s of %s not run: the plug-in is not loaded", kSource, "run", CLOG_L8(id),
                     CLOG_L8(pluginName(clsid)));
        return;
    }
    try {
        commands->RunCommand(id);
    } catch (const std::exception& e) {
        CLOG_WARNING(mainFrameLog, "%s: %s: %s of %s failed: %s", kSource, "run", CLOG_L8(id), CLOG_L8(pluginName(clsid)),
                     e.what());
    } catch (...) {
        CLOG_WARNING(mainFrameLog, "%s: %s: %s of %s failed", kSource, "run", CLOG_L8(id), CLOG_L8(pluginName(clsid)));
    }
}

bool CommandTable::state(const QString& id, UICommandState& out) const
{
    const QString clsid = owner(id);
    IUICommandPlugin* commands = clsid.isEmpty() ? nullptr : commandsOf(clsid);
    if (!commands)
        return false;
    try {
        out = commands->GetCommandState(id);
        return true;
    } catch (...) {
        CLOG_WARNING(mainFrameLog, "%s: %s: %s of %s failed", kSource, "state", CLOG_L8(id), CLOG_L8(pluginName(clsid)));
        return false;
    }
}
