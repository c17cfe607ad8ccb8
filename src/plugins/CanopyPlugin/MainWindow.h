// The application's main window: menu bar, toolbar and status bar built by
// the core's builders from the main frame's definition files, and a page
// area that other plug-ins fill (the subscription-type panel until a type is
// chosen). Menu entries and toolbar buttons name commands by text id; the
// window carries them out.
#ifndef CANOPY_MAINWINDOW_H
#define CANOPY_MAINWINDOW_H

#include "CommandSearch.h"
#include "CommandTable.h"
#include "Contributors.h"

#include <QMainWindow>
#include <QPointer>

class QIcon;
class ConnectionControl;
class ExtendDialog;
class KwSound;
class QDialog;
class MenuBinder;
class ModemStatus;
class PageSwitcher;
class QLabel;
class QSystemTrayIcon;
class QTimer;
class SearchLineEdit;
class StatusLine;
class ToolBarPane;
class WindowChrome;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // With customTitle the window is frameless and wears the core's title
    // bar, titleHeight pixels high, and a frame frameWidth pixels wide;
    // otherwise the window system decorates it.
    MainWindow(bool customTitle, int frameWidth, int titleHeight);
    // The custom chrome, or null.
    WindowChrome* chrome() const { return m_pChrome; }
    // The widget pages are embedded into.
    QWidget* pageArea() const { return m_pPageArea; }
    void showMainFrame();
    // Shows a plug-in's page (by CLSID); false when it is none of the window's.
    bool showPage(const QString& clsid);
    // A plug-in's picture and detail for its command's button; a null icon
    // gives the button its images back.
    void setCommandPicture(const QString& id, const QIcon& icon, const QString& detail);
    // Switches the language (one of SysConfig.dat's, e.g. "de-de") of every
    // loaded plug-in's texts, of Qt's own texts, of the UI plug-ins and of
    // every widget, the layout direction with it, and shows this window's
    // texts in it.
    void switchLanguage(const QString& lang);
    void retranslate();
    // The plug-ins loaded since the bars were built take part in them: the
    // bars are built again when the contributing plug-ins changed.
    void followLoadedPlugins();
    // Lays the shown window out now, as the layouts' posted requests would
    // from the event loop: its first paint then has its final geometry.
    void settleLayout();

public slots:
    // Carries out the command of a menu entry or toolbar button.
    void runCommand(const QString& id);
    // The user's wish to close the window: the title bar's close button,
    // Quit from the menus. It asks first and closes on Yes.
    void requestClose();

protected:
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void updateDevice();
    void onDeviceKnown(const QString& device);
    void onDeviceArriving(const QString& device);
    void onPluginsChanged();
    void refreshCommandStates();

private:
    void registerCommands();
    void bindContributions();
    void leaveSubscriptionPanel();
    void playArrivalSound();
    // The chime once the event loop has handled what waits now.
    void chimeWhenIdle();
    // The menus, the toolbar and the tray menu follow a device change only
    // when the plug-ins or the operator customization changed, or always
    // with a device manager that does not tell of plug-in changes.
    static QString customization();
    void rebuildBars();
    QList<Contributor> loadContributors();
    void buildBars();
    // The traffic plug-in's service, loaded when it is not yet.
    static QObject* trafficService();
    bool contributorsChanged() const;
    // The subscription-type panel is embedded while no type is recorded or
    // while the user chooses again; otherwise the profile is shown.
    void updateSubscription();
    static bool subscriptionRecorded();
    bool panelWanted() const;
    void placeSelectionPanel();
    void openSubscriptionPanel();
    void updateConnection();
    void showConnectionFailure(const QString& sentence);
    void setCommandEnabled(const QString& id, bool enabled);
    void toggleSearch();
    void connectSearchBox(SearchLineEdit* edit);
    void showSearchResult();
    void runSearchResult();
    void startCall();
    void showAbout(bool operatorService);
    void showFromTray();
    // The default skin's sheet and widget style; force reads the file again
    // (and brings the skin's style back after a built-in one was chosen).
    void applySkin(bool force);
    bool confirmClose();

    QLabel* m_pHeading;
    QWidget* m_pPageArea;
    // Says why the page is empty when the panel is wanted but not loaded
    // (not installed, left out by the crash guard or in safe mode).
    QLabel* m_pPanelMissing;
    MenuBinder* m_pMenus;
    PageSwitcher* m_pPages = nullptr;
    ToolBarPane* m_pToolBar;
    StatusLine* m_pStatus;
    ModemStatus* m_pModemStatus;
    WindowChrome* m_pChrome = nullptr;
    QPointer<ExtendDialog> m_pAbout;
    // The close question while it is open.
    QDialog* m_pQuestion = nullptr;
    bool m_bAsking = false;
    QSystemTrayIcon* m_pTray = nullptr;
    QTimer* m_pDeviceTimer;
    QTimer* m_pChimeTimer;  // the chime of a device found before the first paint
    CommandSearch m_search;
    CommandTable m_commands;
    ConnectionControl* m_pConnection = nullptr;
    // The box that tells of a failed connection, while it is open.
    QDialog* m_pFailure = nullptr;
    bool m_bChoosingType = false;
    bool m_bDevicePresent = false;
    bool m_bPluginsTold = false;     // the device manager tells of plug-in changes
    bool m_bPluginsChanged = false;  // since the bars were built
    bool m_bBarsBuilt = false;
    bool m_bBarsBeforeStep = false;  // built before the device step had ended
    QString m_strBarsCustomization;  // the customization the bars were built with
    QStringList m_barsPlugins;       // the contributing plug-ins the bars were built with
    KwSound* m_pArrivalSound = nullptr;
    bool m_bChimeAfterPaint = false;  // a device came before the first paint
};

#endif
