// The plug-in records of config/pluginslib.xml and the drop-ins
// (config/plugins.d), read strictly, element by element: missing elements,
// records without static (which run on into the next record), elements
// after static, flags and types the reader takes for something else,
// CLSIDs and names registered twice, drop-ins that are not read, and the
// main plug-in.
#ifndef CANOPY_CHECK_RECORDCHECK_H
#define CANOPY_CHECK_RECORDCHECK_H

#include "Place.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

class Installation;
class Registry;
class XmlTree;

class RecordCheck {
public:
    RecordCheck(Installation& installation, const Registry& registry);

    void run();
    // Where the record with this CLSID gives its url (its record when it has
    // no url element); the first record read wins.
    Place urlPlace(const QString& clsid) const;
    // The drop-ins read, by their path in the folder, in the order read.
    QStringList dropIns() const;

private:
    // The children of plugin elements up to a static element, as one
    // record: each field with the element that gave it.
    struct Record {
        Place start;
        QMap<QString, int> fields;  // child name -> element index
        bool closed = false;
    };

    void checkFile(const QString& file, bool dropIn);
    void checkDropInFolder();
    QList<int> recordElements(const XmlTree& tree, bool dropIn) const;
    bool checkElement(const XmlTree& tree, const QString& file, int element, int next, bool continued);
    void checkValues(const XmlTree& tree, const QString& file, int element);
    QList<Record> records(const XmlTree& tree, const QString& file, const QList<int>& elements) const;
    void checkDuplicates(const XmlTree& tree, const Record& record, bool dropIn);
    void checkMainPlugin();

    Installation& m_installation;
    const Registry& m_registry;
    QStringList m_dropIns;
    QHash<QString, Place> m_clsids;  // accepted records by CLSID
    QHash<QString, Place> m_names;   // and by name
    QHash<QString, Place> m_urls;
};

#endif
