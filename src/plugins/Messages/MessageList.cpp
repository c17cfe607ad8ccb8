/*
 * Turns the SDK's message records into items that own their texts, sorts them by time and gathers
 * them by number. Nothing is kept between calls: read() asks the SDK anew, and grouped() relies on
 * the order of the list it is given.
 */
#include "MessageList.h"

#include "sdk.h"

#include <algorithm>
#include <vector>

namespace {
QString smsText(int id, int field)
{
    char16_t* value = nullptr;
    if (DVKT_Sms_GetText(id, field, &value) != DVKT_OK || !value)
        return QString();
    // Copied first, because the caller has to release the buffer DVKT_Sms_GetText hands out.
    const QString text = QString::fromUtf16(value);
    delete[] value;
    return text;
}
}

bool SmsItem::received() const
{
    return state == DVKT_SMS_STATE_RECEIVED;
}

QList<SmsItem> MessageList::read()
{
    int32_t count = 0;
    DVKT_Sms_GetList(nullptr, 0, &count);
    std::vector<DVKT_SMS_INFO> infos(size_t(std::max(count, 0)));
    if (count > 0)
        DVKT_Sms_GetList(infos.data(), count, &count);
    QList<SmsItem> items;
    // The second call writes count again, so it may differ from the size the buffer was made with;
    // the smaller of the two ends the loop.
    for (int i = 0; i < count && i < int(infos.size()); ++i) {
        SmsItem item;
        item.id = infos[size_t(i)].id;
        item.state = infos[size_t(i)].state;
        item.timestampMs = infos[size_t(i)].timestampMs;
        item.number = smsText(item.id, DVKT_SMS_NUMBER);
        item.text = smsText(item.id, DVKT_SMS_TEXT);
        items << item;
    }
    // A message written here has no network time: the SDK's order (the
    // later one last) stands among those.
    std::stable_sort(items.begin(), items.end(), [](const SmsItem& a, const SmsItem& b) {
        if ((a.timestampMs == 0) != (b.timestampMs == 0))
            return a.timestampMs != 0;
        return a.timestampMs > b.timestampMs;
    });
    return items;
}

QList<SmsGroup> MessageList::grouped(const QList<SmsItem>& newestFirst)
{
    QList<SmsGroup> groups;
    for (const SmsItem& item : newestFirst) {
        // A group is made at its first message, so groups stand in the order of their newest one:
        // numbers A, B, A give A with two messages, then B with one.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const SmsGroup& g) { return g.number == item.number; });
        if (it == groups.end()) {
            groups << SmsGroup{item.number, {}};
            it = groups.end() - 1;
        }
        it->messages << item;
    }
    return groups;
}
