// The messages of the device in use for the page and the toolbar button:
// read again whenever the device manager tells that they changed or that
// the device did, with which of them the user has opened.
#ifndef CANOPY_MESSAGESFEED_H
#define CANOPY_MESSAGESFEED_H

#include "MessageList.h"
#include "OpenedMessages.h"

#include <QList>
#include <QObject>

class MessagesFeed : public QObject {
    Q_OBJECT

public:
    explicit MessagesFeed(QObject* parent = nullptr);

    // Connects to the device manager's signals.
    void follow();
    const QList<SmsItem>& items() const { return m_items; }
    int unread() const { return m_opened.unread(m_items); }
    bool isOpened(const SmsItem& item) const { return m_opened.isOpened(item); }
    // The user opened the message on the page.
    void open(const SmsItem& item);

public slots:
    void refresh();

signals:
    // The messages or the count of unread ones changed, or a send or
    // delete may have ended.
    void changed();

private:
    QList<SmsItem> m_items;
    OpenedMessages m_opened;
};

#endif
