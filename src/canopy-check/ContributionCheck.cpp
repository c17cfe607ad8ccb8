#include "ContributionCheck.h"

#include "Findings.h"
#include "Installation.h"
#include "LanguageFiles.h"
#include "MenuCheck.h"
#include "MenuNames.h"
#include "PluginContainer.h"
#include "Registry.h"
#include "ToolBarCheck.h"

using namespace MenuNames;

namespace {
const QString kMenuFile = QStringLiteral("Menu.xml");
const QString kToolBarFile = QStringLiteral("ToolBar.xml");

// A file of a plug-in's folder, relative to the installation.
QString pluginFile(const QString& plugin, const QString& name)
{
    return QStringLiteral("plugins/%1/%2").arg(plugin, name);
}

// Where an entry goes: its top-level menu and its parent there.
QString placeKey(const QString& menu, const QString& parent)
{
    return menu + QChar(0) + parent;
}
}

ContributionCheck::ContributionCheck(Installation& installation, const Registry& registry, const LanguageFiles& texts)
    : m_installation(installation)
    , m_registry(registry)
    , m_texts(texts)
{
}

void ContributionCheck::run()
{
    const QString frame = framePlugin();
    if (frame.isEmpty())
        return;
    for (const auto& file : m_installation.pluginFiles(QStringLiteral("*.xml"))) {
        const XmlTree* tree = file.first == frame ? m_installation.tree(file.second) : nullptr;
        if (MenuCheck::isMenuFile(tree))
            readMenus(file.second, *tree, false);
    }
    readButtons(frame, pluginFile(frame, kToolBarFile), false);
    for (const QString& plugin : contributors(frame)) {
        const QString menu = pluginFile(plugin, kMenuFile);
        const XmlTree* tree = m_installation.isFile(menu) ? m_installation.tree(menu) : nullptr;
        if (MenuCheck::isMenuFile(tree))
            readMenus(menu, *tree, true);
        readButtons(plugin, pluginFile(plugin, kToolBarFile), true);
    }
    checkLateButtons();
}

// The main plug-in's name; empty when it is not registered.
QString ContributionCheck::framePlugin() const
{
    const QString clsid = m_registry.resolve(m_registry.container().GetMainFramePluginName());
    for (const PluginInfo& record : m_registry.records()) {
        if (record.m_strClsid == clsid)
            return record.m_strName;
    }
    return QString();
}

// The active plug-ins other than the main one, in registry order.
QStringList ContributionCheck::contributors(const QString& frame) const
{
    QStringList out;
    for (const PluginInfo& record : m_registry.records()) {
        if (record.m_bActive && record.m_strName != frame && !out.contains(record.m_strName))
            out << record.m_strName;
    }
    return out;
}

// The definitions in document order, as the reader scans them; customize
// sections add nothing to a contribution and apply to the main frame's
// file after the merge.
void ContributionCheck::readMenus(const QString& file, const XmlTree& tree, bool contribution)
{
    m_filePopups.clear();
    m_refusedPopups.clear();
    QString menu;
    QString place;
    int open = -1;  // the last menu element: its end tag leaves the items after it without a parent
    for (int i = tree.find(kMenu); i >= 0 && i < tree.size(); ++i) {
        const XmlElement& e = tree.at(i);
        if (e.name == kCustomize) {
            readCustomizations(file, tree, i, contribution);
            break;
        }
        if (e.name == kMenu) {
            open = i;
            const bool usable = readMenu(file, tree, i, contribution, menu);
            place = usable ? placeKey(menu, tree.attribute(i, "parent")) : QString();
        } else if (e.name == kItem && !place.isEmpty() && tree.contains(open, i)) {
            readMenuItem(file, tree, i, place, contribution);
        }
    }
}

// A menu element: a top-level menu (the main frame's or a new one) or a
// popup of the file's own in it. False when its items never show.
bool ContributionCheck::readMenu(const QString& file, const XmlTree& tree, int element, bool contribution,
                                 QString& menu)
{
    const QString parent = tree.attribute(element, "parent");
    if (parent == kNull) {
        menu = tree.attribute(element, "name");
        const bool known = m_menu.places.contains(placeKey(menu, kNull));
        if (!known && !claim(m_menu, menu, file, "menu-id-taken", contribution ? &tree : nullptr, element, "menu"))
            return false;
        addPlace(placeKey(menu, kNull));
        return true;
    }
    if (!contribution || m_filePopups.contains(placeKey(menu, parent)))
        return true;
    // Its popup's finding says why.
    if (m_refusedPopups.contains(placeKey(menu, parent)))
        return false;
    m_installation.findings().error(
        "menu-target-unknown", file, tree.at(element).pos,
        QStringLiteral("the popup \"%1\" is not one of this file's popups in the menu %2 before it: its entries "
                       "never show (a plug-in adds entries to a main-frame menu at its top level, or to popups "
                       "of its own)")
            .arg(parent, menu));
    return false;
}

void ContributionCheck::readMenuItem(const QString& file, const XmlTree& tree, int item, const QString& place,
                                     bool contribution)
{
    const QString type = tree.attribute(item, "type");
    const QString id = type == kSeparator ? QString() : tree.attribute(item, "id");
    const QString popup = placeKey(place.section(QChar(0), 0, 0), tree.at(item).text);
    if (!claim(m_menu, id, file, "menu-id-taken", contribution ? &tree : nullptr, item,
               type == kPopup ? "popup" : nullptr)) {
        if (type == kPopup)
            m_refusedPopups.insert(popup);
        return;
    }
    if (contribution)
        checkCustomized(id, file, tree, item);
    QSet<QString>& there = m_menu.places[place];
    if (contribution)
        checkAfter("menu-after-unknown", there, tree.attribute(item, "after"), file, tree, item);
    if (!id.isEmpty())
        there.insert(id);
    if (type != kPopup)
        return;
    m_filePopups.insert(popup);
    addPlace(popup);
}

