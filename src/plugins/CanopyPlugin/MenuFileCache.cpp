/*
 * Keeps parsed menu files by path and parses one again only when its present stamp differs from
 * the stored one.
 */
#include "MenuFileCache.h"

#include "IdClaims.h"
#include "MenuParse.h"
#include "PluginFolder.h"

const MENU::MenuParse* MenuFileCache::file(const QString& folder, const QString& file)
{
    const QString path = pathOf(folder, file);
    // Taken before the read: a change made while reading shows at the next build.
    const sdk::FileStamp stamp = sdk::FileStamp::of(path);
    if (!stamp.exists()) {
        // Frees the cached tree, so a pointer returned earlier must not be kept across calls.
        m_reads.remove(path);
        return nullptr;
    }
    const auto it = m_reads.constFind(path);
    if (it != m_reads.constEnd() && it->stamp == stamp)
        return it->tree.get();
    auto tree = std::make_shared<MENU::MenuParse>();
    if (!tree->LoadFile(folder, file))
        tree.reset();
    // A failed parse is stored too, as null, and not repeated until the stamp changes.
    m_reads.insert(path, Read{stamp, tree});
    return tree.get();
}

QString MenuFileCache::pathOf(const QString& folder, const QString& file)
{
    return PluginFolder::BaseOf(folder) + QLatin1Char('/') + IdClaims::fileOf(folder, file);
}
