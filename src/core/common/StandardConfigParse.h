// Reader of a customization document: name-value pairs of general
// customization information, conditions and results, looked up by name.
#ifndef CANOPY_STANDARDCONFIGPARSE_H
#define CANOPY_STANDARDCONFIGPARSE_H

#include "CoreExport.h"

#include <QMap>
#include <QString>

class QIODevice;
class QXmlStreamReader;

class CORE_EXPORT StandardConfigParse {
public:
    // Reads the document at the application folder followed by name (which
    // starts with "/").
    explicit StandardConfigParse(QString name);

    // 0 read; -1 missing, not openable or an XML error.
    int loadFile(QString name);
    // 0, or -1 for a null device or an XML error.
    int readXmlFile(QIODevice* device);
    int parseCustomizeInfo(QXmlStreamReader& reader, QString sectionName);
    // The last inner section's result, 0 when there was none, -1 on an XML error.
    int parseCustomizeItem(QXmlStreamReader& reader, QString sectionName);
    // -2 at the end tag endName, -3 at an "item" end tag, 0 at another end
    // tag or the end of the document.
    int parseDetail(QXmlStreamReader& reader, QMap<QString, QString>& target, QString endName);

    // The value stored under name; an absent name is entered with an empty value.
    QString GetConditionByName(QString name);
    QString GetResultByName(QString name);
    QString GetCustomInfoByName(QString name);

private:
    void readDocumentElement(QXmlStreamReader& reader);

    QMap<QString, QString> m_mapConditions;
    QMap<QString, QString> m_mapResults;
    QMap<QString, QString> m_mapCustomizeInfo;
};

#endif
