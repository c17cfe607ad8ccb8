/*
 * Compares what the application's menu reader stores from a plug-in's menu file with what the
 * file's elements define, and reports the differences. checkFile walks the start and end tags in
 * document order, keeping the current menu, parent and known popups in Scan; checkDefinition
 * strikes each definition off the entries that landedEntries got from the reader, and dropReason
 * explains one that is not there. From the first customize section on, definitions end and
 * checkCustomize and checkOutside take over. checkText looks up the texts and fills m_menuIds, so
 * menuIds has content only after run.
 */
#include "MenuCheck.h"

#include "Findings.h"
#include "Installation.h"
#include "LanguageFiles.h"
#include "MenuNames.h"
#include "MenuParse.h"

#include <QFile>
#include <QVector>
#include <QXmlStreamReader>

using namespace MenuNames;

namespace {
// An entry as the reader stores it, for matching the file's items to it.
QString entryKey(const QString& type, const QString& id, const QString& text, const QString& parent,
                 const QString& menu)
{
    // XML text cannot hold a null character, so the joined fields cannot run into each other: "a",
    // "bc" and "ab", "c" give different keys. Both overloads must give the fields in the same
    // order and form, or stored entries no longer match their definitions.
    return QStringList{type, id, text, parent, menu}.join(QChar(0));
}

QString typeName(int type)
{
    return type == MENU::POPUP ? kPopup : type == MENU::ITEM ? kEntry : type == MENU::SEPERATOR ? kSeparator : QString();
}

QString entryKey(MENU::MenuXmlInfo* entry, const QString& menu)
{
    QString text, parent;
    entry->GetMenuName(text);
    entry->GetPopupParent(parent);
    return entryKey(typeName(entry->GetMenuType()), entry->GetMenuTextID(), text, parent, menu);
}

// The start and end tags of the elements, in document order: (index, start).
QVector<QPair<int, bool>> tags(const XmlTree& tree)
{
    // Here open holds the elements whose end tag is still due, innermost last; one is closed once
    // the index passes its last descendant. For menu 0 (last 3) holding item 1 and menu 2 (last
    // 3), which holds item 3, the result is 0 start, 1 start, 1 end, 2 start, 3 start, 3 end, 2
    // end, 0 end.
    QVector<QPair<int, bool>> out;
    QVector<int> open;
    for (int i = 0; i < tree.size(); ++i) {
        while (!open.isEmpty() && tree.at(open.last()).last < i)
            out.append({open.takeLast(), false});
        out.append({i, true});
        open.append(i);
    }
    while (!open.isEmpty())
        out.append({open.takeLast(), false});
    return out;
}
}

MenuCheck::MenuCheck(Installation& installation, const LanguageFiles& texts, const QSet<QString>& customizeNames)
    : m_installation(installation)
    , m_texts(texts)
    , m_customizeNames(customizeNames)
{
}

void MenuCheck::run()
{
    for (const auto& file : m_installation.pluginFiles(QStringLiteral("*.xml"))) {
        // A file that gives no tree is passed over: isMenuFile is false for null, so the
        // dereference below is reached only with a tree.
        const XmlTree* tree = m_installation.tree(file.second);
        if (isMenuFile(tree))
            checkFile(file.first, file.second, *tree);
    }
}

bool MenuCheck::isMenuFile(const XmlTree* tree)
{
    const int doc = tree ? tree->find(QStringLiteral("dvktdoc")) : -1;
    return doc >= 0 && tree->find(kMenu, doc + 1) >= 0;
}

QSet<QString> MenuCheck::menuIds(const QString& plugin) const
{
    return m_menuIds.value(plugin);
}

void MenuCheck::checkFile(const QString& plugin, const QString& file, const XmlTree& tree)
{
    QMultiHash<QString, int> landed = landedEntries(file);
    const int first = tree.find(kMenu, tree.find(QStringLiteral("dvktdoc")) + 1);
    Scan scan;
    bool definitions = true;
    for (const auto& tag : tags(tree)) {
        const int i = tag.first;
        const XmlElement& e = tree.at(i);
        if (i < first || !definitions) {
            if (tag.second)
                checkOutside(plugin, file, tree, i, first);
            continue;
        }
        if (e.name == kMenu) {
            // A start tag sets the parent, and an end tag empties it instead of going back to the
            // outer menu's parent. An item that directly follows a nested menu thus has an empty
            // parent, and clearedBy remembers which element caused that.
            scan.parent = tag.second ? tree.attribute(i, "parent") : QString();
            scan.clearedBy = tag.second ? -1 : i;
            if (tag.second && scan.parent == kNull) {
                scan.menu = tree.attribute(i, "name");
                // Puts the menu's present set back, so a menu name met again keeps its popups,
                // while a new one gets an empty set that makes it known to dropReason.
                scan.popups.insert(scan.menu, scan.popups.value(scan.menu));
            }
        } else if (e.name == kItem && tag.second) {
            checkDefinition(plugin, file, tree, i, scan, landed);
        } else if (e.name == kCustomize && tag.second) {
            // Not turned on again: later tags go to checkOutside, including the items inside this
            // section, which it ignores because checkCustomize handles them.
            definitions = false;
            checkCustomize(plugin, file, tree, i);
        }
    }
}

