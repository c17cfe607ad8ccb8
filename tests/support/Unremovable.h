// Makes removal fail as a folder without write permission makes it fail for
// a user other than root, also when the tests run as root: a folder whose
// entries cannot be removed (its files stay writable), or a file that can
// be neither removed nor written. Root gets the folder's append-only or the
// file's immutable attribute, where the file system and the capabilities
// allow it; other users lose the write permission. Everything is given back
// when the object goes.
#ifndef CANOPY_TEST_UNREMOVABLE_H
#define CANOPY_TEST_UNREMOVABLE_H

#include <QList>
#include <QString>

class Unremovable {
public:
    Unremovable() = default;
    ~Unremovable();
    Unremovable(const Unremovable&) = delete;
    Unremovable& operator=(const Unremovable&) = delete;

    // False, with a warning, when this run cannot do it.
    bool keepEntries(const QString& folder);
    bool keepFile(const QString& path);

    // The reason a removal now fails with, as strerror gives it.
    QString reason() const;

private:
    struct Undo {
        QString path;
        bool attribute;
        int value;  // the attribute flags or the mode bits before
    };

    bool setAttribute(const QString& path, int flag);
    bool takeWrite(const QString& path);

    QList<Undo> m_undo;
};

#endif