// The customize sections from `first` on. The main frame's apply after the
// merge: the ids they add are the main frame's there too. A plug-in's file
// is merged without them.
void ContributionCheck::readCustomizations(const QString& file, const XmlTree& tree, int first, bool contribution)
{
    for (int i = first; i >= 0; i = tree.find(kCustomize, tree.at(i).last + 1)) {
        const QString section = tree.attribute(i, "name");
        if (contribution) {
            m_installation.findings().warning(
                "menu-customize-ignored", file, tree.at(i).pos,
                QStringLiteral("the customize section \"%1\" never applies: the main window merges a plug-in's menu "
                               "file without its customize sections (an operator's changes belong in the main "
                               "frame's menu file)")
                    .arg(section));
            continue;
        }
        for (int k = i + 1; k <= tree.at(i).last && k < tree.size(); ++k) {
            const QString id = tree.attribute(k, "id");
            if (tree.at(k).name == kItem && tree.attribute(k, "action") == QLatin1String("add") && !id.isEmpty()
                && !m_customized.contains(id))
                m_customized.insert(id, qMakePair(file, section));
        }
    }
}

// A plug-in's entry with an id that only the main frame's customization
// adds: not refused, but under that customization two entries have the id.
void ContributionCheck::checkCustomized(const QString& id, const QString& file, const XmlTree& tree, int element)
{
    const auto it = m_customized.constFind(id);
    if (id.isEmpty() || it == m_customized.constEnd())
        return;
    m_installation.findings().warning(
        "menu-id-taken", file, tree.at(element).pos,
        QStringLiteral("the customize section \"%1\" of %2 adds the id %3 too: on a device with that customization "
                       "two entries have it, with one text and one command")
            .arg(it->second, it->first, id));
}

// The buttons follow the main frame's, each claiming its resource id; the
// tooltip comes from the plug-in's language files.
void ContributionCheck::readButtons(const QString& plugin, const QString& file, bool contribution)
{
    int count = 0;
    QList<ToolItem> items;
    const XmlTree* tree = m_installation.isFile(file) ? m_installation.tree(file) : nullptr;
    if (!tree || !ToolBarCheck::readItems(m_installation, file, count, items))
        return;
    const QVector<int> elements = ToolBarCheck::itemElements(*tree);
    QSet<QString>& there = m_buttons.places[QString()];
    for (int k = 0; k < items.size() && k < elements.size(); ++k) {
        const ToolItem& item = items.at(k);
        if (!claim(m_buttons, item.m_strResource, file, "toolbar-id-taken", contribution ? tree : nullptr,
                   elements.at(k)))
            continue;
        if (contribution) {
            // The merge places a button after one of a later plug-in too.
            if (!item.m_strAfter.isEmpty() && !there.contains(item.m_strAfter))
                m_lateButtons.append({item.m_strAfter, file, tree, elements.at(k)});
            if (!m_texts.hasId(plugin, item.m_strResource))
                m_installation.findings().warning(
                    "toolbar-text-missing", file, tree->at(elements.at(k)).pos,
                    QStringLiteral("no language file of %1 has the id %2: the button has no tooltip")
                        .arg(plugin, item.m_strResource));
        }
        there.insert(item.m_strResource);
    }
}

// A button whose "after" names no button of any toolbar file.
void ContributionCheck::checkLateButtons()
{
    const QSet<QString>& there = m_buttons.places.value(QString());
    for (const LateButton& late : qAsConst(m_lateButtons)) {
        if (there.contains(late.after))
            continue;
        m_installation.findings().warning(
            "toolbar-after-unknown", late.file, late.tree->at(late.element).pos,
            QStringLiteral("\"after\" names %1, which no toolbar has: the button goes at the end instead")
                .arg(late.after));
    }
}

void ContributionCheck::addPlace(const QString& key)
{
    m_menu.places.insert(key, m_menu.places.value(key));
}

// The first file to use an id owns it; a later file's entry with it is
// refused. Reported (tree given) for the plug-ins' files.
bool ContributionCheck::claim(Claims& claims, const QString& id, const QString& file, const char* code,
                              const XmlTree* tree, int element, const char* whole)
{
    if (id.isEmpty())
        return true;
    const QString owner = claims.files.value(id);
    if (owner.isEmpty() || owner == file) {
        claims.files.insert(id, file);
        return true;
    }
    if (tree && whole)
        m_installation.findings().error(
            code, file, tree->at(element).pos,
            QStringLiteral("%1 already has the id %2: this %3 is refused with every entry in it, none of which shows")
                .arg(owner, id, QLatin1String(whole)));
    else if (tree)
        m_installation.findings().warning(
            code, file, tree->at(element).pos,
            QStringLiteral("%1 already has the id %2: this entry is refused and never shows").arg(owner, id));
    return !tree;
}

void ContributionCheck::checkAfter(const char* code, const QSet<QString>& there, const QString& after,
                                   const QString& file, const XmlTree& tree, int element)
{
    if (after.isEmpty() || there.contains(after))
        return;
    m_installation.findings().warning(
        code, file, tree.at(element).pos,
        QStringLiteral("\"after\" names %1, which is not there before it: the entry goes at the end instead")
            .arg(after));
}
