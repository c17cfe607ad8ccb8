// The pages of the main window, one shown at a time in the page area: the
// subscription panel, which the main frame places itself, and the enabled,
// loaded UI plug-ins that embed a page (CommonUtils::GetUIEmbedPlugibList),
// embedded through IUIPlugin::ShowWindow, hidden through Hide and sized
// through FitSize. The user moves between them with the View menu or the
// page selector, both there while there is more than one page. The page
// chosen last is kept in the settings and shown again at the next start.
// A plug-in page's title is the text IDS_PAGE_TITLE of its language files.
#ifndef CANOPY_PAGESWITCHER_H
#define CANOPY_PAGESWITCHER_H

#include <QList>
#include <QObject>
#include <QString>

class QActionGroup;
class QComboBox;
class QMenu;
class QWidget;

class PageSwitcher : public QObject {
    Q_OBJECT

public:
    // The subscription panel's page.
    static const char kSubscription[];

    explicit PageSwitcher(QWidget* pageArea, QObject* parent = nullptr);
    ~PageSwitcher() override;

    QComboBox* selector() const { return m_pSelector; }
    // The View menu; null while there is one page only.
    QMenu* menu() const;
    // Reads the pages afresh; a page that went away gives way to the
    // subscription panel, and the page kept in the settings is shown once
    // it is there.
    void update();
    QString current() const { return m_strCurrent; }
    // Shows the page (by CLSID, or kSubscription) and keeps the choice.
    void select(const QString& key);
    // Whether the page (by CLSID) is one of the window's now.
    bool contains(const QString& key) const;
    // Sizes the shown plug-in page to the page area.
    void fit();

signals:
    // The subscription panel's page was chosen, or another one instead.
    void subscriptionChosen();
    void subscriptionLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page {
        QString key;
        QString plugin;  // the plug-in's name, empty for the subscription panel
    };
    void show(const QString& key);
    void hide(const QString& key);
    void rebuildControls();
    void retranslate();
    void fitSelector();
    QString title(const Page& page) const;

    QWidget* m_pPageArea;
    QComboBox* m_pSelector;
    QMenu* m_pMenu;
    QActionGroup* m_pGroup;
    QList<Page> m_pages;
    QString m_strCurrent;
    bool m_bRestored = false;
};

#endif
