#include "MainWindow.h"

#include "AboutPane.h"
#include "Change.h"
#include "CommonUtils.h"
#include "ConnectionControl.h"
#include "Contributors.h"
#include "ExtendDialog.h"
#include "ICallUIPlugin.h"
#include "IDeviceMgr.h"
#include "IPluginContainer.h"
#include "ITraffic.h"
#include "IUIPlugin.h"
#include "KwSound.h"
#include "LanguageSwitch.h"
#include "MainFrameLog.h"
#include "MenuBinder.h"
#include "MenuParse.h"
#include "ModemStatus.h"
#include "PageSwitcher.h"
#include "PluginIds.h"
#include "ScaledImage.h"
#include "SearchLineEdit.h"
#include "Startup.h"
#include "StatusLine.h"
#include "ToolBarPane.h"
#include "WindowChrome.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include "StartupProfile.h"
#include "TitleBar.h"
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const char kSource[] = "src/plugins/CanopyPlugin/MainWindow";
const int kMessageMs = 5000;
// The window's dynamic property that turns true once it shows the outcome of
// the start's device step: a picture taken earlier would say "detecting".
const char kSettled[] = "settled";
// How often the window looks whether the device step has ended: soon after
// the step, the status bar shows its outcome (a look costs a flag's read).
const int kDeviceLookMs = 10;
// The device step's rules wait for the container while the main frame's
// Init holds it, so the step mostly ends a moment after Init: the first
// showing waits this long for it, and its first picture is the settled
// window. A step that takes longer shows "detecting" first.
const int kDeviceStepWaitMs = 50;
const unsigned long kDeviceStepLookUs = 100;
// The chime of a device found before the first paint waits, after that
// paint, for the window system to activate the window, at most this long,
// and then for the events waiting at that moment: loading the sound
// output holds the GUI thread for some 15 ms, and the window's answer to
// its activation (the focus shown) would wait as long.
const int kChimeWaitMs = 250;

// The event that plays that chime.
QEvent::Type chimeEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}
// The demo's web site, opened from the Help menu.
const char kWebsite[] = "http://www.canopy.test/";

// Commands that switch the language, by text id, and the language each picks.
const QList<QPair<QString, QString>> kLanguageCommands = {
    {QStringLiteral("IDS_MENU_LANG_EN"), QStringLiteral("en-us")},
    {QStringLiteral("IDS_MENU_LANG_DE"), QStringLiteral("de-de")},
    {QStringLiteral("IDS_MENU_LANG_AR"), QStringLiteral("ar-sa")},
};

// The Look menu's built-in Qt styles, with the style factory's name of
// each: the menu offers those this Qt can create (CDE, Motif, Plastique and
// Cleanlooks come from Qt 5's style plug-ins, which Qt 6 has not).
struct StyleCommand {
    const char* id;
    _enStyleState state;
    const char* key;
};
const StyleCommand kStyleCommands[] = {
    {"IDS_MENU_STYLE_WINDOWS", STYLE_WINDOWS, "Windows"},
    {"IDS_MENU_STYLE_CDE", STYLE_CDE, "CDE"},
    {"IDS_MENU_STYLE_MOTIF", STYLE_MOTIF, "Motif"},
    {"IDS_MENU_STYLE_PLASTIQUE", STYLE_PLASTIQUE, "Plastique"},
    {"IDS_MENU_STYLE_CLEANLOOKS", STYLE_CLEANLOOKS, "Cleanlooks"},
};

// The style sheet of the default skin, for the main window and the dialogs.
QString defaultSkinPath() { return CommonUtils::GetPluginLibraryPath() + QStringLiteral("/skin/default.qss"); }

QString text(const char* id)
{
    return Change::tr(QLatin1String(id), QStringLiteral("CanopyPlugin"));
}

// A menu entry's caption without its shortcut and mnemonic markers.
QString caption(const char* id)
{
    QString menuText;
    QKeySequence key;
    Change::tr(QLatin1String(id), QStringLiteral("CanopyPlugin"), menuText, key);
    return CommandSearch::displayText(menuText);
}

