// Which definition file took each text id of a bar first. Every entry of
// the main window has one owner: a later file's entry with an id that is
// taken is refused, with a warning naming both files.
#ifndef CANOPY_IDCLAIMS_H
#define CANOPY_IDCLAIMS_H

#include <QHash>
#include <QString>

class IdClaims {
public:
    // plugins/<folder>/<file>, as the warnings name files.
    static QString fileOf(const QString& folder, const QString& file);

    void clear() { m_files.clear(); }
    // True when the id is empty, the file's already, or was free and is
    // now the file's.
    bool claim(const QString& id, const QString& file);

private:
    QHash<QString, QString> m_files;
};

#endif