// An element outside the definitions: before the first menu element, or
// after the first customize tag.
void MenuCheck::checkOutside(const QString& plugin, const QString& file, const XmlTree& tree, int element, int first)
{
    const XmlElement& e = tree.at(element);
    // A customize nested in another is skipped, since checkCustomize goes through all descendants
    // of the outer one.
    if (element > first && e.name == kCustomize && tree.enclosing(element, kCustomize) < 0) {
        checkCustomize(plugin, file, tree, element);
    } else if (e.name == kItem && element < first && element > tree.find(QStringLiteral("dvktdoc"))) {
        m_installation.findings().warning("menu-before-menu", file, e.pos,
                                          QStringLiteral("before the first menu element: ignored"));
    } else if (e.name == kItem && element > first && tree.enclosing(element, kCustomize) < 0) {
        m_installation.findings().error("menu-item-dropped", file, e.pos,
                                        QStringLiteral("the %1 %2 is dropped: it follows the first customize "
                                                       "section, after which no definitions are read")
                                            .arg(tree.attribute(element, "type").toLower(),
                                                 tree.attribute(element, "id")));
    }
}

// The entries the application's reader stores, by key, each with a count.
QMultiHash<QString, int> MenuCheck::landedEntries(const QString& file) const
{
    QMultiHash<QString, int> out;
    QFile device(m_installation.path(file));
    // Binary, as the application reads it.
    if (!device.open(QIODevice::ReadOnly))
        return out;
    MENU::MenuParse parser;
    QXmlStreamReader reader(&device);
    parser.ReadFile(reader);
    for (const MENU::STMENUINFO* menu : *parser.GetMenuInfoList()) {
        for (MENU::MenuXmlInfo* entry : *menu->m_pMenuXmlInfoList) {
            // The value 0 carries nothing; equal entries are kept as repeated keys. With two like
            // separators defined under one parent and one stored, the first definition takes the
            // key and the second is reported as dropped.
            out.insert(entryKey(entry, menu->m_strMenuName), 0);
            for (MENU::MenuXmlInfo* child : *entry->GetPopupMenuList())
                out.insert(entryKey(child, menu->m_strMenuName), 0);
        }
    }
    return out;
}

void MenuCheck::checkDefinition(const QString& plugin, const QString& file, const XmlTree& tree, int item, Scan& scan,
                                QMultiHash<QString, int>& landed)
{
    if (!checkType(file, tree, item))
        return;
    const QString type = tree.attribute(item, "type");
    const bool popup = type == kPopup;
    const QString id = type == kSeparator ? QString() : tree.attribute(item, "id");
    const QString text = type == kSeparator ? QString() : tree.at(item).text;
    // The key has to look like the reader's stored entry, so a separator goes in without id and
    // text, and a popup without a parent.
    const QString key = entryKey(type, id, text, popup ? QString() : scan.parent, scan.menu);
    // Done before the look-up, so the id of a dropped entry is recorded and its text checked too.
    if (type != kSeparator)
        checkText(plugin, file, tree, item);
    const auto it = landed.find(key);
    if (it != landed.end()) {
        // Each stored entry answers for one definition, hence the erase. A popup becomes known
        // only when it was stored, so items under a dropped popup get the missing parent as their
        // reason.
        landed.erase(it);
        if (popup)
            scan.popups[scan.menu].insert(text);
        return;
    }
    m_installation.findings().error("menu-item-dropped", file, tree.at(item).pos,
                                    QStringLiteral("the %1 %2 is dropped: %3")
                                        .arg(type.toLower(), id.isEmpty() ? text : id, dropReason(tree, item, scan)));
}

