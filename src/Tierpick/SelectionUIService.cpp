/*
 * Builds a small panel with a question, three radio buttons and an OK button, places it in a
 * window that the caller supplies, and acts on the user's choice. One shared service object owns
 * the panel and is created on first use, but the widgets exist only after Init, so ShowWindow
 * shows nothing before that. Pressing OK removes a marker file, stores the choice, hands over its
 * connection profile and then brings up the main frame. The widgets are held in guarded pointers
 * that turn null when a parent deletes them, which is why methods test them before use.
 */
#include "SelectionUIService.h"

#include "Change.h"
#include "CommonUtils.h"
#include "IMainFrameUIService.h"
#include "INetConnectSetting.h"
#include "IPluginContainer.h"
#include "PluginIds.h"
#include "SdkText.h"
#include "Startup.h"
#include "TierpickLog.h"
#include "sdk.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <new>

namespace {
const char kSource[] = "src/Tierpick/SelectionUIService";

// Works whether or not a parent has already deleted the object: the guarded pointer is null by
// then, and deleting null does nothing.
template <typename T>
void deleteIfAlive(QPointer<T>& p)
{
    delete p.data();
    p = nullptr;
}
}

SelectionUIService* SelectionUIService::m_pInstance = nullptr;

namespace {
// The service's code goes away with the plug-in library, so the service
// (and the panel it owns) goes with it rather than outliving its code.
// Widgets cannot be deleted once the application object is gone.
struct ServiceReaper {
    ~ServiceReaper()
    {
        if (QCoreApplication::instance())
            SelectionUIService::Destroy();
    }
} s_reaper;
}

SelectionUIService* SelectionUIService::instance()
{
    if (!m_pInstance)
        m_pInstance = new SelectionUIService;
    return m_pInstance;
}

SelectionUIService* SelectionUIService::existing()
{
    return m_pInstance;
}

// Does nothing when there is no service. Clearing the pointer lets a later instance() make a new
// service, which needs its own Init before it has a panel.
void SelectionUIService::Destroy()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

SelectionUIService::SelectionUIService()
{
    CLOG_DEBUG(tierpickLog, "%s: %s called", kSource, "SelectionUIService");
}

SelectionUIService::~SelectionUIService()
{
    CLOG_DEBUG(tierpickLog, "%s: %s called", kSource, "~SelectionUIService");
    // Children go before the layouts and the main widget. Each is deleted by itself because an
    // Init that stopped early leaves them without a parent, so deleting the main widget alone
    // would miss them.
    deleteIfAlive(m_pOkButton);
    deleteIfAlive(m_pBusiness);
    deleteIfAlive(m_pPostpaid);
    deleteIfAlive(m_pPrepaid);
    deleteIfAlive(m_pPrompt);
    deleteIfAlive(m_pButtonRow);
    deleteIfAlive(m_pVLayout);
    deleteIfAlive(m_pMainWidget);
}

// Hides QObject::tr, so texts are looked up by id through Change under the plug-in's name instead
// of through Qt's own translators.
QString SelectionUIService::tr(QString id)
{
    return Change::tr(id, QStringLiteral("Tierpick"));
}

