// The registered plug-ins' Menu.xml and ToolBar.xml as the main frame merges
// them, in registry order, into its own menus and toolbar: items under a
// popup the file does not define (they never show), ids that the main frame
// or an earlier plug-in has (the later file's entry is refused; a refused
// menu or popup takes all its entries with it), ids that the main frame's
// operator customization adds (the two entries share one text and one
// command), customize sections in a plug-in's file (never applied), an
// "after" naming an entry that is not there before it or a button that no
// toolbar file has, and
// buttons whose tooltip id the plug-in's language files lack. The files'
// grammar, their menu texts and their images are checked with every
// plug-in's files.
#ifndef CANOPY_CHECK_CONTRIBUTIONCHECK_H
#define CANOPY_CHECK_CONTRIBUTIONCHECK_H

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class Installation;
class LanguageFiles;
class Registry;
class XmlTree;

class ContributionCheck {
public:
    ContributionCheck(Installation& installation, const Registry& registry, const LanguageFiles& texts);

    void run();

private:
    // What the files have placed so far: ids by the file that took them
    // first, and the ids in each place (a menu and its parent; the toolbar).
    struct Claims {
        QHash<QString, QString> files;
        QHash<QString, QSet<QString>> places;
    };

    QString framePlugin() const;
    QStringList contributors(const QString& frame) const;
    void readMenus(const QString& file, const XmlTree& tree, bool contribution);
    bool readMenu(const QString& file, const XmlTree& tree, int element, bool contribution, QString& menu);
    void readMenuItem(const QString& file, const XmlTree& tree, int item, const QString& place, bool contribution);
    void readCustomizations(const QString& file, const XmlTree& tree, int first, bool contribution);
    void checkCustomized(const QString& id, const QString& file, const XmlTree& tree, int element);
    void addPlace(const QString& key);
    void readButtons(const QString& plugin, const QString& file, bool contribution);
    void checkLateButtons();
    // `whole` names what a refusal takes with it, "menu" or "popup"; null
    // for a single entry or button.
    bool claim(Claims& claims, const QString& id, const QString& file, const char* code, const XmlTree* tree,
               int element, const char* whole = nullptr);
    void checkAfter(const char* code, const QSet<QString>& there, const QString& after, const QString& file,
                    const XmlTree& tree, int element);

    Installation& m_installation;
    const Registry& m_registry;
    const LanguageFiles& m_texts;
    Claims m_menu;
    Claims m_buttons;
    // Buttons whose "after" names none read before them.
    struct LateButton {
        QString after;
        QString file;
        const XmlTree* tree;
        int element;
    };
    QList<LateButton> m_lateButtons;
    QSet<QString> m_filePopups;     // the places of the popups of the file being read
    QSet<QString> m_refusedPopups;  // and of its popups that were refused
    // The ids the main frame's customize sections add, with their section.
    QHash<QString, QPair<QString, QString>> m_customized;  // id -> file, section
};

#endif
