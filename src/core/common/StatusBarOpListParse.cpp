/*
 * Loads the operator list into two hash tables and answers lookups of network codes from them. One
 * table is keyed by MCC and MNC joined, the other by MCC alone and used as the fallback. Creating
 * the shared instance reads the file: LoadFile opens it, readFile looks for operator lists, and
 * the section readers fill the tables while passing one XML reader along. They test the current
 * token before advancing, so each can start on the tag its caller found and stop on its own end
 * tag. GetOperatorData then searches the tables and translates the name.
 */
#include "StatusBarOpListParse.h"

#include "Change.h"
#include "CommonUtils.h"
#include "Log.h"

#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <new>

namespace {
const char kSource[] = "src/core/common/StatusBarOpListParse";
const QString kPlugin = QStringLiteral("StatusBarMgrPlugin");
const QString kListFile = QStringLiteral("OperatorList.xml");

const QString kOperatorList = QStringLiteral("OperatorList");
const QString kMccMnc = QStringLiteral("MccMnc");
const QString kMccOnly = QStringLiteral("MccOnly");
const QString kRegion = QStringLiteral("Region");
const QString kItem = QStringLiteral("Item");

bool isStart(const QXmlStreamReader& reader, const QString& name)
{
    return reader.isStartElement() && reader.name() == name;
}

bool isEnd(const QXmlStreamReader& reader, const QString& name)
{
    return reader.isEndElement() && reader.name() == name;
}

QString attribute(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toString();
}

// The entry of the "Item" start element with these attributes.
_ST_MCCMNC_ITEM itemOf(const QXmlStreamAttributes& attributes, const QString& region)
{
    // The braces fill the record by position, so this order has to match the field order of
    // _ST_MCCMNC_ITEM. An absent attribute becomes an empty string.
    return {attribute(attributes, "shortdescr"), attribute(attributes, "fulldescr"), region,
            attribute(attributes, "langid")};
}

// mcc followed by mnc, the key of the MCC-MNC table.
QString pairKey(const QXmlStreamAttributes& attributes)
{
    const auto mcc = attributes.value(QLatin1String("mcc"));
    const auto mnc = attributes.value(QLatin1String("mnc"));
    QString key;
    key.reserve(mcc.size() + mnc.size());
    // The codes are joined as text without a separator: 310 and 410 give 310410. Leading zeros
    // count, so MNC 01 and MNC 1 are different keys. GetOperatorData has to build its key in the
    // same way.
    return key.append(mcc).append(mnc);
}

void preconditionFailed(const char* function)
{
    CLOG_WARNING(Log::oplist, "%s: %s: %s: pre condition failed", CLOG_TIME, kSource, function);
}
}

StatusBarOpListParse* StatusBarOpListParse::m_spInstance = nullptr;

StatusBarOpListParse::StatusBarOpListParse()
    : m_pMccMncHash(new (std::nothrow) QHash<QString, _ST_MCCMNC_ITEM>)
    , m_pMccOnlyHash(new (std::nothrow) QHash<QString, _ST_MCCMNC_ITEM>)
{
    // Both allocations yield null instead of throwing, so the tables are checked here and again
    // before each use. The result of LoadFile is not kept; after a failure, lookups find only what
    // had been read by then.
    if (m_pMccMncHash && m_pMccOnlyHash)
        LoadFile(kListFile);
    else
        CLOG_WARNING(Log::oplist, "%s: %s: memory creation fails", kSource, "StatusBarOpListParse");
}

StatusBarOpListParse::~StatusBarOpListParse()
{
    ReleaseData();
}

StatusBarOpListParse* StatusBarOpListParse::GetInstance()
{
    // The instance is created on first use. After DestroyInstance, the next call builds a new one
    // and reads the file again, while pointers handed out earlier are no longer valid.
    if (!m_spInstance)
        m_spInstance = new StatusBarOpListParse;
    return m_spInstance;
}

