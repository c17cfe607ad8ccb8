// The plug-ins' menu files as read, kept between builds of the menus: a
// file is read again only when it changed (another size, modification time
// or inode), so an edited or replaced file is picked up at the next build.
// The files are read without an operator: a plug-in's customize sections
// never apply.
#ifndef CANOPY_MENUFILECACHE_H
#define CANOPY_MENUFILECACHE_H

#include "FileStamp.h"

#include <QHash>
#include <QString>
#include <memory>

namespace MENU {
class MenuParse;
}

class MenuFileCache {
public:
    // plugins/<folder>/<file> of the application folder as it stands now;
    // null when it is missing or not well formed.
    const MENU::MenuParse* file(const QString& folder, const QString& file);
    // plugins/<folder>/<file> of the application folder.
    static QString pathOf(const QString& folder, const QString& file);

private:
    struct Read {
        sdk::FileStamp stamp;
        std::shared_ptr<MENU::MenuParse> tree;  // null: not well formed
    };
    QHash<QString, Read> m_reads;  // by path
};

#endif