// The box shows its purpose only while empty: screen readers get it as its name.
void nameSearchBox(SearchLineEdit* edit)
{
    edit->setPlaceholderText(caption("IDS_MENU_SEARCH"));
    edit->setAccessibleName(edit->placeholderText());
}

IPluginContainer* container()
{
    return Startup::GetPluginContainer();
}

// Waits, for at most kDeviceStepWaitMs, until the start's device step has ended.
void waitForDeviceStep()
{
    IPluginContainer* c = container();
    if (!c)
        return;
    QElapsedTimer waited;
    waited.start();
    while (!c->IsPluginsConfigInitialized() && waited.elapsed() < kDeviceStepWaitMs)
        QThread::usleep(kDeviceStepLookUs);
}

bool deviceStepEnded()
{
    IPluginContainer* c = container();
    return c && c->IsPluginsConfigInitialized();
}

IUIPlugin* selectionPlugin()
{
    IPluginContainer* c = container();
    return c ? qobject_cast<IUIPlugin*>(c->GetPlugin(QLatin1String(Clsid::Tierpick), InterfaceNo::Self)) : nullptr;
}

}

MainWindow::MainWindow(bool customTitle, int frameWidth, int titleHeight)
    : m_pHeading(new QLabel)
    , m_pPageArea(new QFrame)
    , m_pPanelMissing(new QLabel)
    , m_pMenus(new MenuBinder(this))
    , m_pToolBar(new ToolBarPane(this))
    , m_pStatus(new StatusLine(this))
    , m_pModemStatus(new ModemStatus(this, m_pStatus, m_pToolBar))
    , m_pDeviceTimer(new QTimer(this))
    , m_pChimeTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("CanopyMainWindow"));
    // The icon file's name has no suffix: it is read as the PNG it is.
    setWindowIcon(ScaledImage::icon(CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/CanopyPlugin/Startup"),
                                    "png"));
    const qint64 t0 = StartupProfile::Now();
    // Qt's own texts and the layout direction in the current language.
    LanguageSwitch::Start();
    // The skin's sheet and the chrome's title-bar look after it, set as one.
    if (customTitle)
        WindowChrome::prepareStyle(frameWidth);
    applySkin(false);
    if (customTitle) {
        m_pChrome = new WindowChrome(this, frameWidth, titleHeight);
        connect(m_pChrome, &WindowChrome::closeRequested, this, &MainWindow::requestClose);
    }

    StartupProfile::AddSpan(QStringLiteral("  skin+chrome"), t0);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    // Its size and weight come from the skin's sheet, which would override
    // a font set here.
    m_pHeading->setObjectName(QStringLiteral("Heading"));
    layout->addWidget(m_pHeading);
    m_pPages = new PageSwitcher(m_pPageArea, this);
    layout->addWidget(m_pPages->selector(), 0, Qt::AlignLeft);
    connect(m_pPages, &PageSwitcher::subscriptionChosen, this, &MainWindow::openSubscriptionPanel);
    connect(m_pPages, &PageSwitcher::subscriptionLeft, this, &MainWindow::leaveSubscriptionPanel);
    m_pPageArea->setObjectName(QStringLiteral("PageArea"));
    m_pPageArea->setMinimumSize(560, 220);
    static_cast<QFrame*>(m_pPageArea)->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_pPageArea, 1);
    m_pPageArea->installEventFilter(this);
    m_pPanelMissing->setObjectName(QStringLiteral("PanelMissing"));
    m_pPanelMissing->setWordWrap(true);
    m_pPanelMissing->setAlignment(Qt::AlignCenter);
    m_pPanelMissing->hide();
    (new QVBoxLayout(m_pPageArea))->addWidget(m_pPanelMissing);
    setCentralWidget(central);
    central->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(central, &QWidget::customContextMenuRequested, this, [this, central](const QPoint& pos) {
        if (QMenu* menu = m_pMenus->trayMenu())
            menu->popup(central->mapToGlobal(pos));
    });

    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    setStatusBar(m_pStatus);
    connect(m_pMenus, &MenuBinder::command, this, &MainWindow::runCommand);
    connect(m_pMenus, &MenuBinder::aboutToShow, this, &MainWindow::refreshCommandStates);
    connect(m_pToolBar, &ToolBarPane::command, this, &MainWindow::runCommand);
    connect(m_pToolBar, &ToolBarPane::searchBoxBuilt, this, &MainWindow::connectSearchBox);
    registerCommands();

    m_pConnection = new ConnectionControl(this);
    connect(m_pConnection, &ConnectionControl::changed, this, &MainWindow::updateConnection);
    connect(m_pConnection, &ConnectionControl::timeChanged, this,
            [this] { m_pStatus->setConnection(m_pConnection->statusText()); });
    connect(m_pConnection, &ConnectionControl::failed, this, &MainWindow::showConnectionFailure);
    updateConnection();
    // The bars are built at the first showing, once the device step's
    // outcome is known if it comes soon enough (showMainFrame).
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_pTray = new QSystemTrayIcon(
            QIcon(CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/CanopyPlugin/images/connect.png")), this);
        m_pTray->setContextMenu(m_pMenus->trayMenu());
        m_pTray->show();
    }
    retranslate();

    // The device step runs on its own thread; show its outcome once it ends.
    setProperty(kSettled, false);
    connect(m_pDeviceTimer, &QTimer::timeout, this, &MainWindow::updateDevice);
    m_pDeviceTimer->start(kDeviceLookMs);
    m_pChimeTimer->setSingleShot(true);
    connect(m_pChimeTimer, &QTimer::timeout, this, &MainWindow::chimeWhenIdle);
}

