// The text messages of the device in use as the SDK has them
// (DVKT_Sms_GetList), newest first, and the same grouped by number.
#ifndef CANOPY_MESSAGELIST_H
#define CANOPY_MESSAGELIST_H

#include <QList>
#include <QString>

struct SmsItem {
    int id = 0;
    QString number;
    QString text;  // outside text: shown as plain text only
    int state = 0;  // DVKT_SMS_STATE_...
    qint64 timestampMs = 0;
    bool received() const;
};

struct SmsGroup {
    QString number;
    QList<SmsItem> messages;  // newest first
};

class MessageList {
public:
    // Newest first; messages without a time after those with one.
    static QList<SmsItem> read();
    // One group per number, the group with the newest message first.
    static QList<SmsGroup> grouped(const QList<SmsItem>& newestFirst);
};

#endif
