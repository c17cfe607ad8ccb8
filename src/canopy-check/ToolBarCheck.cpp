/*
 * Checks the toolbars that the plug-ins' XML files describe. Each file with a ToolBar element is
 * looked at in two ways: ToolBarLogic's reader gives the count and the items, and the element tree
 * gives positions and attributes as written. The two lists are paired by index, so element k
 * supplies the line reported for item k. The count is checked first, then the images and plug-in
 * of each pair, and last the ids across all pairs.
 */
#include "ToolBarCheck.h"

#include "Findings.h"
#include "Installation.h"
#include "Registry.h"
#include "ToolBarLogic.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QXmlStreamReader>

namespace {
const QString kToolBar = QStringLiteral("ToolBar");
const QString kItem = QStringLiteral("item");
}

ToolBarCheck::ToolBarCheck(Installation& installation, const Registry& registry)
    : m_installation(installation)
    , m_registry(registry)
{
}

void ToolBarCheck::run()
{
    for (const auto& file : m_installation.pluginFiles(QStringLiteral("*.xml"))) {
        // The pair holds the plug-in's folder name, needed later for image paths, and the path of
        // the file. A file without a tree or without a ToolBar element is passed over.
        const XmlTree* tree = m_installation.tree(file.second);
        if (tree && tree->find(kToolBar) >= 0)
            checkFile(file.first, file.second, *tree);
    }
}

void ToolBarCheck::checkFile(const QString& plugin, const QString& file, const XmlTree& tree)
{
    int count = 0;
    QList<ToolItem> items;
    // This fails only when the file cannot be opened. A count of 0 or less still gets through with
    // no items, so that checkCount can report it.
    if (!readItems(m_installation, file, count, items))
        return;
    const int toolbar = tree.find(kToolBar);
    const QVector<int> elements = itemElements(tree);
    checkCount(file, tree, toolbar, count, elements);
    // The reader and the tree can give lists of different lengths, so the loop ends with the
    // shorter one.
    for (int k = 0; k < items.size() && k < elements.size(); ++k) {
        checkImage(plugin, file, tree, elements.at(k), "enabled", items.at(k).m_strEnabledIcon);
        checkImage(plugin, file, tree, elements.at(k), "disabled", items.at(k).m_strDisabledIcon);
        checkPlugin(file, tree, elements.at(k));
    }
    checkIds(file, tree, items, elements);
}

// A button with a pluginname is shown only while that plug-in (by name or
// CLSID) is loaded.
void ToolBarCheck::checkPlugin(const QString& file, const XmlTree& tree, int item)
{
    const QString plugin = tree.attribute(item, "pluginname");
    // No pluginname means the button has no such condition. Otherwise an empty result from the
    // registry means that the text is neither a known CLSID nor a known name.
    if (plugin.isEmpty() || !m_registry.resolve(plugin).isEmpty())
        return;
    m_installation.findings().warning(
        "toolbar-plugin-unknown", file, tree.at(item).pos,
        QStringLiteral("the button is shown only while the plug-in %1 is loaded, and no plug-in of that name or "
                       "CLSID is registered: it never shows")
            .arg(plugin));
}

bool ToolBarCheck::readItems(const Installation& installation, const QString& file, int& count,
                             QList<ToolItem>& items)
{
    QFile device(installation.path(file));
    // Binary, as the application reads it.
    if (!device.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&device);
    ToolBarLogic::getToolBarCoount(reader, count);
    // Both calls share one stream reader, so the items are read on from where the count was found.
    // Swapping the calls or using a new reader would change what is read.
    if (count > 0)
        ToolBarLogic::ReadAllItems(reader, count, items);
    return true;
}

QVector<int> ToolBarCheck::itemElements(const XmlTree& tree)
{
    QVector<int> out;
    const int toolbar = tree.find(kToolBar);
    // The search runs to the end of the file, not to the end of the toolbar, because checkCount
    // needs the items after it to tell what a count that is too high takes in. Without a toolbar
    // the loop starts at -1 and the list stays empty.
    for (int i = toolbar < 0 ? -1 : tree.find(kItem, toolbar + 1); i >= 0; i = tree.find(kItem, i + 1))
        out << i;
    return out;
}