void MainWindow::retranslate()
{
    setWindowTitle(text("IDS_CANOPY_TITLE"));
    m_pHeading->setText(text("IDS_CANOPY_WELCOME"));
    m_pPanelMissing->setText(text("IDS_CANOPY_NOPANEL"));
    m_pMenus->retranslate();
    m_pToolBar->retranslate();
    m_pStatus->retranslate();
    m_pModemStatus->retranslate();
    if (m_pConnection)
        m_pStatus->setConnection(m_pConnection->statusText());
    if (SearchLineEdit* edit = m_pToolBar->searchEdit())
        nameSearchBox(edit);
    if (m_pTray)
        m_pTray->setToolTip(windowTitle());
}

void MainWindow::switchLanguage(const QString& lang)
{
    CLOG_DEBUG(mainFrameLog, "%s: %s: %s", kSource, "switchLanguage", CLOG_L8(lang));
    const Qt::LayoutDirection before = QApplication::layoutDirection();
    LanguageSwitch::Switch(lang);
    if (QApplication::layoutDirection() != before)
        m_pToolBar->mirror(QApplication::layoutDirection() == Qt::RightToLeft);
    retranslate();
}

void MainWindow::applySkin(bool force)
{
    // The chrome's look follows the new sheet (WindowChrome::prepareStyle).
    Change::ChangSkin(qApp, defaultSkinPath(), STYLE_NONE, force);
}

