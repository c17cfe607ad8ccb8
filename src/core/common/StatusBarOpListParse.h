// The operator list of the status bar: operator names by MCC and MNC, read
// once from plugins/StatusBarMgrPlugin/OperatorList.xml of the application
// folder by a process-wide instance, with the country's name as a fallback
// for an MNC the list does not know.
#ifndef CANOPY_STATUSBAROPLISTPARSE_H
#define CANOPY_STATUSBAROPLISTPARSE_H

#include "CoreExport.h"
#include "StMccMncItem.h"

#include <QHash>
#include <QString>

class QXmlStreamReader;

class CORE_EXPORT StatusBarOpListParse {
public:
    // The instance, created and loaded on the first call. No lock: used from
    // the user-interface thread.
    static StatusBarOpListParse* GetInstance();
    // Deletes the instance; the next GetInstance builds and reads it again.
    static void DestroyInstance();

    // Reads plugins/StatusBarMgrPlugin/<name> into the tables, adding to and
    // replacing what is there. True when the file was found, opened and read
    // without an XML error.
    bool LoadFile(QString name);
    // The operator of mcc + mnc, else the MCC's country with the MNC appended,
    // else four empty fields. A language id with a text in the status bar
    // plug-in's language file gives the translated short name.
    _ST_MCCMNC_ITEM GetOperatorData(QString mcc, QString mnc);
    // The name of the last file read successfully; empty after a failed read.
    QString GetLoadFileName();
    // Deletes both tables; lookups then answer empty fields.
    void ReleaseData();

    // Readers of the file's sections; each answers false once an error
    // stopped the reading.
    bool readFile(QXmlStreamReader& reader);
    bool readOperatorList(QXmlStreamReader& reader);
    bool readMccMncInfo(QXmlStreamReader& reader);
    bool readMccOnlyInfo(QXmlStreamReader& reader);
    // False, with a warning, when the reader reports an XML error.
    bool checkError(QXmlStreamReader& reader);

    static StatusBarOpListParse* m_spInstance;

private:
    StatusBarOpListParse();
    ~StatusBarOpListParse();
    StatusBarOpListParse(const StatusBarOpListParse&) = delete;
    StatusBarOpListParse& operator=(const StatusBarOpListParse&) = delete;

    QHash<QString, _ST_MCCMNC_ITEM>* m_pMccMncHash;   // key: MCC followed by MNC
    QHash<QString, _ST_MCCMNC_ITEM>* m_pMccOnlyHash;  // key: MCC
    QString m_strFileName;
};

#endif
