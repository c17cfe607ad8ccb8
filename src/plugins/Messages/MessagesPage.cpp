/*
 * Shows the feed's messages as a tree and turns the user's choices into SDK requests. Each
 * changed() of the feed rebuilds the tree, then asks after the tickets of a running send or
 * delete; a ticket of 0 means none. Choosing a message goes through onChosen() to the feed, whose
 * changed() may come back into showList() before onChosen() returns. Rows carry only the message's
 * id, and chosen() looks the item up in the feed's present list.
 */
#include "MessagesPage.h"

#include "Change.h"
#include "CommonUtils.h"
#include "IContacts.h"
#include "IPluginContainer.h"
#include "MessagesFeed.h"
#include "PluginIds.h"
#include "SmsParts.h"
#include "Startup.h"
#include "sdk.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Holds the SDK's message id on message rows. Group rows do not set it, so they read as 0, which
// this page takes for no message.
const int kIdRole = Qt::UserRole + 1;

QString text(const char* id)
{
    return Change::tr(QLatin1String(id), QStringLiteral("Messages"));
}

// The address book's name for a number, with the number; the number alone
// without one (or without the contacts plug-in).
QString withName(const QString& number)
{
    IPluginContainer* container = Startup::GetPluginContainer();
    QObject* service = container ? container->GetPlugin(QStringLiteral("Contacts"), InterfaceNo::Contacts) : nullptr;
    IContacts* contacts = qobject_cast<IContacts*>(service);
    // With the name Anna, 123 becomes "Anna (123)". An empty number is not looked up, and a blank
    // name counts as none.
    const QString name = contacts && !number.isEmpty() ? contacts->NameOfNumber(number).trimmed() : QString();
    return name.isEmpty() ? number : name + QStringLiteral(" (") + number + QLatin1Char(')');
}

QString firstLine(const QString& body)
{
    // Keeps a tree row to one line; a text without a line break comes back whole.
    return body.section(QLatin1Char('\n'), 0, 0);
}
}

MessagesPage::MessagesPage(MessagesFeed* feed, QWidget* parent)
    : QWidget(parent)
    , m_pFeed(feed)
{
    setObjectName(QStringLiteral("MessagesPage"));
    auto* layout = new QVBoxLayout(this);
    // Both builders come before retranslate(), which writes to the widgets they make.
    buildReading(layout);
    buildWriting(layout);
    connect(m_pFeed, &MessagesFeed::changed, this, &MessagesPage::showList);
    connect(m_pFeed, &MessagesFeed::changed, this, &MessagesPage::followRequests);
    retranslate();
    showList();
    updateParts();
}

void MessagesPage::buildReading(QVBoxLayout* layout)
{
    m_pTree = new QTreeWidget;
    m_pTree->setObjectName(QStringLiteral("MessagesTree"));
    m_pTree->setColumnCount(3);
    m_pTree->setRootIsDecorated(true);
    m_pTree->header()->setStretchLastSection(true);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, &MessagesPage::onChosen);
    layout->addWidget(m_pTree, 2);
    m_pBody = new QPlainTextEdit;
    m_pBody->setObjectName(QStringLiteral("MessageText"));
    m_pBody->setReadOnly(true);
    m_pBody->setTabChangesFocus(true);
    // Selecting by keyboard as well lets the text be read and copied without a mouse, while
    // editing stays off.
    m_pBody->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(m_pBody, 1);
    m_pDelete = new QPushButton;
    m_pDelete->setObjectName(QStringLiteral("DeleteMessage"));
    m_pDelete->setEnabled(false);
    connect(m_pDelete, &QPushButton::clicked, this, &MessagesPage::deleteChosen);
    layout->addWidget(m_pDelete, 0, Qt::AlignRight);
}

void MessagesPage::buildWriting(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    m_pToLabel = new QLabel;
    m_pNumber = new QLineEdit;
    m_pNumber->setObjectName(QStringLiteral("MessageNumber"));
    m_pNumber->setMaxLength(20);
    m_pToLabel->setBuddy(m_pNumber);
    row->addWidget(m_pToLabel);
    row->addWidget(m_pNumber, 1);
    layout->addLayout(row);
    m_pCompose = new QPlainTextEdit;
    m_pCompose->setObjectName(QStringLiteral("MessageCompose"));
    m_pCompose->setTabChangesFocus(true);
    // updateParts() writes to m_pParts, which is made below: the compose field must get no text
    // before that.
    connect(m_pCompose, &QPlainTextEdit::textChanged, this, &MessagesPage::updateParts);
    layout->addWidget(m_pCompose, 1);
    auto* bottom = new QHBoxLayout;
    m_pParts = new QLabel;
    m_pParts->setObjectName(QStringLiteral("MessageParts"));
    m_pStatus = new QLabel;
    m_pStatus->setObjectName(QStringLiteral("MessageStatus"));
    m_pStatus->setTextFormat(Qt::PlainText);
    m_pSend = new QPushButton;
    m_pSend->setObjectName(QStringLiteral("SendMessage"));
    connect(m_pSend, &QPushButton::clicked, this, &MessagesPage::send);
    bottom->addWidget(m_pParts);
    bottom->addWidget(m_pStatus, 1);
    bottom->addWidget(m_pSend);
    layout->addLayout(bottom);
}