// The main frame's own commands, in the same table as the plug-ins'.
void MainWindow::registerCommands()
{
    for (const auto& language : kLanguageCommands) {
        const QString lang = language.second;
        m_commands.addOwn(language.first, [this, lang] { switchLanguage(lang); });
    }
    const QStringList styles = QStyleFactory::keys();
    for (const StyleCommand& style : kStyleCommands) {
        const _enStyleState state = style.state;
        const QString id = QLatin1String(style.id);
        m_commands.addOwn(id, [state] { Change::setStyleSheetStyle(qApp, state); });
        m_pMenus->setCommandOffered(id, styles.contains(QLatin1String(style.key), Qt::CaseInsensitive));
    }
    const QList<QPair<const char*, CommandTable::Handler>> own = {
        {"IDS_MENU_STYLE_SKIN", [this] { applySkin(true); }},
        {"IDS_MENU_QUIT", [this] { requestClose(); }},
        {"IDS_MENU_SHOW", [this] { showFromTray(); }},
        {"IDS_MENU_CONNECT",
         [this] {
             if (m_pConnection->isUp())
                 m_pConnection->disconnectNow();
             else
                 m_pConnection->connectNow();
         }},
        {"IDS_MENU_DISCONNECT", [this] { m_pConnection->disconnectNow(); }},
        {"IDS_MENU_SUBSCRIPTION",
         [this] {
             m_pPages->select(QLatin1String(PageSwitcher::kSubscription));
             openSubscriptionPanel();
         }},
        {"IDS_MENU_SEARCH", [this] { toggleSearch(); }},
        {"IDS_MENU_WEBSITE", [] { CommonUtils::LaunchBrowser(QUrl(QLatin1String(kWebsite))); }},
        {"IDS_MENU_ABOUT", [this] { showAbout(false); }},
        {"IDS_MENU_ABOUT_OPERATOR", [this] { showAbout(true); }},
        {"IDS_TOOL_CALL", [this] { startCall(); }},
    };
    for (const auto& command : own)
        m_commands.addOwn(QLatin1String(command.first), command.second);
}

void MainWindow::runCommand(const QString& id)
{
    CLOG_DEBUG(mainFrameLog, "%s: %s: %s", kSource, "runCommand", CLOG_L8(id));
    if (!m_commands.run(id))
        CLOG_DEBUG(mainFrameLog, "%s: %s: no command %s", kSource, "runCommand", CLOG_L8(id));
    // A plug-in's command may change what its entries show (a click also
    // toggled a checkable button on its own): the owners' word follows.
    else if (!m_commands.owner(id).isEmpty())
        refreshCommandStates();
}

void MainWindow::setCommandEnabled(const QString& id, bool enabled)
{
    m_pMenus->setCommandEnabled(id, enabled);
    m_pToolBar->setCommandEnabled(id, enabled);
}

// Connect is offered with a modem and a way to connect; Disconnect while
// the connection is on its way or up. The toolbar's one button does either,
// and says why it cannot.
void MainWindow::updateConnection()
{
    const bool up = m_pConnection->isUp();
    const bool possible = m_bDevicePresent && !m_pConnection->needsService();
    const QString connect = QStringLiteral("IDS_MENU_CONNECT");
    const QString disconnect = QStringLiteral("IDS_MENU_DISCONNECT");
    m_pStatus->setConnection(m_pConnection->statusText());
    m_pMenus->setCommandEnabled(connect, possible && !up);
    m_pMenus->setCommandEnabled(disconnect, up);
    m_pToolBar->setCommandEnabled(connect, possible || up);
    m_pToolBar->setCommandTip(connect, m_pConnection->needsService() ? QStringLiteral("IDS_CANOPY_NET_NEEDS_NM")
                                       : up                          ? disconnect
                                                                     : connect);
    refreshCommandStates();
}

// Besides the status bar, a box tells of the failure, one at a time; it
// opens from the event loop, not inside the event that told of it.
void MainWindow::showConnectionFailure(const QString& sentence)
{
    QTimer::singleShot(0, this, [this, sentence] {
        if (m_pFailure)
            return;
        CommonUtils::ShowMessage(QMessageBox::Warning, this, windowTitle(), sentence, QStringLiteral("IDS_CANOPY_OK"),
                                 QString(), QString(), false, Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
                                 &m_pFailure, QStringLiteral("IDS_CANOPY_OK"), true);
    });
}

bool MainWindow::showPage(const QString& clsid)
{
    if (!m_pPages->contains(clsid))
        m_pPages->update();
    if (!m_pPages->contains(clsid))
        return false;
    m_pPages->select(clsid);
    return true;
}

void MainWindow::setCommandPicture(const QString& id, const QIcon& icon, const QString& detail)
{
    if (icon.isNull())
        m_pToolBar->clearCommandPicture(id);
    else
        m_pToolBar->setCommandPicture(id, icon, detail);
}

