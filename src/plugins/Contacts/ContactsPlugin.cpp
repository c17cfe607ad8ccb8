/*
 * Opens the address book window on the contacts command and hands out the lookup service. Both
 * work on the one ContactBook inside ContactsService: the window edits it through a pointer and
 * other plug-ins read it through the service, so a saved change shows in the next lookup.
 * openBook() reads the file again before it builds a new window.
 */
#include "ContactsPlugin.h"

#include "Change.h"
#include "ContactsPane.h"
#include "ExtendDialog.h"
#include "PluginIds.h"

#include <QApplication>
#include <QLoggingCategory>

// The plug-in logs under a category of its own (QT_LOGGING_RULES).
Q_LOGGING_CATEGORY(contactsPluginLog, "canopy.plugin.contacts")

namespace {
const char kSource[] = "src/plugins/Contacts/ContactsPlugin";
const char kName[] = "Contacts";
const char kCommand[] = "IDS_TOOL_CONTACTS";
}

const char ContactsPlugin::kClsid[] = "2E7C9B41-5D3A-4F86-9A0B-71C4E8D2F615";

ContactsService::ContactsService(QObject* parent)
    : QObject(parent)
{
}

QList<ContactEntry> ContactsService::AllContacts()
{
    return m_book.Contacts();
}

QString ContactsService::NameOfNumber(const QString& number)
{
    return m_book.NameOfNumber(number);
}

ContactsPlugin::ContactsPlugin()
    : m_pService(new ContactsService(this))
{
}

ContactsPlugin::~ContactsPlugin()
{
    // Done here, while the service is alive: the pane in the dialog points to its book, and the
    // service, a child object, is deleted only after this body. The QPointer is null once the
    // dialog is gone, so a delete after OnDestroy() does nothing.
    delete m_pDialog;
}

void ContactsPlugin::Release() {}
int ContactsPlugin::GetLastError() { return 0; }

void ContactsPlugin::OnDestroy()
{
    delete m_pDialog;
}

void ContactsPlugin::UnSDKRegisterEvent() {}

bool ContactsPlugin::Init()
{
    qCDebug(contactsPluginLog, "%s: %s: %d contacts", kSource, "Init", int(m_pService->Book().Contacts().size()));
    return true;
}

int ContactsPlugin::GetPluginType() { return 2; }
QString ContactsPlugin::GetCLSID() { return QLatin1String(kClsid); }
int ContactsPlugin::GetVersion() { return 1; }
QString ContactsPlugin::GetPluginName() { return QLatin1String(kName); }
bool ContactsPlugin::IsAllowRelease() { return true; }

// The pointer is borrowed: the service stays owned by the plug-in. *ppOut is left untouched when
// the answer is false.
bool ContactsPlugin::QueryInterface(int nInterface, QObject** ppOut)
{
    if (!ppOut)
        return false;
    if (nInterface == InterfaceNo::Contacts)
        *ppOut = m_pService;
    else if (nInterface == InterfaceNo::UICommand)
        *ppOut = this;
    else
        return false;
    return true;
}

void ContactsPlugin::RunCommand(const QString& id)
{
    if (id == QLatin1String(kCommand))
        openBook();
}

UICommandState ContactsPlugin::GetCommandState(const QString&)
{
    return UICommandState();
}

// One window at a time, over the main window.
void ContactsPlugin::openBook()
{
    if (m_pDialog) {
        m_pDialog->raise();
        m_pDialog->activateWindow();
        return;
    }
    m_pService->Book().Load();
    auto* dialog = new ExtendDialog(QApplication::activeWindow(), Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
                                    WIDGET_NORMAL);
    dialog->setObjectName(QStringLiteral("ContactsDialog"));
    // Closing deletes the dialog, which empties m_pDialog, so the next command builds a new
    // window.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* pane = new ContactsPane(&m_pService->Book());
    dialog->AddMainWidget(pane);
    // At least 420 by 360: a size hint of 500 by 300 gives 500 by 360.
    pane->resize(pane->sizeHint().expandedTo(QSize(420, 360)));
    dialog->changeSize(pane->size());
    dialog->setWindowTitle(Change::tr(QStringLiteral("IDS_CONTACTS_TITLE"), QLatin1String(kName)));
    connect(pane, &ContactsPane::done, dialog, &QWidget::close);
    m_pDialog = dialog;
    dialog->show();
}
