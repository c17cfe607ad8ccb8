// The plug-ins' menu definition files (XML files under plugins/<plug-in>/
// with a dvktdoc element holding menu elements), read by the application's
// menu reader and by a strict pass that follows the grammar's scan state:
// entries the reader drops (after the end tag of a nested menu, under a
// popup or top-level menu that does not exist), entry types and actions that
// do nothing, removals that add a separator or take one, customize sections
// for names the rest of the installation never mentions, and entries whose
// id no language file of the plug-in has.
#ifndef CANOPY_CHECK_MENUCHECK_H
#define CANOPY_CHECK_MENUCHECK_H

#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>

class Installation;
class LanguageFiles;
class XmlTree;

namespace MENU {
class MenuParse;
}

class MenuCheck {
public:
    MenuCheck(Installation& installation, const LanguageFiles& texts, const QSet<QString>& customizeNames);

    void run();
    // Whether the tree is a menu definition file: a dvktdoc element with a
    // menu element after it.
    static bool isMenuFile(const XmlTree* tree);
    // The text ids of the entries of the plug-in's menu files.
    QSet<QString> menuIds(const QString& plugin) const;

private:
    // Where the reader's scan stands at an item.
    struct Scan {
        QString menu;            // the current top-level menu
        QString parent;          // the current parent; empty after a menu end tag
        int clearedBy = -1;      // the menu element whose end tag cleared it
        QHash<QString, QSet<QString>> popups;  // top-level menu -> its popups so far
    };

    void checkFile(const QString& plugin, const QString& file, const XmlTree& tree);
    void checkOutside(const QString& plugin, const QString& file, const XmlTree& tree, int element, int first);
    QMultiHash<QString, int> landedEntries(const QString& file) const;
    void checkDefinition(const QString& plugin, const QString& file, const XmlTree& tree, int item, Scan& scan,
                         QMultiHash<QString, int>& landed);
    void checkCustomize(const QString& plugin, const QString& file, const XmlTree& tree, int section);
    void checkRemoval(const QString& file, const XmlTree& tree, int item);
    bool checkType(const QString& file, const XmlTree& tree, int item);
    void checkText(const QString& plugin, const QString& file, const XmlTree& tree, int item);
    QString dropReason(const XmlTree& tree, int item, const Scan& scan) const;

    Installation& m_installation;
    const LanguageFiles& m_texts;
    QSet<QString> m_customizeNames;
    QHash<QString, QSet<QString>> m_menuIds;
};

#endif