void MainWindow::showMainFrame()
{
    // The first showing paints the device step's outcome when it is known,
    // with the bars built for the device; without it they are built now and
    // again once the step has ended.
    const bool first = !m_bBarsBuilt;
    if (m_pDeviceTimer->isActive()) {
        waitForDeviceStep();
        updateDevice();
    }
    if (!m_bBarsBuilt)
        rebuildBars();
    // The saved size is that of the window with its bars.
    if (first)
        WindowPlacement::restore(this, QSize(720, 480));
    show();
    // Now with the window system's frame, and grown for its texts.
    CommonUtils::FitToScreen(this);
    raise();
    activateWindow();
    m_bChoosingType = false;
    updateSubscription();
}

void MainWindow::showFromTray()
{
    if (m_pChrome)
        m_pChrome->restore();
    showNormal();
    raise();
    activateWindow();
}

bool MainWindow::subscriptionRecorded()
{
    for (const char* type : {"prepaid", "postpaid", "business"}) {
        if (CommonUtils::GetSettings(QLatin1String(type), QStringLiteral("enable")) == QLatin1String("1"))
            return true;
    }
    return false;
}

bool MainWindow::panelWanted() const
{
    return m_pPages->current() == QLatin1String(PageSwitcher::kSubscription)
        && (m_bChoosingType || !subscriptionRecorded());
}

// Another page was chosen: the panel gives way until it is chosen again.
void MainWindow::leaveSubscriptionPanel()
{
    m_bChoosingType = false;
    m_pPanelMissing->hide();
    if (IUIPlugin* panel = selectionPlugin())
        panel->Hide();
}

void MainWindow::updateSubscription()
{
    const bool recorded = subscriptionRecorded();
    m_pStatus->setProfile(
        recorded ? CommonUtils::GetSettings(QStringLiteral("NetConnect"), QStringLiteral("ActiveProfile")) : QString());
    if (!panelWanted()) {
        m_pPanelMissing->hide();
        if (IUIPlugin* panel = selectionPlugin())
            panel->Hide();
        return;
    }
    placeSelectionPanel();
}

// The panel's own OK hands back to the main frame (ShowMainFrame).
void MainWindow::openSubscriptionPanel()
{
    m_bChoosingType = true;
    placeSelectionPanel();
}

void MainWindow::placeSelectionPanel()
{
    IUIPlugin* panel = selectionPlugin();
    m_pPanelMissing->setVisible(!panel);
    if (panel) {
        // The panel's own layout has no stretch: give it the top of the area.
        QRect rect(0, 0, m_pPageArea->width(), qMin(m_pPageArea->height(), 170));
        panel->ShowWindow(m_pPageArea, rect);
    }
}

// An activation handled, the chime of the first paint goes on from the
// event loop, after the repaint the activation asked for.
void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_pChimeTimer->isActive())
        m_pChimeTimer->start(0);
    QMainWindow::changeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pPageArea && event->type() == QEvent::Paint && m_bChimeAfterPaint) {
        m_bChimeAfterPaint = false;
        m_pChimeTimer->start(isActiveWindow() ? 0 : kChimeWaitMs);
    }
    if (watched == m_pPageArea && event->type() == QEvent::Resize && isVisible()) {
        if (panelWanted())
            placeSelectionPanel();
        m_pPages->fit();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::requestClose()
{
    if (confirmClose())
        close();
}

// Asks whether to close; false for No, for a box closed without an answer
// and while the question is already open.
bool MainWindow::confirmClose()
{
    if (m_bAsking)
        return false;
    m_bAsking = true;
    const int answer = CommonUtils::ShowMessage(QMessageBox::Question, this, windowTitle(),
                                                text("IDS_CANOPY_CLOSE_QUESTION"), QStringLiteral("IDS_CANOPY_YES"),
                                                QString(), QStringLiteral("IDS_CANOPY_NO"), false,
                                                Qt::WindowTitleHint | Qt::WindowCloseButtonHint, &m_pQuestion,
                                                QStringLiteral("IDS_CANOPY_YES"), true);
    m_bAsking = false;
    return answer == QMessageBox::Ok;
}

// The close button of the window system's frame is the user's close and
// asks first. A close from code (the host quitting on a signal, the
// application shutting down, requestClose after its Yes) does not ask; it
// also ends a close question that is open. Worker threads of the plug-ins
// end before the application does.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous() && !confirmClose()) {
        event->ignore();
        return;
    }
    if (m_pQuestion)
        m_pQuestion->close();
    if (m_pFailure)
        m_pFailure->close();
    if (!isMaximized() && !(m_pChrome && (m_pChrome->isParked() || m_pChrome->titleBar()->IsMaximized())))
        WindowPlacement::save(this);
    CommonUtils::WaitThreadsStop();
    if (m_pTray)
        m_pTray->hide();
    event->accept();
}

