/*
 * Collects timed start-up events from any thread in one process-wide list and turns them into a
 * text table. AddSpan and AddMark both end in add, which stores events until Report closes the
 * list. Table can be called at any time and changes nothing; Report uses it for the final output.
 */
#include "StartupProfile.h"

#include "Log.h"
#include "ProcessStats.h"

#include <QMutex>
#include <QMutexLocker>
#include <QVector>
#include <algorithm>

namespace {
const char kSource[] = "src/core/Startup/StartupProfile";

struct Event {
    QString name;
    qint64 beginUs;
    qint64 endUs;
    // Tells a mark from a span that took no time: the mark's "took" column stays blank, the span
    // shows 0.0.
    bool span;
};

// Constructed on first use, so that events recorded while libraries are
// still being initialised find it ready.
struct Profile {
    // Guards both members below.
    QMutex mutex;
    QVector<Event> events;
    bool reported = false;
};

// C++ initialises a local static once even if several threads arrive together, so no lock is
// needed to reach the instance.
Profile& profile()
{
    static Profile instance;
    return instance;
}

QString millis(qint64 us)
{
    // Dividing by a floating-point number keeps the fraction: 1234567 becomes "1234.6".
    return QString::number(us / 1000.0, 'f', 1);
}

QString row(const QString& begin, const QString& end, const QString& took, const QString& event)
{
    // The event is filled in last, so a "%1" within its name is not replaced by a later argument.
    // Width 8 aligns to the right and turns an empty text into blanks.
    return QStringLiteral("%1 %2 %3  %4").arg(begin, 8).arg(end, 8).arg(took, 8).arg(event);
}
}

qint64 StartupProfile::Now()
{
    return ProcessStats::SinceStartUs();
}

void StartupProfile::AddSpan(const QString& event, qint64 beginUs)
{
    add(event, beginUs, Now(), true);
}

void StartupProfile::AddMark(const QString& event)
{
    // One reading serves as beginning and end, so both are equal.
    const qint64 now = Now();
    add(event, now, now, false);
}

void StartupProfile::add(const QString& event, qint64 beginUs, qint64 endUs, bool bSpan)
{
    Profile& p = profile();
    QMutexLocker lock(&p.mutex);
    if (!p.reported)
        p.events.append({event, beginUs, endUs, bSpan});
}

QStringList StartupProfile::Table()
{
    QVector<Event> events;
    {
        Profile& p = profile();
        QMutexLocker lock(&p.mutex);
        // Copied under the lock; sorting and formatting then hold up no thread that adds events.
        events = p.events;
    }
    // Spans are recorded when they end, so an event comes after the ones
    // inside it; sorted by beginning, and the longer first where two begin
    // together.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        // A load from 100 to 300 is recorded before the construction from 100 to 900 around it,
        // yet is listed after it.
        return a.beginUs != b.beginUs ? a.beginUs < b.beginUs : a.endUs > b.endUs;
    });
    QStringList lines{QStringLiteral("Start-up, in milliseconds since the process started:"),
                      row(QStringLiteral("begin"), QStringLiteral("end"), QStringLiteral("took"), QStringLiteral("event"))};
    for (const Event& e : qAsConst(events))
        lines << row(millis(e.beginUs), millis(e.endUs), e.span ? millis(e.endUs - e.beginUs) : QString(), e.name);
    lines << ProcessStats::UsageLine(ProcessStats::CurrentUsage());
    return lines;
}

QStringList StartupProfile::Report()
{
    {
        Profile& p = profile();
        QMutexLocker lock(&p.mutex);
        if (p.reported)
            return {};
        // Set before the table is made, so no event can slip in between. The lock must be released
        // first, because Table takes the same non-recursive mutex and would otherwise block
        // forever.
        p.reported = true;
    }
    const QStringList lines = Table();
    for (const QString& line : lines)
        CLOG_DEBUG(Log::startup, "%s: %s: %s", kSource, "Report", CLOG_L8(line));
    return lines;
}
