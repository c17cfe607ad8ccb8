// The plug-ins that take part in the main window through the files in their
// folders (plugins/<name>/): the enabled, loaded plug-ins other than the main
// frame, in registry order.
#ifndef CANOPY_CONTRIBUTORS_H
#define CANOPY_CONTRIBUTORS_H

#include <QList>
#include <QString>
#include <QStringList>

struct Contributor {
    QString name;   // its folder and the name of its language files
    QString clsid;
};

class Contributors {
public:
    static QList<Contributor> enabled();
    static QStringList clsids(const QList<Contributor>& of);
    // Reads the language file of each plug-in whose folder holds one of
    // `files`, unless its texts were read from the file as it stands: the
    // bars translate their entries without reading files.
    static void loadTexts(const QList<Contributor>& from, const QStringList& files);
};

#endif