void MainWindow::updateDevice()
{
    IPluginContainer* c = container();
    if (!c || !c->IsPluginsConfigInitialized()) {
        m_pStatus->setDetecting();
        return;
    }
    m_pDeviceTimer->stop();
    QObject* service = c->GetPlugin(QLatin1String(Clsid::DeviceManager), InterfaceNo::Service);
    auto* mgr = qobject_cast<IDeviceMgr*>(service);
    onDeviceKnown(mgr ? mgr->GetLastUsedDevice() : QString());
    setProperty(kSettled, true);
    // Later on the device manager tells of devices that come, go or change,
    // and of plug-ins that its rules switched on or off meanwhile.
    if (mgr && service->metaObject()->indexOfSignal("deviceChanged(QString)") >= 0)
        connect(service, SIGNAL(deviceChanged(QString)), this, SLOT(onDeviceKnown(QString)));
    if (mgr && service->metaObject()->indexOfSignal("deviceArriving(QString)") >= 0)
        connect(service, SIGNAL(deviceArriving(QString)), this, SLOT(onDeviceArriving(QString)));
    if (mgr && service->metaObject()->indexOfSignal("statusChanged()") >= 0)
        connect(service, SIGNAL(statusChanged()), m_pModemStatus, SLOT(refresh()));
    m_bPluginsTold = mgr && service->metaObject()->indexOfSignal("pluginsChanged()") >= 0
        && connect(service, SIGNAL(pluginsChanged()), this, SLOT(onPluginsChanged()));
}

// With the device known, so are the operator's customization of the menus,
// the plug-ins the device's rules enable (the call button) and the network.
void MainWindow::onDeviceKnown(const QString& device)
{
    const bool arrived = !m_bDevicePresent && !device.isEmpty();
    m_bDevicePresent = !device.isEmpty();
    // Before the window's first paint the chime waits for it: loading the
    // sound output takes longer than painting the window.
    if (arrived && !isVisible())
        m_bChimeAfterPaint = true;
    else if (arrived)
        // Once the status bar shows the device: a zero timer runs after the
        // posted events, the status bar's repaint among them.
        QTimer::singleShot(0, this, &MainWindow::playArrivalSound);
    m_pStatus->setDevice(device);
    m_pStatus->updateNetwork();
    m_pModemStatus->refresh();
    if (m_bBarsBeforeStep || m_bPluginsChanged || !m_bPluginsTold || customization() != m_strBarsCustomization)
        rebuildBars();
    updateConnection();
    m_pMenus->setCommandEnabled(QStringLiteral("IDS_MENU_SUBSCRIPTION"),
                                CommonUtils::IsPluginAvailable(QLatin1String(Clsid::Tierpick)));
}

// A device coming into use is drawn in the status bar at once: following it
// (its rules, the plug-ins they load, the menus and the toolbar built again)
// takes several times as long, and the window is drawn after that. The rest
// of the window, and the arrival chime, wait for onDeviceKnown.
void MainWindow::onDeviceArriving(const QString& device)
{
    m_pStatus->setDevice(device);
    m_pStatus->drawNow();
}

void MainWindow::onPluginsChanged()
{
    m_bPluginsChanged = true;
}

// The operator customization the device reports, read as the menus read it.
QString MainWindow::customization()
{
    return MENU::MenuParse().GetOperator();
}

