// The messages page: the device's messages grouped by number, the newest
// group and message first; the chosen message's text (plain text, never
// markup); deleting it after a question; writing one with the count of the
// messages it takes. Sending and deleting run in the SDK; the page only
// waits for their end.
#ifndef CANOPY_MESSAGESPAGE_H
#define CANOPY_MESSAGESPAGE_H

#include "MessageList.h"

#include <QWidget>

class MessagesFeed;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class MessagesPage : public QWidget {
    Q_OBJECT

public:
    MessagesPage(MessagesFeed* feed, QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void showList();
    void onChosen();
    void deleteChosen();
    void send();
    void updateParts();

private:
    void buildReading(class QVBoxLayout* layout);
    void buildWriting(class QVBoxLayout* layout);
    void retranslate();
    void fillGroup(QTreeWidgetItem* group, const SmsGroup& messages);
    QString stateText(const SmsItem& item) const;
    const SmsItem* chosen() const;
    void followRequests();
    void setStatus(const char* textId);

    MessagesFeed* m_pFeed;
    QTreeWidget* m_pTree;
    QPlainTextEdit* m_pBody;
    QPushButton* m_pDelete;
    QLabel* m_pToLabel;
    QLineEdit* m_pNumber;
    QPlainTextEdit* m_pCompose;
    QLabel* m_pParts;
    QPushButton* m_pSend;
    QLabel* m_pStatus;
    const char* m_pStatusId = nullptr;
    int m_nSendTicket = 0;
    int m_nDeleteTicket = 0;
};

#endif
