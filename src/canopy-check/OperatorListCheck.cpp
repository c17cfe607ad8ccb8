/*
 * Checks the status bar's list of network names for entries that are not read, are replaced by a
 * later one or have codes that cannot match. checkSections hands each section that is read to
 * checkItems and moves m_lastRead to its end; checkMccOnly then asks the application's reader
 * about the networks up to that index, so it must come second. langIds and names return what
 * checkItems collected, so they are filled only by run.
 */
#include "OperatorListCheck.h"

#include "Findings.h"
#include "Installation.h"
#include "StatusBarOpListParse.h"

#include <QRegularExpression>

namespace {
const QString kMccMnc = QStringLiteral("MccMnc");
const QString kMccOnly = QStringLiteral("MccOnly");
const QString kItem = QStringLiteral("Item");
// An MNC no list can hold (U+FFFE is not an XML character): asking for it
// gives the MCC-only answer.
const QString kNoNetwork = QString(QChar(0xFFFE));
}

const char OperatorListCheck::kFile[] = "plugins/StatusBarMgrPlugin/OperatorList.xml";

OperatorListCheck::OperatorListCheck(Installation& installation)
    : m_installation(installation)
{
}

void OperatorListCheck::run()
{
    const QString file = QLatin1String(kFile);
    if (!m_installation.isFile(file)) {
        m_installation.findings().note("oplist-missing", file, {},
                                       QStringLiteral("missing: the status bar has no names for networks"));
        return;
    }
    const XmlTree* tree = m_installation.tree(file, QStringLiteral("the entries after this point are not read"));
    if (!tree)
        return;
    const int list = tree->find(QStringLiteral("OperatorList"));
    if (list >= 0)
        checkSections(*tree, list);
    checkMccOnly(*tree);
}

QSet<QString> OperatorListCheck::langIds() const
{
    return m_langIds;
}

QSet<QString> OperatorListCheck::names() const
{
    return m_names;
}

// MccMnc sections up to the MccOnly section, which ends the list.
void OperatorListCheck::checkSections(const XmlTree& tree, int list)
{
    int mccOnly = -1;
    for (int i = list + 1; i <= tree.at(list).last; ++i) {
        const XmlElement& e = tree.at(i);
        if (e.name != kMccMnc && e.name != kMccOnly)
            continue;
        if (mccOnly >= 0) {
            m_installation.findings().error(
                "oplist-not-read", QLatin1String(kFile), e.pos,
                QStringLiteral("this %1 section follows the MccOnly section (line %2), which ends the list: it is "
                               "never read")
                    .arg(e.name)
                    .arg(tree.at(mccOnly).pos.line));
        } else {
            checkItems(tree, i, e.name == kMccOnly);
            m_lastRead = e.last;
            if (e.name == kMccOnly)
                mccOnly = i;
        }
        // The jump to the section's last element lets the loop go on behind it. With MccMnc at 2
        // to 5, MccOnly at 6 to 8 and MccMnc at 9 to 11, the third section is reported and
        // m_lastRead stays 8.
        i = e.last;
    }
}

