#include "OpenedMessages.h"

#include "CommonUtils.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {
const char kSection[] = "Messages";
const char kKey[] = "opened";
// The digests kept; the oldest go first.
const int kKept = 1000;
}

OpenedMessages::OpenedMessages()
{
    const QStringList keys = CommonUtils::GetSettings(QLatin1String(kSection), QLatin1String(kKey))
                                 .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& key : keys)
        m_keys.insert(key);
}

QString OpenedMessages::keyOf(const SmsItem& item)
{
    const QString whole = item.number + QLatin1Char('\n') + QString::number(item.timestampMs) + QLatin1Char('\n') + item.text;
    return QString::fromLatin1(QCryptographicHash::hash(whole.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}

bool OpenedMessages::isOpened(const SmsItem& item) const
{
    return m_keys.contains(keyOf(item));
}

bool OpenedMessages::open(const SmsItem& item)
{
    const QString key = keyOf(item);
    if (m_keys.contains(key))
        return false;
    m_keys.insert(key);
    QStringList stored = CommonUtils::GetSettings(QLatin1String(kSection), QLatin1String(kKey))
                             .split(QLatin1Char(','), Qt::SkipEmptyParts);
    stored << key;
    while (stored.size() > kKept)
        stored.removeFirst();
    CommonUtils::SetSettings(QLatin1String(kSection), QLatin1String(kKey), stored.join(QLatin1Char(',')));
    return true;
}

int OpenedMessages::unread(const QList<SmsItem>& items) const
{
    int n = 0;
    for (const SmsItem& item : items)
        n += item.received() && !isOpened(item) ? 1 : 0;
    return n;
}
