/*
 * Streams a customization document into three name-value maps, which the lookup methods then
 * query. Control descends with a single shared reader: readXmlFile finds the document element,
 * readDocumentElement picks out its sections, and parseDetail stores the items. Each level
 * consumes tokens up to an end tag and leaves the reader there for its caller. Loading does not
 * clear the maps, so a second document adds to the first and replaces values of equal names.
 */
#include "StandardConfigParse.h"

#include "CommonUtils.h"
#include "Log.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {
const char kSource[] = "src/core/common/StandardConfigParse";

const QString kDocument = QStringLiteral("dvktdoc");
const QString kCustomizeItem = QStringLiteral("customize_item");
const QString kCustomizeInfo = QStringLiteral("customize_Info");
const QString kConditions = QStringLiteral("conditions");
const QString kResults = QStringLiteral("results");
const QString kItem = QStringLiteral("item");

bool isStart(const QXmlStreamReader& reader, const QString& name)
{
    // The token type is tested too, because the reader gives the same name for an element's start
    // and end tags. Names are compared case-sensitively.
    return reader.isStartElement() && reader.name() == name;
}

bool isEnd(const QXmlStreamReader& reader, const QString& name)
{
    return reader.isEndElement() && reader.name() == name;
}

int readError(const char* function)
{
    CLOG_DEBUG(Log::config, "%s: %s: %s: Read Error: ", CLOG_TIME, kSource, function);
    return -1;
}
}

StandardConfigParse::StandardConfigParse(QString name)
{
    // The result is dropped: after a failed load the object is still usable, and names that were
    // not read look up as empty.
    loadFile(name);
}

int StandardConfigParse::loadFile(QString name)
{
    QFile file(CommonUtils::GetPluginLibraryPath() + name);
    // Binary: the XML reader handles line ends itself, and a text-mode read
    // drops every carriage-return byte, which breaks UTF-16 files.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        CLOG_DEBUG(Log::config, "file not exist");
        return -1;
    }
    return readXmlFile(&file);
}

int StandardConfigParse::readXmlFile(QIODevice* device)
{
    if (!device)
        return -1;
    QXmlStreamReader reader(device);
    while (!reader.atEnd()) {
        reader.readNext();
        if (isStart(reader, kDocument))
            readDocumentElement(reader);
    }
    // One check here covers the nested readers as well, since an error stays set in the reader and
    // makes atEnd true, which ends their loops. Items stored before the error remain in the maps.
    if (reader.hasError())
        return readError("readXmlFile");
    return 0;
}

// The sections of one document element, up to its end tag.
void StandardConfigParse::readDocumentElement(QXmlStreamReader& reader)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (isEnd(reader, kDocument))
            return;
        if (isStart(reader, kCustomizeItem))
            parseCustomizeItem(reader, kCustomizeItem);
        else if (isStart(reader, kCustomizeInfo))
            parseCustomizeInfo(reader, kCustomizeInfo);
    }
}

int StandardConfigParse::parseCustomizeInfo(QXmlStreamReader& reader, QString sectionName)
{
    return parseDetail(reader, m_mapCustomizeInfo, sectionName);
}

int StandardConfigParse::parseCustomizeItem(QXmlStreamReader& reader, QString sectionName)
{
    int result = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (isEnd(reader, sectionName))
            break;
        if (isStart(reader, kConditions))
            result = parseDetail(reader, m_mapConditions, kConditions);
        else if (isStart(reader, kResults))
            result = parseDetail(reader, m_mapResults, kResults);
    }
    if (reader.hasError())
        return readError("parseCustomizeItem");
    return result;
}

int StandardConfigParse::parseDetail(QXmlStreamReader& reader, QMap<QString, QString>& target, QString endName)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) {
            if (reader.name() == endName)
                return -2;
            return reader.name() == kItem ? -3 : 0;
        }
        if (isStart(reader, kItem)) {
            const QXmlStreamAttributes attributes = reader.attributes();
            // A repeated name overwrites the earlier value, and a missing attribute is stored as
            // an empty string.
            target.insert(attributes.value(QLatin1String("name")).toString(),
                          attributes.value(QLatin1String("value")).toString());
            // This also consumes the item's end tag. Without it, that tag would reach the
            // end-element test above and finish the section after its first item.
            reader.skipCurrentElement();
        }
    }
    return 0;
}

QString StandardConfigParse::GetConditionByName(QString name)
{
    // The subscript operator inserts absent names, so even a lookup changes the object and cannot
    // be const.
    return m_mapConditions[name];
}

QString StandardConfigParse::GetResultByName(QString name)
{
    return m_mapResults[name];
}

QString StandardConfigParse::GetCustomInfoByName(QString name)
{
    return m_mapCustomizeInfo[name];
}
