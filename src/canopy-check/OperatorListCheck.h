// The status bar's operator list, plugins/StatusBarMgrPlugin/OperatorList.xml:
// sections after the MccOnly section (never read), items without an MCC or
// with an MNC no network reports (never used), networks listed twice under
// different names (note) and MCCs without an MccOnly entry (note), the
// latter asked of the application's own reader.
#ifndef CANOPY_CHECK_OPERATORLISTCHECK_H
#define CANOPY_CHECK_OPERATORLISTCHECK_H

#include <QHash>
#include <QSet>
#include <QString>

class Installation;
class XmlTree;

class OperatorListCheck {
public:
    static const char kFile[];

    explicit OperatorListCheck(Installation& installation);

    void run();
    // The language ids of the operators' names, and the names themselves.
    QSet<QString> langIds() const;
    QSet<QString> names() const;

private:
    void checkSections(const XmlTree& tree, int list);
    void checkItems(const XmlTree& tree, int section, bool mccOnly);
    void checkCodes(const XmlTree& tree, int item, bool mccOnly);
    void checkMccOnly(const XmlTree& tree);

    Installation& m_installation;
    QSet<QString> m_langIds;
    QSet<QString> m_names;
    QHash<QString, int> m_networkItems;  // the item read last for each key
    QHash<QString, int> m_mccOnlyItems;
    int m_lastRead = -1;  // the last element of the sections the reader reads
};

#endif