void MainWindow::rebuildBars()
{
    m_bPluginsChanged = false;
    m_bBarsBuilt = true;
    m_bBarsBeforeStep = !deviceStepEnded();
    m_strBarsCustomization = customization();
    // A build loads plug-ins (the toolbar's buttons and the pages ask for
    // theirs), and every loaded plug-in contributes: they are loaded first,
    // as builds would load them, and the bars built once with them all.
    do
        buildBars();
    while (contributorsChanged());
    if (m_pTray)
        m_pTray->setContextMenu(m_pMenus->trayMenu());
    retranslate();
}

// What a build loads, in the order a build loads it: read again while the
// plug-ins it loaded take part. The contributors it was read with.
QList<Contributor> MainWindow::loadContributors()
{
    QList<Contributor> contributors = Contributors::enabled();
    for (;;) {
        m_pToolBar->read(contributors);
        m_pPages->update();
        trafficService();
        const QList<Contributor> now = Contributors::enabled();
        if (Contributors::clsids(now) == Contributors::clsids(contributors))
            return contributors;
        contributors = now;
    }
}

QObject* MainWindow::trafficService()
{
    IPluginContainer* c = container();
    return c ? c->GetPlugin(QStringLiteral("Traffic"), InterfaceNo::Service) : nullptr;
}

// The menus and the toolbar with the contributing plug-ins' entries, whose
// language files are read once for both.
void MainWindow::buildBars()
{
    const QList<Contributor> contributors = loadContributors();
    m_barsPlugins = Contributors::clsids(contributors);
    Contributors::loadTexts(contributors, {QLatin1String(MenuMerge::kFile), QLatin1String(ToolBarPane::kFile)});
    m_pMenus->build(contributors);
    m_pToolBar->build();
    bindContributions();
    m_pMenus->addWindowMenu(m_pPages->menu());
    // The traffic plug-in's speed in the status bar while connected.
    QObject* traffic = trafficService();
    if (auto* speed = qobject_cast<ITraffic*>(traffic)) {
        connect(traffic, SIGNAL(speedChanged(QString)), m_pStatus, SLOT(setTraffic(QString)), Qt::UniqueConnection);
        m_pStatus->setTraffic(speed->SpeedLine());
    }
}

void MainWindow::followLoadedPlugins()
{
    if (contributorsChanged())
        rebuildBars();
}

// A layout that takes its new geometry posts a request to the layouts of
// the widgets whose size hints changed with it, so a toolbar built again
// after show() would be laid out in steps, some after the first paint, and
// every new layout of the main window repaints its toolbar. The requests
// are handled here, before the event loop paints the window.
void MainWindow::settleLayout()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

bool MainWindow::contributorsChanged() const
{
    return Contributors::clsids(Contributors::enabled()) != m_barsPlugins;
}

// The plug-ins' entries of the bars just built become their commands.
void MainWindow::bindContributions()
{
    m_commands.clearPlugins();
    for (const QHash<QString, QString>& contributed :
         {m_pMenus->contributedCommands(), m_pToolBar->contributedCommands()}) {
        for (auto it = contributed.constBegin(); it != contributed.constEnd(); ++it)
            m_commands.addPlugin(it.key(), it.value());
    }
    refreshCommandStates();
}

// The plug-ins' entries show the state their owners tell.
void MainWindow::refreshCommandStates()
{
    for (const QString& id : m_commands.pluginCommands()) {
        UICommandState state;
        if (!m_commands.state(id, state))
            continue;
        m_pMenus->setCommandState(id, state);
        m_pToolBar->setCommandState(id, state);
    }
}

// Posted with the lowest priority, after what waits now: among it the
// repaint the window's activation asked for.
void MainWindow::chimeWhenIdle()
{
    QCoreApplication::postEvent(this, new QEvent(chimeEvent()), Qt::LowEventPriority);
}

void MainWindow::customEvent(QEvent* event)
{
    if (event->type() == chimeEvent())
        playArrivalSound();
    QMainWindow::customEvent(event);
}