void StatusBarOpListParse::DestroyInstance()
{
    delete m_spInstance;
    m_spInstance = nullptr;
}

bool StatusBarOpListParse::LoadFile(QString name)
{
    const QString path = CommonUtils::GetPluginLibraryPath() + QLatin1String("/plugins/") + kPlugin
        + QLatin1Char('/') + name;
    CLOG_DEBUG(Log::oplist, "%s: %s: called", kSource, "LoadFile");
    QFile file(path);
    // A missing file returns before the recorded name is touched; from the open onwards, a failure
    // clears it.
    if (!file.exists()) {
        CLOG_DEBUG(Log::oplist, "%s: %s: File %s does not exist", kSource, "LoadFile", CLOG_L8(path));
        return false;
    }
    // Binary: the XML reader handles line ends itself, and a text-mode read
    // drops every carriage-return byte, which breaks UTF-16 files.
    if (!file.open(QIODevice::ReadOnly)) {
        CLOG_DEBUG(Log::oplist, "%s: %s: Error open file:%s", kSource, "LoadFile", CLOG_L8(path));
        m_strFileName.clear();
        return false;
    }
    QXmlStreamReader reader(&file);
    // The tables are not emptied first, so a further file adds entries and replaces those with
    // equal keys.
    const bool read = readFile(reader);
    file.close();
    // A file that broke off is not reported as loaded.
    m_strFileName = read ? name : QString();
    return read;
}

bool StatusBarOpListParse::readFile(QXmlStreamReader& reader)
{
    CLOG_DEBUG(Log::oplist, "%s: %s: called", kSource, "readFile");
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            break;
        // The section readers report their own failure. The token after the
        // list is looked at, so a further "OperatorList" there is read too.
        if (isStart(reader, kOperatorList) && !readOperatorList(reader))
            return false;
    }
    if (!reader.hasError())
        return true;
    CLOG_DEBUG(Log::oplist, "Error: %s at line %lld, column %lld", CLOG_L8(reader.errorString()),
               static_cast<long long>(reader.lineNumber()), static_cast<long long>(reader.columnNumber()));
    return false;
}

// "MccMnc" sections up to the "MccOnly" section, which ends the list.
bool StatusBarOpListParse::readOperatorList(QXmlStreamReader& reader)
{
    CLOG_DEBUG(Log::oplist, "%s: %s: called", kSource, "readOperatorList");
    bool ok = true;
    while (ok && !reader.atEnd()) {
        // The MccOnly section has to come last, since operators listed after it within the same
        // list are not read. In a list without one, the loop runs on to the end of the document.
        if (isStart(reader, kMccOnly))
            return readMccOnlyInfo(reader);
        if (isStart(reader, kMccMnc) && !readMccMncInfo(reader))
            return false;
        // After an MccMnc section the reader still stands on that section's end tag, and this step
        // moves past it.
        reader.readNext();
        ok = checkError(reader);
    }
    return ok;
}

bool StatusBarOpListParse::readMccMncInfo(QXmlStreamReader& reader)
{
    CLOG_DEBUG(Log::oplist, "%s: %s: %s: called", CLOG_TIME, kSource, "readMccMncInfo");
    if (!m_pMccMncHash) {
        preconditionFailed("readMccMncInfo");
        return false;
    }
    QString region;
    bool ok = true;
    while (ok && !reader.atEnd() && !isEnd(reader, kMccMnc)) {
        if (isStart(reader, kRegion)) {
            // A region applies to the items that follow it until the next Region start tag. Its
            // end tag is ignored, so items may be nested inside it or come after it. Each MccMnc
            // section starts with an empty region.
            region = attribute(reader.attributes(), "descr");
        } else if (isStart(reader, kItem)) {
            const QXmlStreamAttributes attributes = reader.attributes();
            m_pMccMncHash->insert(pairKey(attributes), itemOf(attributes, region));
        }
        reader.readNext();
        ok = checkError(reader);
    }
    return ok;
}

