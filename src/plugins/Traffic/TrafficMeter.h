// The traffic of the connection's network interface, from its byte
// counters looked at once a second: the speed down and up, the volume of
// the current connection, of today and of this month, and the speeds of the
// last minutes for the chart. Today's and this month's volumes are kept in
// the settings store (section "Traffic") and start again at midnight and at
// the first of the month. A monthly limit, when set, is reported once when
// the month's volume reaches it, and again only in a new month or for a new
// limit.
#ifndef CANOPY_TRAFFICMETER_H
#define CANOPY_TRAFFICMETER_H

#include "NetCounters.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

class TrafficMeter {
public:
    struct Volume {
        quint64 rx = 0;
        quint64 tx = 0;
        quint64 total() const { return rx + tx; }
    };
    struct Rate {
        quint64 down = 0;  // bytes per second
        quint64 up = 0;
    };
    // Looks the chart keeps: three minutes at one a second.
    static const int kHistory = 180;

    // Reads the kept volumes and the limit from the settings store.
    explicit TrafficMeter(const NetCounters& counters);

    // One look at the interface's counters at local time `now`. Only what
    // passes while connected counts. A counter that went backwards (the
    // interface was made anew) or an interface that just appeared starts
    // from where it stands, counting nothing for that look.
    void Sample(const QString& interfaceName, bool connected, const QDateTime& now);
    // Writes today's and this month's volumes to the settings store; a look
    // does so by itself every half minute, at a rollover and at a disconnect.
    void Save();

    bool IsConnected() const { return m_bConnected; }
    Rate Current() const { return m_current; }
    Volume Session() const { return m_session; }
    Volume Today() const { return m_today; }
    Volume Month() const { return m_month; }
    // The speeds of the last looks, oldest first.
    const QVector<Rate>& History() const { return m_history; }

    // The monthly limit in bytes, 0 for none.
    quint64 Limit() const { return m_ullLimit; }
    void SetLimit(quint64 bytes);
    // True once when the month's volume has reached the limit.
    bool TakeLimitWarning();

private:
    void load();
    void rollOver(const QDate& today);
    void count(quint64 rx, quint64 tx);
    void checkLimit();
    QString warnedKey() const;

    NetCounters m_counters;
    NetCounters::Sample m_last;
    QString m_strInterface;
    qint64 m_nLastMs = 0;
    bool m_bConnected = false;
    Rate m_current;
    Volume m_session;
    Volume m_today;
    Volume m_month;
    QDate m_day;      // the day `m_today` counts
    QString m_strMonth;  // "yyyy-MM" of `m_month`
    QVector<Rate> m_history;
    quint64 m_ullLimit = 0;
    QString m_strWarned;  // month and limit of the last warning
    bool m_bWarningDue = false;
    int m_nUnsaved = 0;   // looks with traffic since the last save
};

#endif
