/*
 * Turns successive readings of byte counters into rates and running volumes. Sample drives the
 * work: it rolls the dates over, reads the counters, adds the difference from the previous reading
 * through count, which also checks the limit, then keeps the new reading as the base for the next
 * look. Writes of the volumes are batched: m_nUnsaved counts the looks with traffic, and Save sets
 * it back to 0.
 */
#include "TrafficMeter.h"

#include "CommonUtils.h"

namespace {
const char kSection[] = "Traffic";
const int kSaveEvery = 30;

QString setting(const char* key)
{
    return CommonUtils::GetSettings(QLatin1String(kSection), QLatin1String(key));
}

quint64 number(const char* key)
{
    return setting(key).toULongLong();
}

void store(const char* key, const QString& value)
{
    CommonUtils::SetSettings(QLatin1String(kSection), QLatin1String(key), value);
}

QString monthOf(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM"));
}

// Bytes per second over `ms` milliseconds.
quint64 perSecond(quint64 bytes, qint64 ms)
{
    // The 0.5 rounds to the nearest: 1000 bytes in 1500 ms are 666.67, given as 667. A span of
    // zero or less, as after the clock was set back, gives 0.
    return ms > 0 ? quint64(double(bytes) * 1000.0 / double(ms) + 0.5) : 0;
}
}

TrafficMeter::TrafficMeter(const NetCounters& counters)
    : m_counters(counters)
{
    load();
}

void TrafficMeter::load()
{
    // Text that is no ISO date gives an invalid QDate, which equals no real date, so the first
    // Sample then rolls over and clears today's volume.
    m_day = QDate::fromString(setting("Day"), Qt::ISODate);
    m_today = Volume{number("DayRx"), number("DayTx")};
    m_strMonth = setting("Month");
    m_month = Volume{number("MonthRx"), number("MonthTx")};
    m_ullLimit = number("Limit");
    m_strWarned = setting("LimitWarned");
}

void TrafficMeter::Save()
{
    store("Day", m_day.toString(Qt::ISODate));
    store("DayRx", QString::number(m_today.rx));
    store("DayTx", QString::number(m_today.tx));
    store("Month", m_strMonth);
    store("MonthRx", QString::number(m_month.rx));
    store("MonthTx", QString::number(m_month.tx));
    m_nUnsaved = 0;
}

void TrafficMeter::rollOver(const QDate& today)
{
    // Tests for a different day, not a later one, so a clock set back to an earlier date also
    // starts the day anew.
    if (m_day == today)
        return;
    // Only kept totals need clearing in the settings: a new day after one
    // without traffic writes nothing (the next save takes the new dates).
    bool cleared = m_today.total() != 0;
    m_day = today;
    m_today = Volume();
    if (m_strMonth != monthOf(today)) {
        m_strMonth = monthOf(today);
        cleared = cleared || m_month.total() != 0;
        m_month = Volume();
    }
    if (cleared)
        Save();
}

void TrafficMeter::Sample(const QString& interfaceName, bool connected, const QDateTime& now)
{
    // Must come before the counting, so that the first look after midnight adds its bytes to the
    // new day.
    rollOver(now.date());
    const NetCounters::Sample sample = m_counters.Read(interfaceName);
    const qint64 ms = now.toMSecsSinceEpoch();
    const bool sameInterface = interfaceName == m_strInterface;
    // With 5000 received at the last look, 7000 now adds 2000, while 300 now adds nothing and
    // becomes the base for the next look.
    const bool counting = connected && m_bConnected && sameInterface && sample.valid && m_last.valid
        && sample.rxBytes >= m_last.rxBytes && sample.txBytes >= m_last.txBytes;
    // Cleared when a connection comes up, not when it ends, so the last session's volume stays
    // readable while disconnected.
    if (connected && !m_bConnected)
        m_session = Volume();
    m_current = Rate();
    if (counting) {
        const quint64 rx = sample.rxBytes - m_last.rxBytes;
        const quint64 tx = sample.txBytes - m_last.txBytes;
        count(rx, tx);
        m_current = Rate{perSecond(rx, ms - m_nLastMs), perSecond(tx, ms - m_nLastMs)};
    }
    const bool disconnected = m_bConnected && !connected;
    m_bConnected = connected;
    m_last = sample;
    m_strInterface = interfaceName;
    m_nLastMs = ms;
    m_history.append(m_current);
    if (m_history.size() > kHistory)
        m_history.removeFirst();
    if ((disconnected && m_nUnsaved > 0) || m_nUnsaved >= kSaveEvery)
        Save();
}

void TrafficMeter::count(quint64 rx, quint64 tx)
{
    if (rx == 0 && tx == 0)
        return;
    for (Volume* volume : {&m_session, &m_today, &m_month}) {
        volume->rx += rx;
        volume->tx += tx;
    }
    ++m_nUnsaved;
    checkLimit();
}

QString TrafficMeter::warnedKey() const
{
    // Holds both month and limit, so a change of either one no longer matches the stored warning
    // and allows a new one.
    return m_strMonth + QLatin1Char('/') + QString::number(m_ullLimit);
}

void TrafficMeter::checkLimit()
{
    if (m_ullLimit == 0 || m_month.total() < m_ullLimit || m_strWarned == warnedKey())
        return;
    m_strWarned = warnedKey();
    // Written at once instead of with the next Save, so a restart in the same month does not
    // repeat the warning.
    store("LimitWarned", m_strWarned);
    m_bWarningDue = true;
}

void TrafficMeter::SetLimit(quint64 bytes)
{
    if (bytes == m_ullLimit)
        return;
    m_ullLimit = bytes;
    store("Limit", QString::number(bytes));
    // A new limit may warn again, when the month has reached it already too.
    m_strWarned.clear();
    store("LimitWarned", QString());
    // Checked here because count does so only when bytes have moved.
    checkLimit();
}

bool TrafficMeter::TakeLimitWarning()
{
    const bool due = m_bWarningDue;
    m_bWarningDue = false;
    return due;
}