bool StatusBarOpListParse::readMccOnlyInfo(QXmlStreamReader& reader)
{
    CLOG_DEBUG(Log::oplist, "%s: %s: %s: called", CLOG_TIME, kSource, "readMccOnlyInfo");
    if (!m_pMccOnlyHash) {
        preconditionFailed("readMccOnlyInfo");
        return false;
    }
    bool ok = true;
    while (ok && !reader.atEnd() && !isEnd(reader, kMccOnly)) {
        if (isStart(reader, kItem)) {
            const QXmlStreamAttributes attributes = reader.attributes();
            // The key is the MCC alone, and the region stays empty because the entry itself stands
            // for the whole country.
            m_pMccOnlyHash->insert(attribute(attributes, "mcc"), itemOf(attributes, QString()));
        }
        reader.readNext();
        ok = checkError(reader);
    }
    return ok;
}

bool StatusBarOpListParse::checkError(QXmlStreamReader& reader)
{
    // The readers call this after every step. A file that ends in the middle of an element counts
    // as an error too, so a truncated list makes the load fail.
    if (!reader.hasError())
        return true;
    CLOG_WARNING(Log::install, "Error:%s at line %lld, column %lld", CLOG_L8(reader.errorString()),
                 static_cast<long long>(reader.lineNumber()), static_cast<long long>(reader.columnNumber()));
    return false;
}

_ST_MCCMNC_ITEM StatusBarOpListParse::GetOperatorData(QString mcc, QString mnc)
{
    _ST_MCCMNC_ITEM item;
    if (!m_pMccMncHash || !m_pMccOnlyHash)
        return item;
    // The usual short codes are joined on the stack: no allocation per lookup.
    QChar joined[16];
    const int size = mcc.size() + mnc.size();
    QString key;
    if (size <= int(sizeof joined / sizeof joined[0])) {
        // The inner copy places mcc and returns the position after it, where the outer copy
        // continues with mnc. Codes of three digits each take 6 of the 16 places.
        std::copy(mnc.cbegin(), mnc.cend(), std::copy(mcc.cbegin(), mcc.cend(), joined));
        // This string points into the stack array without copying it, so it may serve only for the
        // search below and must not be stored or returned.
        key = QString::fromRawData(joined, size);
    } else {
        key = mcc + mnc;
    }
    const auto entry = m_pMccMncHash->constFind(key);
    if (entry != m_pMccMncHash->constEnd()) {
        item = *entry;
    } else {
        const auto country = m_pMccOnlyHash->constFind(mcc);
        if (country != m_pMccOnlyHash->constEnd()) {
            // With a country entry named Land and MNC 99, the full name becomes Land and the short
            // name Land99. When neither table has a match, all fields stay empty.
            item.strFullDescr = country->strShortDescr;
            item.strShortDescr = country->strShortDescr + mnc;
            item.strLangId = country->strLangId;
        }
    }
    // A translation replaces the whole short name, including an MNC appended above. Without a text
    // for the id, the name from the file stays.
    if (!item.strLangId.isEmpty()) {
        const QString text = Change::tr(item.strLangId, kPlugin);
        if (!text.isEmpty())
            item.strShortDescr = text;
    }
    return item;
}

QString StatusBarOpListParse::GetLoadFileName()
{
    return m_strFileName;
}

void StatusBarOpListParse::ReleaseData()
{
    CLOG_DEBUG(Log::oplist, "%s: %s: called", kSource, "ReleaseData");
    delete m_pMccMncHash;
    // Null pointers make later lookups return an empty item and the section readers refuse to run.
    // They also make a repeated release harmless, as when the destructor follows an earlier call.
    m_pMccMncHash = nullptr;
    delete m_pMccOnlyHash;
    m_pMccOnlyHash = nullptr;
}
