/*
 * Builds one of six kinds of file system entry at a path and tells what a reader is expected to
 * say about it. A test fills its table with addRows, turns the int back into a Kind, and asks
 * possible before make, which also sets m_strTarget for the links. Once the reader has run,
 * targetContent shows whether the target was changed. Targets other than /dev/zero lie in
 * m_elsewhere, a temporary folder that goes with the object.
 */
#include "UserFileCase.h"

#include <QFile>
#include <QTest>
#include <QtGlobal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The owner of another user's file: "nobody" on Debian.
const uid_t kOtherUser = 65534;

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}
}

void UserFileCase::addRows()
{
    QTest::addColumn<int>("kind");
    for (const Kind kind : {Fifo, LinkToDevZero, OverCap, DanglingLink, LinkToOtherUsersFile, LinkToOwnFile})
        QTest::newRow(name(kind)) << int(kind);
}

const char* UserFileCase::name(Kind kind)
{
    switch (kind) {
    case Fifo:
        return "FIFO";
    case LinkToDevZero:
        return "link to /dev/zero";
    case OverCap:
        return "larger than the cap";
    case DanglingLink:
        return "dangling link";
    case LinkToOtherUsersFile:
        return "link to another user's file";
    case LinkToOwnFile:
        return "link to a file of the user's";
    }
    return "?";
}

UserFileCase::UserFileCase(Kind kind)
    : m_kind(kind)
{
}

bool UserFileCase::possible() const
{
    // Giving a file to another user with chown takes root.
    return m_kind != LinkToOtherUsersFile || ::geteuid() == 0;
}

bool UserFileCase::make(const QString& path, const QByteArray& content, qint64 cap)
{
    const QByteArray native = QFile::encodeName(path);
    bool made = false;
    switch (m_kind) {
    case Fifo:
        made = ::mkfifo(native.constData(), 0600) == 0;
        break;
    case LinkToDevZero:
        m_strTarget = QStringLiteral("/dev/zero");
        made = ::symlink("/dev/zero", native.constData()) == 0;
        break;
    case OverCap: {
        QByteArray big = content;
        // Appends whole copies until the size exceeds the cap: 3 bytes with a cap of 9 grow to 6,
        // 9 and then 12. content must not be empty, or the size never grows.
        while (big.size() <= cap)
            big += content;
        made = writeFile(path, big);
        break;
    }
    case DanglingLink:
        m_strTarget = m_elsewhere.path() + QStringLiteral("/missing");
        made = ::symlink(QFile::encodeName(m_strTarget).constData(), native.constData()) == 0;
        break;
    case LinkToOtherUsersFile:
    case LinkToOwnFile:
        m_strTarget = m_elsewhere.path() + QStringLiteral("/target");
        // The link comes last, so it appears at path only when its target has the content and the
        // owner.
        made = writeFile(m_strTarget, content)
            && (m_kind == LinkToOwnFile
                || ::chown(QFile::encodeName(m_strTarget).constData(), kOtherUser, kOtherUser) == 0)
            && ::symlink(QFile::encodeName(m_strTarget).constData(), native.constData()) == 0;
        break;
    }
    if (!made)
        qWarning("UserFileCase: %s at %s could not be made", name(m_kind), native.constData());
    return made;
}

QString UserFileCase::reason(const QString& capText) const
{
    switch (m_kind) {
    case Fifo:
        return QStringLiteral("it is a FIFO, not a regular file");
    case LinkToDevZero:
        return QStringLiteral("it is a symbolic link to a character device, not to a regular file");
    case OverCap:
        return QStringLiteral("it is larger than %1").arg(capText);
    case LinkToOtherUsersFile:
        return QStringLiteral("it is a symbolic link to a file of another user (uid %1)").arg(kOtherUser);
    // Neither is refused, in step with refused(), so the reason is a null string.
    case DanglingLink:
    case LinkToOwnFile:
        break;
    }
    return QString();
}

QByteArray UserFileCase::targetContent() const
{
    QFile f(m_strTarget);
    if (!f.exists())
        return "missing";
    // Reading /dev/zero to its end would never finish, so it gives empty content, as does a target
    // that cannot be opened.
    return m_kind == LinkToDevZero || !f.open(QIODevice::ReadOnly) ? QByteArray() : f.readAll();
}