// A short chime when a device arrives; a missing sound or sound output only
// costs the log line.
void MainWindow::playArrivalSound()
{
    if (!m_pArrivalSound) {
        m_pArrivalSound = new KwSound(CommonUtils::GetPluginLibraryPath()
                                      + QStringLiteral("/plugins/CanopyPlugin/sounds/arrived.wav"));
        m_pArrivalSound->setParent(this);
    }
    m_pArrivalSound->Close();
    m_pArrivalSound->Play();
}

// Ctrl+F (the search command) opens the box, or closes it when it has the focus.
void MainWindow::toggleSearch()
{
    if (!m_pToolBar->isSearchShown()) {
        m_pToolBar->showSearch(true);
    } else if (SearchLineEdit* edit = m_pToolBar->searchEdit()) {
        if (edit->hasFocus()) {
            m_pToolBar->showSearch(false);
            m_pStatus->clearMessage();
        } else {
            edit->setFocus(Qt::OtherFocusReason);
        }
    }
}

void MainWindow::connectSearchBox(SearchLineEdit* edit)
{
    edit->setObjectName(QStringLiteral("SearchBox"));
    nameSearchBox(edit);
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& query) {
        m_search.find(query, m_pMenus->commandActions());
        showSearchResult();
    });
    connect(edit, &QLineEdit::returnPressed, this, &MainWindow::runSearchResult);
    connect(edit, &SearchLineEdit::controlN, this, [this] {
        m_search.next();
        showSearchResult();
    });
    connect(edit, &SearchLineEdit::controlF, this, &MainWindow::toggleSearch);
}

void MainWindow::showSearchResult()
{
    const SearchLineEdit* edit = m_pToolBar->searchEdit();
    if (QAction* action = m_search.current())
        m_pStatus->showMessage(text("IDS_CANOPY_SEARCH_FOUND").arg(CommandSearch::displayText(action->text())));
    else if (edit && !edit->text().trimmed().isEmpty())
        m_pStatus->showMessage(text("IDS_CANOPY_SEARCH_NONE"));
    else
        m_pStatus->clearMessage();
}

void MainWindow::runSearchResult()
{
    QAction* action = m_search.current();
    if (!action)
        return;
    m_pToolBar->showSearch(false);
    m_pStatus->clearMessage();
    action->trigger();
}

void MainWindow::startCall()
{
    IPluginContainer* c = container();
    auto* call = c ? qobject_cast<ICallUIPlugin*>(c->GetPlugin(QLatin1String(Clsid::CallUI), InterfaceNo::Service))
                   : nullptr;
    if (!call)
        return;
    const QString number = call->AskNumber(this).trimmed();
    if (number.isEmpty())
        return;
    call->StartCall(number, UI_EN_CALL_TYPE_VOICE);
    m_pStatus->showMessage(text("IDS_CANOPY_CALLING").arg(number), kMessageMs);
}

// A frameless dialog like every other window of the application, centred
// over this one; one at a time.
void MainWindow::showAbout(bool operatorService)
{
    if (m_pAbout) {
        m_pAbout->raise();
        m_pAbout->activateWindow();
        return;
    }
    QString body = text("IDS_CANOPY_ABOUT_TEXT");
    if (operatorService) {
        const QString network = m_pStatus->networkName();
        body = text("IDS_CANOPY_ABOUT_OPERATOR_TEXT").arg(network.isEmpty() ? text("IDS_CANOPY_YOUR_OPERATOR") : network);
    }
    auto* dialog = new ExtendDialog(this, Qt::WindowTitleHint | Qt::WindowCloseButtonHint, WIDGET_MESSAGEBOX);
    dialog->setObjectName(QStringLiteral("AboutDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* pane = new AboutPane(body);
    dialog->AddMainWidget(pane);
    pane->resize(pane->sizeHint());
    dialog->changeSize(pane->size());
    dialog->setWindowTitle(caption(operatorService ? "IDS_MENU_ABOUT_OPERATOR" : "IDS_MENU_ABOUT"));
    connect(pane, &AboutPane::done, dialog, &QWidget::close);
    dialog->setWindowModality(Qt::WindowModal);
    m_pAbout = dialog;
    dialog->show();
}