bool SelectionUIService::Init()
{
    m_pMainWidget = new (std::nothrow) QWidget(nullptr, Qt::WindowFlags());
    m_pButtonRow = new (std::nothrow) QHBoxLayout;
    m_pVLayout = new (std::nothrow) QVBoxLayout;
    m_pPrompt = new (std::nothrow) QLabel(nullptr, Qt::WindowFlags());
    m_pPrepaid = new (std::nothrow) QRadioButton;
    m_pPostpaid = new (std::nothrow) QRadioButton;
    m_pBusiness = new (std::nothrow) QRadioButton;
    m_pOkButton = new (std::nothrow) QPushButton;
    // The nothrow form of new gives null instead of throwing, so one test covers all the pieces.
    // On failure, those already made stay in the members until the destructor deletes them.
    if (!m_pMainWidget || !m_pButtonRow || !m_pVLayout || !m_pPrompt || !m_pPrepaid || !m_pPostpaid || !m_pBusiness
        || !m_pOkButton) {
        CLOG_DEBUG(tierpickLog, "%s: %s: %s: create failed ", CLOG_TIME, kSource, "Init");
        return false;
    }
    Retranslate();
    m_pPrompt->installEventFilter(this);
    // The event filter reacts only to later direction changes, so the first alignment has to be
    // set here.
    alignPrompt();

    // Preselects the button for a stored "0", "1" or "2". Any other value leaves all three
    // unchecked, and pressing OK in that state counts as prepaid in recordChoice.
    const QString userType = CommonUtils::GetSettings(QStringLiteral("UserType"), QStringLiteral("enable"));
    if (userType == QLatin1String("0")) {
        CLOG_DEBUG(tierpickLog, "%s: %s: %s:RRRRRR ", CLOG_TIME, kSource, "Init");
        m_pPrepaid->setChecked(true);
    } else if (userType == QLatin1String("1")) {
        m_pPostpaid->setChecked(true);
    } else if (userType == QLatin1String("2")) {
        m_pBusiness->setChecked(true);
    }

    m_pOkButton->setObjectName(QStringLiteral("SelectionUIService_UserOKBtn"));
    m_pOkButton->setFixedWidth(90);
    m_pButtonRow->addWidget(m_pOkButton, 0);

    m_pVLayout->addWidget(m_pPrompt, 0);
    m_pVLayout->addSpacing(4);
    m_pVLayout->addWidget(m_pPrepaid, 0);
    m_pVLayout->addSpacing(4);
    m_pVLayout->addWidget(m_pPostpaid, 0);
    m_pVLayout->addSpacing(4);
    m_pVLayout->addWidget(m_pBusiness, 0);
    m_pVLayout->addSpacing(4);
    m_pVLayout->addLayout(m_pButtonRow, 0);
    m_pVLayout->addSpacing(4);
    m_pVLayout->setContentsMargins(10, 10, 10, 0);
    // Until here the widgets have no parent. Setting the layout makes them children of the main
    // widget, which then owns them, and as siblings the radio buttons exclude one another.
    m_pMainWidget->setLayout(m_pVLayout);

    connect(m_pOkButton, SIGNAL(clicked()), this, SLOT(onUserSelectsOK()));
    return true;
}

// Each text through tr by its id, in the order the panel shows them.
void SelectionUIService::Retranslate()
{
    // Each pointer is tested because the panel may not be built yet, or may have gone with its
    // window.
    if (m_pPrompt)
        m_pPrompt->setText(tr(QStringLiteral("IDS_SELECT")));
    const QList<QPair<QAbstractButton*, QString>> buttons = {
        {m_pPrepaid, QStringLiteral("IDS_PREPAIDSELECT")},
        {m_pPostpaid, QStringLiteral("IDS_POSTPAIDSELECT")},
        {m_pBusiness, QStringLiteral("IDS_BUISNESSSELECT")},
        {m_pOkButton, QStringLiteral("IDS_OK")},
    };
    for (const auto& button : buttons) {
        if (button.first)
            button.first->setText(tr(button.second));
    }
}

bool SelectionUIService::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the label is being destroyed its events still
    // come here, and comparing with the QPointer<QLabel> would cast what is
    // no longer a QLabel.
    if (event->type() == QEvent::LayoutDirectionChange && watched == m_pPrompt)
        alignPrompt();
    // The base class returns false, so the label still receives the event and handles it as usual.
    return QObject::eventFilter(watched, event);
}

// On the side the radio buttons stand, whichever way the question's own
// text runs (a label would otherwise align by its text).
void SelectionUIService::alignPrompt()
{
    const bool rightToLeft = m_pPrompt->layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute stops Qt from mirroring the flag. In a right-to-left layout AlignRight would
    // otherwise mean the left edge, the opposite of the side chosen here.
    m_pPrompt->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
}

bool SelectionUIService::ShowWindow(QWidget* parent, QRect& rect)
{
    CLOG_DEBUG(tierpickLog, "%s: %s: %s: %d: Entered ", CLOG_TIME, kSource, "ShowWindow", __LINE__);
    if (m_pMainWidget) {
        // The order matters: a change of parent hides the widget, so show() comes last, and the
        // position counts from the new parent's corner. From here on the parent owns the panel and
        // deletes it along with itself.
        m_pMainWidget->setParent(parent);
        m_pMainWidget->resize(rect.width(), rect.height());
        m_pMainWidget->move(rect.topLeft());
        m_pMainWidget->show();
    }
    CLOG_DEBUG(tierpickLog, "%s: %s: %s: %d: Exit ", CLOG_TIME, kSource, "ShowWindow", __LINE__);
    return true;
}

void SelectionUIService::Hide()
{
    if (m_pMainWidget)
        m_pMainWidget->hide();
}

void SelectionUIService::FitSize(QRect&)
{
    CLOG_DEBUG(tierpickLog, "%s: %s: %s: Entered", CLOG_TIME, kSource, "FitSize");
}

int SelectionUIService::DoModal()
{
    return 0;
}

int SelectionUIService::Notify(unsigned int, unsigned int, unsigned int)
{
    return 0;
}

