// The plug-ins that take part in the main window through the files in their
// folders (plugins/<name>/): the enabled, loaded plug-ins other than the main
// frame, in registry order.
#ifndef CANOPY_CONTRIBUTORS_H
#define CANOPY_CONTRIBUTORS_H

#include <QList>
#include <QString>

struct Contributor {
    QString name;   // its folder and the name of its language files
    QString clsid;
};

class Contributors {
public:
    static QList<Contributor> enabled();
};

#endif