QString MenuCheck::dropReason(const XmlTree& tree, int item, const Scan& scan) const
{
    // The tests go from the widest cause to the narrowest, and the first that fits is given. A
    // clearedBy of 0 or more tells a parent emptied by an end tag from a menu element without a
    // parent attribute, where it is -1. Popups skip both parent tests, as their key holds no
    // parent.
    const bool popup = tree.attribute(item, "type") == kPopup;
    if (!scan.popups.contains(scan.menu))
        return QStringLiteral("no top-level menu (a menu with parent \"null\") comes before it");
    if (!popup && scan.parent.isEmpty() && scan.clearedBy >= 0)
        return QStringLiteral("it follows the end of the nested menu element at line %1, which leaves it without "
                              "a parent; write the items of a menu before the menus nested in it")
            .arg(tree.at(scan.clearedBy).pos.line);
    if (!popup && scan.parent != kNull && !scan.popups.value(scan.menu).contains(scan.parent))
        return QStringLiteral("its parent, the popup \"%1\", does not exist in the menu \"%2\" before it")
            .arg(scan.parent, scan.menu);
    return QStringLiteral("the menu reader does not store it");
}

// A customize section: its name, and its items' types and actions.
void MenuCheck::checkCustomize(const QString& plugin, const QString& file, const XmlTree& tree, int section)
{
    const QString name = tree.attribute(section, "name");
    if (!m_customizeNames.contains(name)) {
        m_installation.findings().note(
            "menu-customize-unknown", file, tree.at(section).pos,
            QStringLiteral("no other file of the installation names the customization \"%1\": the section "
                           "applies only when a device reports that name")
                .arg(name));
    }
    for (int i = section + 1; i <= tree.at(section).last; ++i) {
        if (tree.at(i).name != kItem || !checkType(file, tree, i))
            continue;
        const QString action = tree.attribute(i, "action");
        // The removal test comes first, because a separator with "rem" is an error while one with
        // another action passes. What is left for "add" are entries and popups, which need a text.
        if (action == QLatin1String("rem"))
            checkRemoval(file, tree, i);
        else if (tree.attribute(i, "type") == kSeparator)
            continue;  // added, whatever the action
        else if (action == QLatin1String("add"))
            checkText(plugin, file, tree, i);
        else
            m_installation.findings().warning(
                "menu-action", file, tree.at(i).pos,
                QStringLiteral("the action \"%1\" does nothing: it is \"add\" or \"rem\"").arg(action));
    }
}

// A removal in a customize section: the reader adds a separator whatever
// the action, and removes the first entry whose id equals the one given, so
// one without an id takes the first separator at that place.
void MenuCheck::checkRemoval(const QString& file, const XmlTree& tree, int item)
{
    const QString type = tree.attribute(item, "type");
    if (type == kSeparator) {
        m_installation.findings().error("menu-rem-separator", file, tree.at(item).pos,
                                        QStringLiteral("a separator cannot be removed: the menu reader adds one here "
                                                       "whatever the action"));
    } else if (tree.attribute(item, "id").isEmpty()) {
        m_installation.findings().error(
            "menu-rem-no-id", file, tree.at(item).pos,
            QStringLiteral("the %1 to remove has no id: the first entry without one there, a separator, is "
                           "removed instead")
                .arg(type.toLower()));
    }
}

bool MenuCheck::checkType(const QString& file, const XmlTree& tree, int item)
{
    // The comparison is exact, so "item" in lower case is refused too. False tells the caller to
    // leave the item alone, as its finding is already made.
    const QString type = tree.attribute(item, "type");
    if (type == kPopup || type == kEntry || type == kSeparator)
        return true;
    QString message = QStringLiteral("the item type \"%1\" adds nothing: it is ITEM, POPUP or SEPERATOR").arg(type);
    if (type.compare(QLatin1String("SEPARATOR"), Qt::CaseInsensitive) == 0)
        message += QStringLiteral(" (spelled so in menu files)");
    m_installation.findings().error("menu-item-type", file, tree.at(item).pos, message);
    return false;
}

void MenuCheck::checkText(const QString& plugin, const QString& file, const XmlTree& tree, int item)
{
    const QString id = tree.attribute(item, "id");
    // Recorded before the look-up, so menuIds also holds ids without a text, and an empty string
    // for an entry without an id.
    m_menuIds[plugin].insert(id);
    if (!id.isEmpty() && m_texts.hasId(plugin, id))
        return;
    m_installation.findings().error(
        "menu-text-missing", file, tree.at(item).pos,
        id.isEmpty() ? QStringLiteral("the entry \"%1\" has no id: it gets no text").arg(tree.at(item).text)
                     : QStringLiteral("no language file of %1 has the id %2: the entry has no text").arg(plugin, id));
}