// Returns an empty string when the call fails or yields no path. The buffer belongs to this
// method, which converts the text before freeing it and frees it on both ways out.
QString SelectionUIService::GetUserdataPath()
{
    CLOG_DEBUG(tierpickLog, "%s: %s: Entered", kSource, "GetUserdataPath");
    char16_t* path = nullptr;
    const long status = DVKT_GetUserDataDirectory(&path);
    if (status == 0 && path) {
        const QString result = fromSdkText(path);
        delete[] path;
        CLOG_DEBUG(tierpickLog, "%s: %s: Exited", kSource, "GetUserdataPath");
        return result;
    }
    delete[] path;
    CLOG_DEBUG(tierpickLog, "Error caling DVKT_GetUserDataDirectory() %s: %s: %s , retVal=%ld", __TIME__, kSource,
               "GetUserdataPath", status);
    return QString();
}

void SelectionUIService::onUserSelectsOK()
{
    CLOG_DEBUG(tierpickLog, "%s: %s: %s: Entered ", CLOG_TIME, kSource, "onUserSelectsOK");
    IPluginContainer* container = Startup::GetPluginContainer();
    IMainFrameUIService* mainFrame = nullptr;
    if (!container) {
        CLOG_WARNING(tierpickLog, "%s :%s: %s: Get plugin container error", CLOG_TIME, kSource, "onUserSelectsOK");
    } else if (QObject* plugin = container->GetPlugin(QLatin1String(Clsid::MainFrame), InterfaceNo::MainFrameService)) {
        // The cast gives null when the plug-in does not implement the interface; the choice is
        // still recorded then, but no main frame is shown.
        mainFrame = qobject_cast<IMainFrameUIService*>(plugin);
    } else {
        CLOG_DEBUG(tierpickLog, "%s :%s: %s: fail to get plugin", CLOG_TIME, kSource, "onUserSelectsOK");
    }

    // The name is appended without a separator, so the directory path has to end with one.
    const QString marker = GetUserdataPath() + QStringLiteral("prepaid.txt");
    CLOG_DEBUG(tierpickLog, "FILEPATH userdata path in selection : %s", CLOG_L8(marker));
    QFile tempFile(marker);
    if (tempFile.exists()) {
        tempFile.remove();
        CLOG_DEBUG(tierpickLog, "%s :%s: %s: tempFile.remove", CLOG_TIME, kSource, "onUserSelectsOK");
    }

    // Runs before ShowMainFrame, so the settings and the profile are already in place when the
    // main frame appears. Without a container nothing is recorded.
    if (container)
        recordChoice(container->GetPlugin(QLatin1String(Clsid::NetConnectSetting), InterfaceNo::NetConnectSetting));

    if (mainFrame) {
        mainFrame->ShowMainFrame();
        CLOG_DEBUG(tierpickLog, "%s :%s: %s: ShowMainFrameexit", CLOG_TIME, kSource, "onUserSelectsOK");
    }
    CLOG_DEBUG(tierpickLog, "%s: %s: %s: Exit ", CLOG_TIME, kSource, "onUserSelectsOK");
}

// Records the checked type (prepaid when none is) and hands its connection
// profile to the connection-settings plug-in.
void SelectionUIService::recordChoice(QObject* netConnect)
{
    // If any of the three buttons is gone, none counts as checked and the choice falls back to
    // prepaid.
    const bool buttons = m_pPrepaid && m_pPostpaid && m_pBusiness;
    const bool prepaid = buttons && m_pPrepaid->isChecked();
    const bool postpaid = buttons && m_pPostpaid->isChecked();
    const bool business = buttons && m_pBusiness->isChecked();
    enum { Prepaid, Postpaid, Business } chosen = Prepaid;
    if (!prepaid && postpaid)
        chosen = Postpaid;
    else if (!prepaid && !postpaid && business)
        chosen = Business;

    auto* setting = qobject_cast<INetConnectSetting*>(netConnect);
    // Exactly one of the three entries becomes "1", which clears an earlier choice: for postpaid
    // they are "0", "1" and "0". They are written even when the plug-in is absent.
    CommonUtils::SetSettings(QStringLiteral("prepaid"), QStringLiteral("enable"), chosen == Prepaid ? "1" : "0");
    CommonUtils::SetSettings(QStringLiteral("postpaid"), QStringLiteral("enable"), chosen == Postpaid ? "1" : "0");
    CommonUtils::SetSettings(QStringLiteral("business"), QStringLiteral("enable"), chosen == Business ? "1" : "0");
    if (setting) {
        // The three profile names are all read under "prepaid", whichever type was chosen;
        // postpaid, for instance, reads "contractprof" there.
        const char* key = chosen == Prepaid ? "prepaidprof" : chosen == Postpaid ? "contractprof" : "businessprof";
        setting->SetActiveProfile(CommonUtils::GetSettings(QStringLiteral("prepaid"), QLatin1String(key)));
    }
}