// A network (or an MCC) listed again under another name: the later entry
// replaces the earlier one.
void OperatorListCheck::checkItems(const XmlTree& tree, int section, bool mccOnly)
{
    // Both maps are members, so a repeat is also found across sections of the same kind. MCC 460
    // with MNC 01 gives the key 46001, while an MccOnly item is kept under 460 alone.
    QHash<QString, int>& first = mccOnly ? m_mccOnlyItems : m_networkItems;
    for (int i = section + 1; i <= tree.at(section).last; ++i) {
        if (tree.at(i).name != kItem)
            continue;
        checkCodes(tree, i, mccOnly);
        const QString mcc = tree.attribute(i, "mcc");
        const QString key = mccOnly ? mcc : mcc + tree.attribute(i, "mnc");
        const QString name = tree.attribute(i, "shortdescr");
        // Collected before the test for repeats, so the names and language ids of replaced entries
        // are included.
        m_names << name << tree.attribute(i, "fulldescr");
        if (!tree.attribute(i, "langid").isEmpty())
            m_langIds << tree.attribute(i, "langid");
        const int earlier = first.value(key, -1);
        if (earlier < 0) {
            first.insert(key, i);
            continue;
        }
        if (tree.attribute(earlier, "shortdescr") == name
            && tree.attribute(earlier, "fulldescr") == tree.attribute(i, "fulldescr"))
            continue;
        m_installation.findings().note(
            "oplist-duplicate", QLatin1String(kFile), tree.at(i).pos,
            QStringLiteral("%1 is listed at line %2 too, as \"%3\": this later entry, \"%4\", is used")
                .arg(mccOnly ? QStringLiteral("the MCC ") + mcc : QStringLiteral("the network ") + key)
                .arg(tree.at(earlier).pos.line)
                .arg(tree.attribute(earlier, "shortdescr"), name));
        first.insert(key, i);
    }
}

// The codes an item is looked up by, as networks report them: an MCC of
// three digits and an MNC of two or three, compared as written.
void OperatorListCheck::checkCodes(const XmlTree& tree, int item, bool mccOnly)
{
    static const QRegularExpression mncDigits(QStringLiteral("^[0-9]{2,3}$"));
    Findings& findings = m_installation.findings();
    const Position pos = tree.at(item).pos;
    const QString mnc = tree.attribute(item, "mnc");
    // An empty mcc is reported alone, without a second finding for the mnc. The form of the mnc is
    // tested for network items and not for MccOnly ones: 01 and 001 both pass, as two different
    // codes, and 1 does not.
    if (tree.attribute(item, "mcc").isEmpty()) {
        findings.error("oplist-no-mcc", QLatin1String(kFile), pos,
                       mccOnly ? QStringLiteral("the item has no mcc: no network has an empty MCC, so it is never used")
                               : QStringLiteral("the item has no mcc: it is kept under its MNC \"%1\" alone, which "
                                                "no network has, so the network is shown by its MCC's name followed "
                                                "by the MNC")
                                     .arg(mnc));
    } else if (!mccOnly && !mncDigits.match(mnc).hasMatch()) {
        findings.error("oplist-mnc", QLatin1String(kFile), pos,
                       QStringLiteral("the MNC \"%1\" is not two or three digits, as networks report it: it is "
                                      "matched as written, so this entry never names a network and the MCC's name "
                                      "followed by the network's MNC is shown instead")
                           .arg(mnc));
    }
}

// Each MCC of the networks read, asked of the application's reader.
void OperatorListCheck::checkMccOnly(const XmlTree& tree)
{
    StatusBarOpListParse* reader = StatusBarOpListParse::GetInstance();
    QSet<QString> asked;
    // Stops at m_lastRead, since items after the end of the list are not used; the enclosing test
    // below leaves out the MccOnly items.
    for (int i = tree.find(kItem); i >= 0 && i <= m_lastRead; i = tree.find(kItem, i + 1)) {
        const QString mcc = tree.attribute(i, "mcc");
        const int section = tree.enclosing(i, kMccMnc);
        if (section < 0 || mcc.isEmpty() || asked.contains(mcc))
            continue;
        // Marked before the question, so an MCC shared by many networks is asked once and noted at
        // its first item.
        asked.insert(mcc);
        // An entry whose full description is empty counts here as no MccOnly entry.
        if (!reader->GetOperatorData(mcc, kNoNetwork).strFullDescr.isEmpty())
            continue;
        m_installation.findings().note(
            "oplist-no-mcc-only", QLatin1String(kFile), tree.at(i).pos,
            QStringLiteral("the MCC %1 has no MccOnly entry: its networks that the list lacks get no name").arg(mcc));
    }
    // Has to stay after the last use of reader, which points to the shared instance.
    StatusBarOpListParse::DestroyInstance();
}