void MessagesPage::retranslate()
{
    m_pTree->setHeaderLabels({text("IDS_SMS_COL_NUMBER"), text("IDS_SMS_COL_TIME"), text("IDS_SMS_COL_TEXT")});
    m_pTree->setAccessibleName(text("IDS_SMS_LIST"));
    m_pBody->setAccessibleName(text("IDS_SMS_BODY"));
    m_pDelete->setText(text("IDS_SMS_DELETE"));
    m_pToLabel->setText(text("IDS_SMS_TO"));
    m_pNumber->setAccessibleName(text("IDS_SMS_TO_NAME"));
    m_pCompose->setAccessibleName(text("IDS_SMS_COMPOSE"));
    m_pCompose->setPlaceholderText(text("IDS_SMS_COMPOSE"));
    m_pSend->setText(text("IDS_SMS_SEND"));
    // The last status is kept as a text id so that it can be shown again in the new language; it
    // is null until the first setStatus().
    m_pStatus->setText(m_pStatusId ? text(m_pStatusId) : QString());
    updateParts();
    // Dates and state words are stored in the rows as finished text, so the tree is filled again.
    showList();
}

void MessagesPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

QString MessagesPage::stateText(const SmsItem& item) const
{
    switch (item.state) {
    case DVKT_SMS_STATE_RECEIVED:
        // Only a received message can be new; once opened it has no state word.
        return m_pFeed->isOpened(item) ? QString() : text("IDS_SMS_NEW");
    case DVKT_SMS_STATE_SENT:
        return text("IDS_SMS_STATE_SENT");
    case DVKT_SMS_STATE_SENDING:
        return text("IDS_SMS_STATE_SENDING");
    case DVKT_SMS_STATE_STORED:
        return text("IDS_SMS_STATE_DRAFT");
    default:
        return QString();
    }
}

// Item texts are plain text: a message's markup shows as written.
void MessagesPage::fillGroup(QTreeWidgetItem* group, const SmsGroup& messages)
{
    for (const SmsItem& item : messages.messages) {
        auto* row = new QTreeWidgetItem(group);
        // A time of 0 means there is none: the column stays empty instead of showing a date in
        // 1970.
        const QString when = item.timestampMs
            ? QLocale().toString(QDateTime::fromMSecsSinceEpoch(item.timestampMs), QLocale::ShortFormat)
            : QString();
        const QString state = stateText(item);
        row->setText(0, state);
        row->setText(1, when);
        row->setText(2, firstLine(item.text));
        row->setData(0, kIdRole, item.id);
        QFont font = row->font(2);
        // Bold follows the same rule as the new mark: received and not yet opened.
        font.setBold(item.received() && !m_pFeed->isOpened(item));
        row->setFont(2, font);
    }
}

void MessagesPage::showList()
{
    // Taken before clear() destroys the rows. The id, unlike a row pointer, finds the same message
    // in the new tree.
    const int current = m_pTree->currentItem() ? m_pTree->currentItem()->data(0, kIdRole).toInt() : 0;
    // Without the block, clear() and setCurrentItem() would run onChosen(), which would empty the
    // text or open the message and could come back here through changed().
    const QSignalBlocker block(m_pTree);
    m_pTree->clear();
    QTreeWidgetItem* again = nullptr;
    for (const SmsGroup& group : MessageList::grouped(m_pFeed->items())) {
        auto* top = new QTreeWidgetItem(m_pTree);
        top->setText(0, withName(group.number));
        fillGroup(top, group);
        top->setExpanded(true);
        for (int i = 0; i < top->childCount(); ++i) {
            if (current && top->child(i)->data(0, kIdRole).toInt() == current)
                again = top->child(i);
        }
    }
    // When the chosen message is still there its text is left alone, so the reading position
    // stays. When it is gone, or a group row was current, the text is emptied and the delete
    // button goes off.
    if (again)
        m_pTree->setCurrentItem(again);
    else
        m_pBody->clear();
    m_pDelete->setEnabled(again != nullptr);
}

