/*
 * Runs the unlock dialogue as a small state machine over the lock, the tries left, the error id
 * and the pending call. Submitting checks the lengths, moves the codes out of the entries into a
 * SimUnlockCall and locks the inputs; the answer drops the call, reads the lock afresh and either
 * reports success or picks an error. Each change of state ends in retranslate, which derives all
 * texts, visibility and enabling from those four, so a language switch can use it too.
 */
#include "SimPinPane.h"

#include "Change.h"
#include "SimUnlockCall.h"
#include "sdk.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
QString text(const char* id)
{
    return Change::tr(QLatin1String(id), QStringLiteral("CanopyPlugin"));
}

// A masked entry of up to maxDigits digits, for nothing but the code: no
// completion, no predictions, no copy.
QLineEdit* codeEntry(const char* name, int maxDigits)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(maxDigits);
    // The validator lets an empty or short entry through, so that typing can begin; entriesValid
    // checks the lengths on submit.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                              | Qt::ImhHiddenText);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    return edit;
}

QLabel* plainLabel(const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The entry's text as bytes for the SDK; the entry is emptied (its undo
// history with it).
QByteArray takeCode(QLineEdit* edit)
{
    const QByteArray code = edit->text().toLatin1();
    edit->setText(QString());
    return code;
}

// A caption as a screen reader names the entry: no mnemonic, no colon.
QString spoken(const QString& caption)
{
    // "&PIN:" becomes "PIN".
    return QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed();
}
}

