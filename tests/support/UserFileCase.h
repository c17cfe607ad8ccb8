// What a test puts at the name of a file that Canopy reads from the user's
// folders, to see that only a regular file of the user's is read: a FIFO, a
// link to /dev/zero, a file over the reader's cap, a dangling link, a link
// to another user's file, a link to a file of the user's. A link's target
// lies in a folder of the case's own, outside the user's folders.
#ifndef CANOPY_TEST_USERFILECASE_H
#define CANOPY_TEST_USERFILECASE_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class UserFileCase {
public:
    enum Kind { Fifo, LinkToDevZero, OverCap, DanglingLink, LinkToOtherUsersFile, LinkToOwnFile };

    // A test table of every case: the column "kind" (an int), one row each.
    static void addRows();
    static const char* name(Kind kind);

    explicit UserFileCase(Kind kind);

    // Puts the case at path. content is what a file of the case holds; over
    // the cap, it is repeated until the file is larger than cap bytes. False,
    // with a warning, when it could not be made.
    bool make(const QString& path, const QByteArray& content, qint64 cap);
    // Another user's file can only be made by root: whether this run can.
    bool possible() const;

    // Whether the reader reads it, and if not, whether it refuses it (a
    // dangling link reads as no file).
    bool read() const { return m_kind == LinkToOwnFile; }
    bool refused() const { return m_kind != LinkToOwnFile && m_kind != DanglingLink; }
    // The reason the reader gives for refusing it.
    QString reason(const QString& capText) const;
    // The link's target (empty for a FIFO or a file over the cap), and what
    // it holds now ("missing" when there is nothing).
    QString target() const { return m_strTarget; }
    QByteArray targetContent() const;

private:
    Kind m_kind;
    QTemporaryDir m_elsewhere;
    QString m_strTarget;
};

#endif