const SmsItem* MessagesPage::chosen() const
{
    // The result points into the feed's list and is good only until refresh() replaces that list.
    // It is null for no row, a group row or an id the feed no longer has.
    const QTreeWidgetItem* row = m_pTree->currentItem();
    const int id = row ? row->data(0, kIdRole).toInt() : 0;
    for (const SmsItem& item : m_pFeed->items()) {
        if (id && item.id == id)
            return &item;
    }
    return nullptr;
}

// Opening a message here is all that makes it read: nothing is told to
// the modem.
void MessagesPage::onChosen()
{
    const SmsItem* item = chosen();
    m_pDelete->setEnabled(item != nullptr);
    if (!item) {
        m_pBody->clear();
        return;
    }
    m_pBody->setPlainText(item->text);
    m_pBody->setAccessibleDescription(item->number);
    // open() may emit changed() before it returns, and item points into the feed's own list; a
    // copy does not depend on what the slots do to that list.
    const SmsItem opened = *item;
    m_pFeed->open(opened);
}

void MessagesPage::deleteChosen()
{
    const SmsItem* item = chosen();
    if (!item)
        return;
    // Copied before the question: events handled while it is open may refresh the feed and leave
    // item pointing at nothing.
    const int id = item->id;
    const int answer = CommonUtils::ShowMessage(
        QMessageBox::Question, this, text("IDS_SMS_DELETE_TITLE"), text("IDS_SMS_DELETE_ASK"),
        QStringLiteral("IDS_CANOPY_YES"), QString(), QStringLiteral("IDS_CANOPY_NO"), false, Qt::WindowFlags(),
        nullptr, QStringLiteral("IDS_CANOPY_NO"), true);
    if (answer != QMessageBox::Ok)
        return;
    int32_t ticket = 0;
    // Success here means only that the request was taken; followRequests() learns how it ended.
    if (DVKT_Sms_Delete(id, &ticket) == DVKT_OK)
        m_nDeleteTicket = ticket;
    else
        setStatus("IDS_SMS_DELETE_FAILED");
}

void MessagesPage::send()
{
    const QString number = m_pNumber->text().trimmed();
    const QString body = m_pCompose->toPlainText();
    // The body is trimmed for this test only: a blank text is not sent, but spaces around a real
    // one go out as typed.
    if (number.isEmpty() || body.trimmed().isEmpty()) {
        setStatus("IDS_SMS_NEED_BOTH");
        return;
    }
    int32_t ticket = 0;
    // The pointers lead into number and body, which must stay alive and unchanged during the call.
    const long status = DVKT_Sms_Send(reinterpret_cast<const char16_t*>(number.utf16()),
                                      reinterpret_cast<const char16_t*>(body.utf16()), &ticket);
    if (status != DVKT_OK) {
        setStatus(status == DVKT_ERR_NOT_FOUND ? "IDS_SMS_NO_MODEM" : "IDS_SMS_SEND_FAILED");
        return;
    }
    // The ticket and the disabled button go together: followRequests() clears the one and enables
    // the other, so one send runs at a time.
    m_nSendTicket = ticket;
    m_pSend->setEnabled(false);
    setStatus("IDS_SMS_SENDING");
}

// The ends of our requests come with the messages' changes.
void MessagesPage::followRequests()
{
    if (m_nSendTicket) {
        const long status = DVKT_Sms_GetResult(m_nSendTicket);
        // Any status but pending ends the request. While it is pending the ticket stays, and the
        // next changed() asks again.
        if (status != DVKT_ERR_PENDING) {
            m_nSendTicket = 0;
            m_pSend->setEnabled(true);
            setStatus(status == DVKT_OK ? "IDS_SMS_SENT" : "IDS_SMS_SEND_FAILED");
            // After a failure the text stays in the field, so it can be sent again.
            if (status == DVKT_OK)
                m_pCompose->clear();
        }
    }
    if (m_nDeleteTicket) {
        const long status = DVKT_Sms_GetResult(m_nDeleteTicket);
        if (status != DVKT_ERR_PENDING) {
            m_nDeleteTicket = 0;
            if (status != DVKT_OK)
                setStatus("IDS_SMS_DELETE_FAILED");
        }
    }
}

void MessagesPage::setStatus(const char* textId)
{
    // Keeps the pointer, not a copy, for retranslate(): textId must live as long as the page, as
    // string literals do.
    m_pStatusId = textId;
    m_pStatus->setText(text(textId));
}

void MessagesPage::updateParts()
{
    const SmsParts::Count count = SmsParts::of(m_pCompose->toPlainText());
    // The first arg() fills the lowest-numbered place marker and the second the next, so in the
    // translations the units take the lower number and the parts the higher.
    m_pParts->setText(text(count.unicode ? "IDS_SMS_PARTS_UNICODE" : "IDS_SMS_PARTS").arg(count.units).arg(count.parts));
    m_pParts->setAccessibleName(m_pParts->text());
}
