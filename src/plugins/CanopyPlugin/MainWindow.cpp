#include "MainWindow.h"

#include "Change.h"
#include "CommonUtils.h"
#include "IUIPlugin.h"
#include "IDeviceMgr.h"
#include "IPluginContainer.h"
#include "PluginIds.h"
#include "Startup.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString text(const char* id)
{
    return Change::tr(QLatin1String(id), QStringLiteral("CanopyPlugin"));
}

IUIPlugin* selectionPlugin()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    return container ? qobject_cast<IUIPlugin*>(container->GetPlugin(QLatin1String(Clsid::Tierpick), InterfaceNo::Self))
                     : nullptr;
}
}

MainWindow::MainWindow()
    : m_pHeading(new QLabel)
    , m_pDevice(new QLabel)
    , m_pLanguage(new QLabel)
    , m_pProfile(new QLabel)
    , m_pPageArea(new QFrame)
    , m_pDeviceTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("CanopyMainWindow"));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    QFont big = m_pHeading->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_pHeading->setFont(big);
    layout->addWidget(m_pHeading);
    layout->addWidget(m_pDevice);
    layout->addWidget(m_pLanguage);
    layout->addWidget(m_pProfile);
    m_pPageArea->setObjectName(QStringLiteral("PageArea"));
    m_pPageArea->setMinimumSize(560, 260);
    static_cast<QFrame*>(m_pPageArea)->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_pPageArea, 1);
    m_pPageArea->installEventFilter(this);
    setCentralWidget(central);
    resize(640, 440);
    retranslate();

    // The device step runs on its own thread; show its outcome once it ends.
    connect(m_pDeviceTimer, &QTimer::timeout, this, &MainWindow::updateDevice);
    m_pDeviceTimer->start(200);
}

void MainWindow::retranslate()
{
    setWindowTitle(text("IDS_CANOPY_TITLE"));
    m_pHeading->setText(text("IDS_CANOPY_WELCOME"));
    m_pLanguage->setText(text("IDS_CANOPY_LANGUAGE") + QLatin1Char(' ') + Change::GetLangName());
    updateDevice();
}

void MainWindow::showMainFrame()
{
    show();
    raise();
    activateWindow();
    updateSubscription();
}

bool MainWindow::subscriptionRecorded()
{
    for (const char* type : {"prepaid", "postpaid", "business"}) {
        if (CommonUtils::GetSettings(QLatin1String(type), QStringLiteral("enable")) == QLatin1String("1"))
            return true;
    }
    return false;
}

void MainWindow::updateSubscription()
{
    const bool recorded = subscriptionRecorded();
    m_pProfile->setVisible(recorded);
    if (recorded) {
        m_pProfile->setText(text("IDS_CANOPY_PROFILE") + QLatin1Char(' ')
                            + CommonUtils::GetSettings(QStringLiteral("NetConnect"), QStringLiteral("ActiveProfile")));
        if (IUIPlugin* panel = selectionPlugin())
            panel->Hide();
        return;
    }
    placeSelectionPanel();
}

void MainWindow::placeSelectionPanel()
{
    if (IUIPlugin* panel = selectionPlugin()) {
        // The panel's own layout has no stretch: give it the top of the area.
        QRect rect(0, 0, m_pPageArea->width(), qMin(m_pPageArea->height(), 170));
        panel->ShowWindow(m_pPageArea, rect);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pPageArea && event->type() == QEvent::Resize && isVisible() && !subscriptionRecorded())
        placeSelectionPanel();
    return QMainWindow::eventFilter(watched, event);
}

// Worker threads of the plug-ins end before the application does.
void MainWindow::closeEvent(QCloseEvent* event)
{
    CommonUtils::WaitThreadsStop();
    event->accept();
}

void MainWindow::updateDevice()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    if (!container || !container->IsPluginsConfigInitialized()) {
        m_pDevice->setText(text("IDS_CANOPY_DETECTING"));
        return;
    }
    m_pDeviceTimer->stop();
    auto* mgr = qobject_cast<IDeviceMgr*>(container->GetPlugin(QLatin1String(Clsid::DeviceManager), InterfaceNo::Service));
    const QString device = mgr ? mgr->GetLastUsedDevice() : QString();
    m_pDevice->setText(device.isEmpty() ? text("IDS_CANOPY_NODEVICE")
                                        : text("IDS_CANOPY_DEVICE") + QLatin1Char(' ') + device);
}
