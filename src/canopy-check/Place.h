// A place in the checked installation: a file (its path in the folder) and
// a position in it.
#ifndef CANOPY_CHECK_PLACE_H
#define CANOPY_CHECK_PLACE_H

#include "Finding.h"

#include <QString>

struct Place {
    QString file;
    Position pos;

    // "file:line" for messages; the line alone within the same file.
    QString describe(const QString& from = QString()) const
    {
        if (file == from)
            return QStringLiteral("line %1").arg(pos.line);
        return QStringLiteral("%1:%2").arg(file).arg(pos.line);
    }
};

#endif
