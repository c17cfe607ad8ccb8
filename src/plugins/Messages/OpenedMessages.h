// Which received messages the user has opened on the messages page. Kept in
// the settings (section "Messages", key "opened") as digests of the number,
// time and text, so the count of unread messages stays right across starts;
// nothing on the modem or the SIM is changed by opening one.
#ifndef CANOPY_OPENEDMESSAGES_H
#define CANOPY_OPENEDMESSAGES_H

#include "MessageList.h"

#include <QSet>
#include <QString>

class OpenedMessages {
public:
    OpenedMessages();
    bool isOpened(const SmsItem& item) const;
    // False when it was opened before.
    bool open(const SmsItem& item);
    // Received messages not opened yet.
    int unread(const QList<SmsItem>& items) const;

private:
    static QString keyOf(const SmsItem& item);
    QSet<QString> m_keys;
};

#endif
