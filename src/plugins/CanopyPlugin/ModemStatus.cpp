/*
 * Carries the modem's state to the status line, to the signal picture on a toolbar button and to a
 * dialog that asks for the SIM's PIN or PUK. refresh() reads the state and passes it on;
 * followLock() then opens, updates or closes the dialog. The lock shown when a dialog closes is
 * remembered, so that repeated refreshes do not bring it straight back.
 */
#include "ModemStatus.h"

#include "Change.h"
#include "ExtendDialog.h"
#include "ModemStatusText.h"
#include "SignalBars.h"
#include "SimPinPane.h"
#include "StatusLine.h"
#include "ToolBarPane.h"
#include "sdk.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

const char ModemStatus::kSignalCommand[] = "IDS_MENU_CONNECT";

ModemStatus::ModemStatus(QWidget* window, StatusLine* status, ToolBarPane* toolBar)
    : QObject(window)
    , m_pWindow(window)
    , m_pStatus(status)
    , m_pToolBar(toolBar)
{
}

ModemStatus::~ModemStatus()
{
    delete m_pDialog;
}

void ModemStatus::refresh()
{
    DVKT_DEVICE_STATUS status;
    // On failure everything stays as last shown, an open dialog included.
    if (DVKT_DevSrv_GetDeviceStatus(&status) != DVKT_OK)
        return;
    m_nSignal = status.signalQuality;
    m_pStatus->setModemStatus(status.signalQuality, status.technology, status.registration);
    showSignal();
    followLock(status.lock, status.retries);
}

void ModemStatus::retranslate()
{
    // Both the detail text and the mirroring of the bars can change with the language.
    showSignal();
    if (m_pDialog)
        m_pDialog->setWindowTitle(Change::tr(QStringLiteral("IDS_CANOPY_PIN_TITLE"), QStringLiteral("CanopyPlugin")));
}

// A signal the modem does not tell leaves the button its drawn image.
void ModemStatus::showSignal()
{
    if (m_nSignal < 0) {
        m_pToolBar->clearCommandPicture(QLatin1String(kSignalCommand));
        return;
    }
    const QColor color = m_pWindow->palette().color(QPalette::ButtonText);
    m_pToolBar->setCommandPicture(QLatin1String(kSignalCommand),
                                  SignalBars::icon(SignalBars::barsFor(m_nSignal), color,
                                                   QApplication::layoutDirection() == Qt::RightToLeft),
                                  ModemStatusText::signal(m_nSignal));
}

void ModemStatus::followLock(int lock, int retries)
{
    const bool asks = lock == DVKT_LOCK_SIM_PIN || lock == DVKT_LOCK_SIM_PUK;
    if (!asks) {
        m_nDeclinedLock = 0;
        closeUnlock();
        return;
    }
    // A dialog that closed is gone, though not yet deleted.
    if (m_pDialog && !m_pDialog->isVisible())
        m_pDialog->deleteLater();
    // A visible dialog is updated in place. Otherwise one opens only for a lock other than the
    // declined one: closed at PIN, it stays away while PIN is reported, but PUK opens it again.
    if (m_pDialog && m_pDialog->isVisible() && m_pPane)
        m_pPane->setLock(lock, retries);
    else if (lock != m_nDeclinedLock)
        openUnlock(lock, retries);
}

void ModemStatus::openUnlock(int lock, int retries)
{
    auto* dialog = new ExtendDialog(m_pWindow, Qt::WindowTitleHint | Qt::WindowCloseButtonHint, WIDGET_NORMAL);
    dialog->setObjectName(QStringLiteral("SimPinDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_pPane = new SimPinPane;
    m_pPane->setLock(lock, retries);
    dialog->AddMainWidget(m_pPane);
    // Keeps the pane's width and fits the height to it. At width 400 with no height for width and
    // a hint of 180, the pane becomes 400 by 180.
    const auto fit = [dialog, pane = m_pPane.data()] {
        pane->resize(pane->width(), pane->heightForWidth(pane->width()) > 0 ? pane->heightForWidth(pane->width())
                                                                             : pane->sizeHint().height());
        dialog->changeSize(pane->size());
    };
    // Gives fit() its starting width, so it has to come first.
    m_pPane->resize(m_pPane->sizeHint());
    fit();
    connect(m_pPane, &SimPinPane::textsChanged, dialog, fit);
    dialog->setWindowModality(Qt::WindowModal);
    connect(m_pPane, &SimPinPane::unlocked, dialog, &QWidget::close);
    connect(m_pPane, &SimPinPane::cancelled, dialog, &QWidget::close);
    // Escape only hides a QDialog without a close event; closing it too takes it through the same
    // path as the other ways out.
    connect(dialog, &QDialog::rejected, dialog, &QWidget::close);
    // However it closes: after an unlock the SIM's next status clears this.
    SimPinPane* pane = m_pPane;
    // The lock is read at closing time, since followLock() may have changed it after opening.
    connect(dialog, &ExtendDialog::dlgCloseEvent, this, [this, pane] { m_nDeclinedLock = pane->lock(); });
    m_pDialog = dialog;
    // Sets the title, which needs m_pDialog assigned already.
    retranslate();
    dialog->show();
    if (auto* entry = m_pPane->findChild<QLineEdit*>(QStringLiteral("SimPinCode")))
        entry->setFocus(Qt::OtherFocusReason);
}

void ModemStatus::closeUnlock()
{
    // Closing is enough, as the dialog deletes itself on close.
    if (m_pDialog)
        m_pDialog->close();
}
