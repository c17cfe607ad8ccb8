// The commands behind the main window's menu entries and toolbar buttons,
// by text id, each with its owner: the main frame (a function of its own)
// or one plug-in, which is called through IUICommandPlugin. A plug-in that
// is no longer loaded is not called; an exception out of a plug-in's
// command ends at this boundary with a log line naming the plug-in.
#ifndef CANOPY_COMMANDTABLE_H
#define CANOPY_COMMANDTABLE_H

#include "IUICommandPlugin.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class CommandTable {
public:
    using Handler = std::function<void()>;

    void addOwn(const QString& id, Handler run);
    // False, and the entry left as it is, when the id has an owner already.
    bool addPlugin(const QString& id, const QString& clsid);
    // Forgets the plug-ins' commands; the main frame's stay.
    void clearPlugins();
    bool contains(const QString& id) const;
    // The owning plug-in's CLSID, empty for the main frame's commands.
    QString owner(const QString& id) const;
    // The ids the plug-ins own.
    QStringList pluginCommands() const;

    // False for an id nobody owns.
    bool run(const QString& id) const;
    // A plug-in's state of its command; false (out untouched) for the main
    // frame's commands and for plug-ins that cannot be asked.
    bool state(const QString& id, UICommandState& out) const;

private:
    struct Entry {
        Handler run;
        QString clsid;
    };
    void runPlugin(const QString& id, const QString& clsid) const;

    QHash<QString, Entry> m_entries;
};

#endif
