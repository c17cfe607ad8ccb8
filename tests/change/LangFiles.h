// Language files of a test's own plug-ins in the program's folder (the
// application folder of a test), removed again when the fixture goes.
#ifndef CANOPY_TEST_LANGFILES_H
#define CANOPY_TEST_LANGFILES_H

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class LangFiles {
public:
    // (name attribute, raw XML content) of one item.
    using Items = QList<QPair<QString, QString>>;

    LangFiles() = default;
    LangFiles(const LangFiles&) = delete;
    LangFiles& operator=(const LangFiles&) = delete;
    ~LangFiles();

    static QString path(const QString& plugin, const QString& lang);
    // A UTF-8 document whose root holds the items in order.
    void writeItems(const QString& plugin, const QString& lang, const Items& items);
    void writeRaw(const QString& plugin, const QString& lang, const QByteArray& content);
    // As writeItems, through a new file renamed over the old one (a new
    // inode), as an editor that saves atomically replaces it.
    void replaceItems(const QString& plugin, const QString& lang, const Items& items);
    // Sets the file's modification time, leaving its content alone.
    static bool setModified(const QString& plugin, const QString& lang, const QDateTime& time);
    // A folder where the file should be: it exists but cannot be opened.
    void blockWithFolder(const QString& plugin, const QString& lang);

private:
    QString folder(const QString& plugin);
    QStringList m_plugins;
};

#endif
