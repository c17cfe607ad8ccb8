/*
 * Lets the user send a USSD code, read the answer and reply to it. initiate, respond and cancel
 * hand requests to the SDK and show only a refusal themselves. What came of a request is shown by
 * refresh, which reads the SDK's status and sets the answer, the enabled controls and the status
 * line from it, at the start and at each ussdChanged signal of the device manager. m_pStatusId
 * remembers which text the status line shows, so that retranslate can show it in another language.
 */
#include "UssdPage.h"

#include "Change.h"
#include "IPluginContainer.h"
#include "PluginIds.h"
#include "Startup.h"
#include "UssdCodes.h"
#include "sdk.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QString text(const char* id)
{
    return Change::tr(QLatin1String(id), QStringLiteral("Ussd"));
}

QString spoken(const char* id)
{
    // A caption that reads Code: on the screen is spoken as Code.
    return text(id).remove(QLatin1Char(':')).trimmed();
}

const char* errorText(int error)
{
    switch (error) {
    case DVKT_USSD_ERR_NO_SERVICE:
        return "IDS_USSD_ERR_NO_SERVICE";
    case DVKT_USSD_ERR_BUSY:
        return "IDS_USSD_ERR_BUSY";
    case DVKT_USSD_ERR_NETWORK:
        return "IDS_USSD_ERR_NETWORK";
    case DVKT_USSD_ERR_FAILED:
        return "IDS_USSD_ERR_FAILED";
    default:
        // With null, refresh leaves the status line empty.
        return nullptr;
    }
}

const char16_t* utf16(const QString& value)
{
    // The pointer leads into the string's own buffer, so the string must outlive its use. The
    // callers keep it in a local variable during the SDK call.
    return reinterpret_cast<const char16_t*>(value.utf16());
}
}

UssdPage::UssdPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UssdPage"));
    auto* grid = new QGridLayout(this);
    m_pCodeLabel = new QLabel;
    m_pCode = new QComboBox;
    m_pCode->setObjectName(QStringLiteral("UssdCode"));
    m_pCode->setEditable(true);
    // Return in the field sends the code; by default QComboBox would also add the typed text to
    // its list.
    m_pCode->setInsertPolicy(QComboBox::NoInsert);
    m_pCodeLabel->setBuddy(m_pCode);
    m_pSend = new QPushButton;
    m_pSend->setObjectName(QStringLiteral("UssdSend"));
    grid->addWidget(m_pCodeLabel, 0, 0);
    grid->addWidget(m_pCode, 0, 1);
    grid->addWidget(m_pSend, 0, 2);
    m_pAnswer = new QPlainTextEdit;
    m_pAnswer->setObjectName(QStringLiteral("UssdAnswer"));
    m_pAnswer->setReadOnly(true);
    // Without this the Tab key could be kept by the text field instead of moving on to the reply.
    m_pAnswer->setTabChangesFocus(true);
    m_pAnswer->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    grid->addWidget(m_pAnswer, 1, 0, 1, 3);
    m_pReplyLabel = new QLabel;
    m_pReply = new QLineEdit;
    m_pReply->setObjectName(QStringLiteral("UssdReply"));
    m_pReply->setMaxLength(160);
    m_pReplyLabel->setBuddy(m_pReply);
    m_pRespond = new QPushButton;
    m_pRespond->setObjectName(QStringLiteral("UssdRespond"));
    grid->addWidget(m_pReplyLabel, 2, 0);
    grid->addWidget(m_pReply, 2, 1);
    grid->addWidget(m_pRespond, 2, 2);
    m_pStatus = new QLabel;
    m_pStatus->setObjectName(QStringLiteral("UssdStatus"));
    m_pStatus->setTextFormat(Qt::PlainText);
    m_pStatus->setWordWrap(true);
    m_pCancel = new QPushButton;
    m_pCancel->setObjectName(QStringLiteral("UssdCancel"));
    grid->addWidget(m_pStatus, 3, 0, 1, 2);
    grid->addWidget(m_pCancel, 3, 2);
    connect(m_pSend, &QPushButton::clicked, this, &UssdPage::initiate);
    connect(m_pCode->lineEdit(), &QLineEdit::returnPressed, this, &UssdPage::initiate);
    connect(m_pRespond, &QPushButton::clicked, this, &UssdPage::respond);
    connect(m_pReply, &QLineEdit::returnPressed, this, &UssdPage::respond);
    connect(m_pCancel, &QPushButton::clicked, this, &UssdPage::cancel);
    follow();
    retranslate();
    proposeCodes();
    refresh();
}