SimPinPane::SimPinPane(QWidget* parent)
    : QWidget(parent)
    , m_pPrompt(plainLabel("SimPinPrompt"))
    , m_pTries(plainLabel("SimPinTries"))
    , m_pCodeLabel(new QLabel)
    , m_pCode(codeEntry("SimPinCode", DVKT_PIN_MAX))
    , m_pNewPinLabel(new QLabel)
    , m_pNewPin(codeEntry("SimPinNewPin", DVKT_PIN_MAX))
    , m_pError(plainLabel("SimPinError"))
    , m_pChecking(plainLabel("SimPinChecking"))
    , m_pOk(new QPushButton)
    , m_pCancel(new QPushButton)
    , m_nLock(DVKT_LOCK_SIM_PIN)
{
    setObjectName(QStringLiteral("SimPinPane"));
    // Room for the wrapped sentences.
    setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    m_pCodeLabel->setBuddy(m_pCode);
    m_pNewPinLabel->setBuddy(m_pNewPin);
    auto* form = new QFormLayout;
    form->addRow(m_pCodeLabel, m_pCode);
    form->addRow(m_pNewPinLabel, m_pNewPin);
    m_pOk->setObjectName(QStringLiteral("SimPinOk"));
    m_pOk->setDefault(true);
    m_pCancel->setObjectName(QStringLiteral("SimPinCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPrompt);
    layout->addWidget(m_pTries);
    layout->addLayout(form);
    layout->addWidget(m_pError);
    layout->addWidget(m_pChecking);
    layout->addLayout(buttons);
    connect(m_pOk, &QPushButton::clicked, this, &SimPinPane::submit);
    connect(m_pCancel, &QPushButton::clicked, this, &SimPinPane::cancelled);
    connect(m_pCode, &QLineEdit::returnPressed, this, &SimPinPane::submit);
    connect(m_pNewPin, &QLineEdit::returnPressed, this, &SimPinPane::submit);
    // Comes last because it fills in every widget made above. The tries are unknown until someone
    // calls setLock with a count.
    setLock(DVKT_LOCK_SIM_PIN, -1);
}

SimPinPane::~SimPinPane()
{
    clearEntries();
}

// A repeated report of the same lock keeps what the user has typed and only updates the tries.
// Another lock empties both entries, since a half-typed PIN is no part of a PUK. The error shown
// is left as it is, and so is a running call.
void SimPinPane::setLock(int lock, int retries)
{
    if (lock != m_nLock)
        clearEntries();
    m_nLock = lock;
    m_nRetries = retries;
    retranslate();
}

void SimPinPane::clearEntries()
{
    m_pCode->setText(QString());
    m_pNewPin->setText(QString());
}

// The new PIN counts only under the PUK lock, where its entry is visible: an 8-digit PUK with a
// 3-digit new PIN is refused, and so is a 7-digit PUK with a valid one.
bool SimPinPane::entriesValid() const
{
    const int code = m_pCode->text().size();
    const int newPin = m_pNewPin->text().size();
    if (m_nLock == DVKT_LOCK_SIM_PUK)
        return code == DVKT_PUK_SIZE && newPin >= DVKT_PIN_MIN && newPin <= DVKT_PIN_MAX;
    return code >= DVKT_PIN_MIN && code <= DVKT_PIN_MAX;
}

void SimPinPane::submit()
{
    // One try at a time: showAnswer reads the lock from m_pCall, so a second call must not replace
    // the first.
    if (m_pCall)
        return;
    if (!entriesValid()) {
        m_strErrorId = m_nLock == DVKT_LOCK_SIM_PUK ? QStringLiteral("IDS_CANOPY_PUK_FORMAT")
                                                    : QStringLiteral("IDS_CANOPY_PIN_FORMAT");
        retranslate();
        return;
    }
    send();
}

void SimPinPane::send()
{
    // Both entries are empty from here on, so a refused code has to be typed again. Under the PIN
    // lock the second code is just empty. Connecting after the call has started loses no answer,
    // as its watcher reports through this thread's event loop.
    m_pCall = new SimUnlockCall(m_nLock, takeCode(m_pCode), takeCode(m_pNewPin), this);
    connect(m_pCall, &SimUnlockCall::answered, this, &SimPinPane::showAnswer);
    m_strErrorId.clear();
    retranslate();
}

// The SDK's status is current once the SIM has answered.
void SimPinPane::showAnswer(long status)
{
    // The lock the codes were sent for, which may differ from m_nLock by now or after setLock
    // below.
    const int wasLock = m_pCall->lock();
    // Deleted later because this slot runs inside the call's own signal. The pointer is cleared at
    // once, since showChecking takes a non-null one as a check still running.
    m_pCall->deleteLater();
    m_pCall = nullptr;
    if (status == DVKT_OK) {
        m_strErrorId.clear();
        retranslate();
        emit unlocked();
        return;
    }
    DVKT_DEVICE_STATUS now;
    // If the status can't be read, or names neither lock, the pane keeps the lock and tries it
    // had.
    if (DVKT_DevSrv_GetDeviceStatus(&now) == DVKT_OK
        && (now.lock == DVKT_LOCK_SIM_PIN || now.lock == DVKT_LOCK_SIM_PUK))
        setLock(now.lock, now.retries);
    // A failure other than a wrong code comes first, whatever the lock is now. A wrong PIN that
    // used up the last try finds the lock moved from PIN to PUK and says the PIN is blocked; with
    // tries left the lock is still PIN and the plain wrong-PIN text is shown.
    if (status != DVKT_ERR_WRONG_CODE)
        m_strErrorId = QStringLiteral("IDS_CANOPY_PIN_FAILED");
    else if (wasLock == DVKT_LOCK_SIM_PIN && m_nLock == DVKT_LOCK_SIM_PUK)
        m_strErrorId = QStringLiteral("IDS_CANOPY_PIN_BLOCKED");
    else
        m_strErrorId = wasLock == DVKT_LOCK_SIM_PUK ? QStringLiteral("IDS_CANOPY_PUK_WRONG")
                                                   : QStringLiteral("IDS_CANOPY_PIN_WRONG");
    retranslate();
    // Has to follow retranslate, which enables the entry again; a disabled widget can't take the
    // focus.
    m_pCode->setFocus(Qt::OtherFocusReason);
}

void SimPinPane::retranslate()
{
    const bool puk = m_nLock == DVKT_LOCK_SIM_PUK;
    m_pPrompt->setText(text(puk ? "IDS_CANOPY_PUK_PROMPT" : "IDS_CANOPY_PIN_PROMPT"));
    // Only a negative count is unknown; 0 is shown as a number.
    m_pTries->setText(m_nRetries < 0 ? QString() : text("IDS_CANOPY_PIN_TRIES").arg(m_nRetries));
    m_pTries->setVisible(m_nRetries >= 0);
    m_pCodeLabel->setText(text(puk ? "IDS_CANOPY_PUK_LABEL" : "IDS_CANOPY_PIN_LABEL"));
    m_pCode->setAccessibleName(spoken(m_pCodeLabel->text()));
    m_pCode->setMaxLength(puk ? DVKT_PUK_SIZE : DVKT_PIN_MAX);
    m_pNewPinLabel->setText(text("IDS_CANOPY_NEWPIN_LABEL"));
    m_pNewPin->setAccessibleName(spoken(m_pNewPinLabel->text()));
    m_pNewPinLabel->setVisible(puk);
    m_pNewPin->setVisible(puk);
    m_pError->setText(m_strErrorId.isEmpty() ? QString() : Change::tr(m_strErrorId, QStringLiteral("CanopyPlugin")));
    m_pError->setVisible(!m_strErrorId.isEmpty());
    m_pOk->setText(text("IDS_CANOPY_PIN_UNLOCK"));
    m_pCancel->setText(text("IDS_CANOPY_PIN_CANCEL"));
    showChecking();
    // Sent after texts and visibility are settled, so a receiver measures the final size hint. It
    // goes out on every call, even when no text differs, and twice when showAnswer also calls
    // setLock.
    emit textsChanged();
}

// While the SIM checks a code nothing else can be entered or sent.
void SimPinPane::showChecking()
{
    const bool checking = m_pCall != nullptr;
    m_pChecking->setText(checking ? text("IDS_CANOPY_PIN_CHECKING") : QString());
    m_pChecking->setVisible(checking);
    // Cancel is disabled too, so the pane can't emit cancelled through its button during a check.
    for (QWidget* input : std::initializer_list<QWidget*>{m_pCode, m_pNewPin, m_pOk, m_pCancel})
        input->setEnabled(!checking);
}

void SimPinPane::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
