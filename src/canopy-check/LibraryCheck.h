// The library each registered plug-in is loaded from, found by the
// container's own look-up: a url that names no library, a url that is only
// the start of another plug-in's library (which the look-up would take), a
// url found only in a longer library name (a renamed library still loads),
// libraries that are not Qt plug-ins or were built for another SDK (their
// metadata is read, the library is not loaded), and libraries the loader
// cannot load (a missing symbol: tried in a child process).
#ifndef CANOPY_CHECK_LIBRARYCHECK_H
#define CANOPY_CHECK_LIBRARYCHECK_H

#include "Place.h"

#include <QString>
#include <QStringList>

class Findings;
class RecordCheck;
class Registry;
class PluginInfo;
class QJsonObject;

class LibraryCheck {
public:
    LibraryCheck(Findings& findings, const Registry& registry, const RecordCheck& records);

    void run();

private:
    void checkRecord(const PluginInfo& record);
    void checkLoad(const QString& file, const QJsonObject& metaData, const QString& plugin, const Place& at);
    // The plug-in whose own library (its url and a library suffix) the file is.
    QString ownerOf(const QString& file, const QString& except) const;

    Findings& m_findings;
    const Registry& m_registry;
    const RecordCheck& m_records;
};

#endif