void UssdPage::follow()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    QObject* manager =
        container ? container->GetPlugin(QLatin1String(Clsid::DeviceManager), InterfaceNo::Service) : nullptr;
    // Without a manager the page still works, but gets no updates by signal.
    if (!manager)
        return;
    // The manager is known only as a QObject, so its signals are looked up by name at run time,
    // and one it lacks is passed over without a failed connect. Connecting by name also requires
    // refresh and proposeCodes to stay slots.
    if (manager->metaObject()->indexOfSignal("ussdChanged()") >= 0)
        connect(manager, SIGNAL(ussdChanged()), this, SLOT(refresh()));
    if (manager->metaObject()->indexOfSignal("deviceChanged(QString)") >= 0)
        connect(manager, SIGNAL(deviceChanged(QString)), this, SLOT(proposeCodes()));
}

// The proposals follow the network; what the user typed stays.
void UssdPage::proposeCodes()
{
    // Read first, because clearing and filling the box change its text. When the field was empty,
    // QComboBox itself selects the first proposal as the list is filled.
    const QString typed = m_pCode->currentText();
    m_pCode->clear();
    m_pCode->addItems(UssdCodes::proposed());
    if (!typed.isEmpty())
        m_pCode->setEditText(typed);
}

void UssdPage::refresh()
{
    DVKT_USSD_STATUS status = {};
    char16_t* answer = nullptr;
    DVKT_Ussd_GetStatus(&status, &answer);
    // Copied before the buffer is released; a null answer empties the field.
    const QString said = answer ? QString::fromUtf16(answer) : QString();
    delete[] answer;
    // Setting the same text again would lose the selection and the cursor's place at each signal.
    if (m_pAnswer->toPlainText() != said)
        m_pAnswer->setPlainText(said);
    // True while the session waits for the user's reply and no request is under way. During a
    // request the reply field, Respond and Send are all off, and Cancel stays on.
    const bool asks = status.state == DVKT_USSD_USER_RESPONSE && !status.pending;
    m_pRespond->setEnabled(asks);
    m_pReply->setEnabled(asks);
    // Send is off during a question too: the session has to be answered or cancelled before a new
    // code.
    m_pSend->setEnabled(!status.pending && status.state != DVKT_USSD_USER_RESPONSE);
    m_pCancel->setEnabled(status.pending || status.state == DVKT_USSD_USER_RESPONSE
                          || status.state == DVKT_USSD_ACTIVE);
    // The order matters: a request under way comes before a question, and both hide an error the
    // status may still carry.
    m_pStatusId = status.pending ? "IDS_USSD_WAITING" : asks ? "IDS_USSD_ASKS" : errorText(status.error);
    m_pStatus->setText(m_pStatusId ? text(m_pStatusId) : QString());
    m_pStatus->setAccessibleName(m_pStatus->text());
}

void UssdPage::initiate()
{
    const QString code = m_pCode->currentText().trimmed();
    if (code.isEmpty())
        return;
    // Success shows nothing here; the status line follows with the next refresh.
    refused(DVKT_Ussd_Initiate(utf16(code)));
}

void UssdPage::respond()
{
    const QString reply = m_pReply->text().trimmed();
    if (reply.isEmpty())
        return;
    // The field is cleared only when the SDK has taken the reply, so a refused one can be sent
    // again without retyping. refused only tells DVKT_OK from the rest, so any failure value
    // serves.
    if (DVKT_Ussd_Respond(utf16(reply)) == DVKT_OK)
        m_pReply->clear();
    else
        refused(DVKT_ERR_NOT_FOUND);
}

void UssdPage::cancel()
{
    refused(DVKT_Ussd_Cancel());
}

// A request the SDK could not even start: no modem.
void UssdPage::refused(long status)
{
    if (status == DVKT_OK)
        return;
    // Stands until the next refresh sets the status line from the SDK again.
    m_pStatusId = "IDS_USSD_ERR_NO_SERVICE";
    m_pStatus->setText(text(m_pStatusId));
}

void UssdPage::retranslate()
{
    m_pCodeLabel->setText(text("IDS_USSD_CODE"));
    m_pCode->setAccessibleName(spoken("IDS_USSD_CODE"));
    m_pSend->setText(text("IDS_USSD_SEND"));
    m_pAnswer->setAccessibleName(text("IDS_USSD_ANSWER"));
    m_pReplyLabel->setText(text("IDS_USSD_REPLY"));
    m_pReply->setAccessibleName(spoken("IDS_USSD_REPLY"));
    m_pRespond->setText(text("IDS_USSD_RESPOND"));
    m_pCancel->setText(text("IDS_USSD_CANCEL"));
    // Built again from the kept id, without asking the SDK. The answer is not touched, as it is
    // not a text of the plug-in.
    m_pStatus->setText(m_pStatusId ? text(m_pStatusId) : QString());
}

void UssdPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