void ToolBarCheck::checkCount(const QString& file, const XmlTree& tree, int toolbar, int count,
                              const QVector<int>& items)
{
    Findings& findings = m_installation.findings();
    const Position at = tree.at(toolbar).pos;
    const QString written = tree.attribute(toolbar, "count");
    if (count <= 0) {
        findings.error("toolbar-count", file, at,
                       QStringLiteral("the count \"%1\" is not a whole number above 0: the toolbar has no buttons")
                           .arg(written));
        return;
    }
    int inside = 0;
    // The items are in document order, so those inside the toolbar come first and the first one
    // outside ends the loop. The result is both the number of items inside and the index of the
    // first item after the toolbar.
    while (inside < items.size() && tree.contains(toolbar, items.at(inside)))
        ++inside;
    if (count == inside)
        return;
    const QString head = QStringLiteral("the count is %1, but the toolbar holds %2 items: ").arg(count).arg(inside);
    // With a count of 3 and 5 items inside, the last 2 are reported, and index 3 is the first of
    // them. The count is below the number inside here, so the index is in range.
    if (count < inside) {
        findings.error("toolbar-count", file, at,
                       head + QStringLiteral("the last %1 (from line %2) are never shown")
                                  .arg(inside - count)
                                  .arg(tree.at(items.at(count)).pos.line));
        return;
    }
    // The count is now higher than the number inside. With a count of 6, 4 items inside and 5 in
    // the file, min(6, 5) - 4 gives 1 item taken from after the toolbar. With no items after it,
    // min(6, 4) - 4 gives 0, and the cases below decide.
    const int taken = qMin(count, items.size()) - inside;
    const int group = tree.find(QStringLiteral("GroupInGroup"), toolbar + 1);
    if (taken > 0) {
        findings.error("toolbar-count", file, at,
                       head + QStringLiteral("the reader takes %1 more item elements after it (from line %2)")
                                  .arg(taken)
                                  .arg(tree.at(items.at(inside)).pos.line));
    } else if (group >= 0) {
        findings.error("toolbar-count", file, at,
                       head + QStringLiteral("the reader looks for more to the end of the file and never reads "
                                             "the GroupInGroup element (line %1)")
                                  .arg(tree.at(group).pos.line));
    } else {
        // No later item is taken in and no GroupInGroup element is missed, so the wrong number is
        // only a warning.
        findings.warning("toolbar-count", file, at, head + QStringLiteral("write the number of its items"));
    }
}

// Images are files in the plug-in's folder.
void ToolBarCheck::checkImage(const QString& plugin, const QString& file, const XmlTree& tree, int item,
                              const char* state, const QString& image)
{
    // The id is taken as written in the file and serves only to name the button in messages, while
    // the image name comes from the reader's item.
    const QString button = tree.attribute(item, "id");
    QString problem;
    if (image.isEmpty()) {
        problem = QStringLiteral("the button %1 has no %2 image").arg(button, QLatin1String(state));
    } else {
        // The image name is relative to the plug-in's folder: a.png in the folder Foo becomes
        // plugins/Foo/a.png.
        const QString path = QStringLiteral("plugins/%1/%2").arg(plugin, image);
        if (!m_installation.isFile(path))
            problem = QStringLiteral("the %1 image %2 of the button %3 does not exist")
                          .arg(QLatin1String(state), path, button);
        else if (!QImageReader(m_installation.path(path)).canRead())
            problem = QStringLiteral("the %1 image %2 of the button %3 is not an image that can be read")
                          .arg(QLatin1String(state), path, button);
    }
    if (!problem.isEmpty())
        m_installation.findings().error("toolbar-image", file, tree.at(item).pos, problem);
}

// Buttons are told apart by their id in the button group.
void ToolBarCheck::checkIds(const QString& file, const XmlTree& tree, const QList<ToolItem>& items,
                            const QVector<int>& elements)
{
    QHash<int, int> first;
    for (int k = 0; k < items.size() && k < elements.size(); ++k) {
        // The comparison uses the number the reader made of the id, not the text in the file, so
        // two spellings that it reads as one number count as duplicates.
        const int id = items.at(k).m_nId;
        if (!first.contains(id)) {
            first.insert(id, elements.at(k));
            continue;
        }
        m_installation.findings().error(
            "toolbar-duplicate-id", file, tree.at(elements.at(k)).pos,
            QStringLiteral("the id %1 is also the id of the button at line %2: the toolbar's owner cannot tell "
                           "the two apart")
                .arg(id)
                .arg(tree.at(first.value(id)).pos.line));
    }
}
