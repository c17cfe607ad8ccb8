// The main frame's menu tree with the menu files of the contributing
// plug-ins merged in, in their order, through the menu reader's editing
// operations. A plug-in's top-level menu named like one of the main
// frame's (the text id of its title, or "TrayMenu") adds its entries at the
// end of that menu, or right after the entry its "after" attribute names;
// any other becomes a new menu before Help. The operator
// customization of the main frame's file applies after the merge. An id
// that another file has is left out, with a warning naming both files.
#ifndef CANOPY_MENUMERGE_H
#define CANOPY_MENUMERGE_H

#include "Contributors.h"
#include "FileStamp.h"
#include "IdClaims.h"
#include "MenuFileCache.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace MENU {
class MenuParse;
class MenuXmlInfo;
}

class MenuMerge {
public:
    // The file a plug-in's folder may hold.
    static const char kFile[];

    // What a merge is made of as it stands now: the main frame's file, the
    // contributors' menu files, the operator and the builder's setting.
    // Equal sources give an equal tree.
    struct Sources {
        QList<QPair<QString, sdk::FileStamp>> files;  // by path, in merge order
        QString customization;
        bool separator = false;
        bool operator==(const Sources& o) const;
        bool operator!=(const Sources& o) const { return !(*this == o); }
    };
    static Sources sources(const QList<Contributor>& contributors);

    // The merged tree, for a MENU::QBuildMenu to take. The plug-ins' texts
    // are to be read by then (Contributors::loadTexts).
    MENU::MenuParse* build(const QList<Contributor>& contributors);
    // The plug-in of a contributed entry or menu by text id (its texts);
    // empty for the main frame's.
    QString textPlugin(const QString& id) const { return m_owners.value(id).name; }
    // The contributed items by text id, with the CLSID of their plug-in.
    QHash<QString, QString> commands() const;

private:
    void collectFrameIds(const QList<MENU::MenuXmlInfo*>& entries);
    void mergeFile(MENU::MenuParse& tree, const MENU::MenuParse& file, const Contributor& from);
    void mergeEntries(MENU::MenuParse& tree, const QString& menu, const QString& parent,
                      const QList<MENU::MenuXmlInfo*>& entries, const Contributor& from);
    bool claim(const QString& id, const Contributor& from, bool command);

    MenuFileCache m_files;
    IdClaims m_claims;
    QHash<QString, Contributor> m_owners;
    QSet<QString> m_commands;
};

#endif
