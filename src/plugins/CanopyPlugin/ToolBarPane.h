// The main window's toolbar, built by the core's toolbar builder from
// ToolBar.xml: a button per command (its tooltip from the language file,
// enabled and disabled images) and the search box. The buttons of the
// contributing plug-ins' ToolBar.xml follow the main frame's (or the
// button their "after" attribute names), with the
// images of their folders and the tooltips of their language files; an id
// that another file has is left out. A button runs the command named by
// its resource id.
#ifndef CANOPY_TOOLBARPANE_H
#define CANOPY_TOOLBARPANE_H

#include "Contributors.h"
#include "IUICommandPlugin.h"
#include "IdClaims.h"
#include "ToolBarLogic.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QToolBar>

class QButtonGroup;
class QHBoxLayout;
class QLabel;
class SearchLineEdit;

class ToolBarPane : public QToolBar {
    Q_OBJECT

public:
    // The file a plug-in's folder may hold.
    static const char kFile[];

    explicit ToolBarPane(QWidget* parent = nullptr);
    ~ToolBarPane() override;

    // Reads the toolbar files of the main frame and the contributing
    // plug-ins; reading loads the plug-ins that buttons name. The call
    // settings and those plug-ins decide which buttons there are.
    void read(const QList<Contributor>& contributors);
    // Builds the buttons read last afresh (the contributors' texts read).
    void build();
    void retranslate();
    void setCommandEnabled(const QString& id, bool enabled);
    void setCommandState(const QString& id, const UICommandState& state);
    // The plug-ins' buttons by resource id, with the CLSID of their plug-in.
    QHash<QString, QString> contributedCommands() const;
    // The tooltip of a command's button from another text id (a toggle).
    void setCommandTip(const QString& id, const QString& textId);
    // A drawn picture for a command's button instead of its images, and a
    // detail that its tooltip and accessible name add to its text (the
    // signal quality on the connect button); kept across rebuilds.
    void setCommandPicture(const QString& id, const QIcon& icon, const QString& detail);
    // The button's images and text from the toolbar file again.
    void clearCommandPicture(const QString& id);
    void mirror(bool rightToLeft);

    // The search box under the buttons, focused when shown.
    void showSearch(bool show);
    bool isSearchShown() const { return m_bSearchShown; }
    SearchLineEdit* searchEdit() const { return m_pSearchEdit; }

signals:
    void command(const QString& id);
    // A new search box was built: its signals are to be connected again.
    void searchBoxBuilt(SearchLineEdit* edit);

private:
    void destroy();
    void appendContributed(const Contributor& from, IdClaims& claims, QStringList& late);
    void placeLate(const QStringList& late);
    int indexOf(const QString& resource) const;
    void applyTip(const ToolItem& item);
    void applyPicture(const ToolItem& item);
    // The button's image for the state, and its drawn picture over it.
    void showEnabled(const ToolItem& item, bool enabled);

    QWidget* m_pButtons = nullptr;
    QAction* m_pButtonsAction = nullptr;
    QList<ToolItem> m_items;
    QButtonGroup* m_pGroup = nullptr;
    QHBoxLayout* m_pSearchLayout = nullptr;
    SearchLineEdit* m_pSearchEdit = nullptr;
    QLabel* m_pSearchLabel = nullptr;
    bool m_bSearchShown = false;
    QHash<QString, bool> m_enabled;   // commands switched on or off so far
    QHash<QString, QString> m_tips;   // command -> text id of its tooltip
    struct Picture {
        QIcon icon;
        QString detail;
    };
    QHash<QString, Picture> m_pictures;  // command -> its drawn picture
    QHash<QString, Contributor> m_owners;  // the plug-ins' buttons by resource id
    // As read for the next build.
    QList<ToolItem> m_read;
    QHash<QString, Contributor> m_readOwners;
};

#endif
