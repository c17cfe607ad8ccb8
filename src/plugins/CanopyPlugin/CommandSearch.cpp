/*
 * Keeps the matches of the last find() and an index that next() moves and current() reads, -1
 * standing for no match.
 */
#include "CommandSearch.h"

#include <QAction>

QString CommandSearch::displayText(const QString& menuText)
{
    QString text = menuText;
    return text.remove(QLatin1Char('&'));
}

void CommandSearch::find(const QString& query, const QList<QAction*>& actions)
{
    m_matches.clear();
    m_nCurrent = -1;
    const QString wanted = query.trimmed();
    if (wanted.isEmpty())
        return;
    for (QAction* action : actions) {
        if (action && action->isEnabled() && displayText(action->text()).contains(wanted, Qt::CaseInsensitive))
            m_matches << action;
    }
    if (!m_matches.isEmpty())
        m_nCurrent = 0;
}

void CommandSearch::next()
{
    if (!m_matches.isEmpty())
        m_nCurrent = (m_nCurrent + 1) % m_matches.size();
}

QAction* CommandSearch::current() const
{
    // The matches are guarded pointers, so an action deleted since find() gives null here although
    // the index is still valid.
    return m_nCurrent >= 0 ? m_matches.at(m_nCurrent).data() : nullptr;
}
