// Finds menu commands by their text for the search box: the matches of the
// typed text in menu order, one of them current; Enter runs it.
#ifndef CANOPY_COMMANDSEARCH_H
#define CANOPY_COMMANDSEARCH_H

#include <QList>
#include <QPointer>
#include <QString>

class QAction;

class CommandSearch {
public:
    // The enabled actions whose text without mnemonic markers contains the
    // query, ignoring case; the first becomes current. An empty query
    // matches nothing.
    void find(const QString& query, const QList<QAction*>& actions);
    // The following match, from the last back to the first.
    void next();
    // The current match, null when there is none.
    QAction* current() const;
    // A menu text as shown outside the menu: without mnemonic markers.
    static QString displayText(const QString& menuText);

private:
    QList<QPointer<QAction>> m_matches;
    int m_nCurrent = -1;
};

#endif
