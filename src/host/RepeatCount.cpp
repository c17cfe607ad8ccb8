/*
 * Detects runs of messages that differ only in their time stamps. repeats() compares a key with
 * that of the previous message and counts matches; takeSummary() turns the count into one line and
 * resets it.
 */
#include "RepeatCount.h"

#include "LogLine.h"

namespace {
// "hh:mm:ss:zzz" at i: digits and colons in that pattern.
bool stampAt(const QString& text, int i)
{
    static const char kPattern[] = "dd:dd:dd:ddd";
    const int length = int(sizeof kPattern) - 1;
    if (i + length > text.size())
        return false;
    for (int k = 0; k < length; ++k) {
        const QChar c = text.at(i + k);
        // isDigit() also accepts digits of other scripts, which lie above '9' and are ruled out
        // here.
        if (kPattern[k] == 'd' ? !c.isDigit() || c.unicode() > '9' : c != QLatin1Char(':'))
            return false;
    }
    return true;
}
}

QString RepeatCount::withoutStamps(const QString& message)
{
    QString out = message;
    for (int i = 0; i < out.size(); ++i) {
        // The replacement is 12 characters long too, so the size and later positions stay the
        // same.
        if (stampAt(out, i))
            out.replace(i, 12, QStringLiteral("hh:mm:ss:zzz"));
    }
    return out;
}

bool RepeatCount::repeats(QtMsgType type, const char* category, const QString& message, const QDateTime& when)
{
    const QByteArray name = category ? category : "default";
    const QByteArray key = QByteArray::number(int(type)) + ' ' + name + ' ' + withoutStamps(message).toUtf8();
    if (key != m_key) {
        // The count is left alone here, so takeSummary() must be called before the new run gets
        // repeats of its own.
        m_key = key;
        return false;
    }
    ++m_nRepeats;
    m_type = type;
    m_category = name;
    m_lastMessage = message;
    m_lastWhen = when;
    return true;
}

QByteArray RepeatCount::takeSummary()
{
    if (m_nRepeats == 0)
        return QByteArray();
    const QString text = m_lastMessage
        + (m_nRepeats == 1 ? QStringLiteral(" (repeated 1 time)") : QStringLiteral(" (repeated %1 times)").arg(m_nRepeats));
    // m_key stays, so the same message coming next still counts as a repeat.
    m_nRepeats = 0;
    return LogLine::format(m_lastWhen, m_type, m_category.constData(), text);
}
