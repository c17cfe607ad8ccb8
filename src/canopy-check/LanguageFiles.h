// Every plug-in's language files, plugins/<plug-in>/<plug-in>_<language>.lang,
// read by the translation reader the application uses, with the place of
// each item from the strict pass. Reports files that are never read (named
// for another plug-in), files in another encoding, ids given twice in one
// file and items holding markup (where the reader stops).
#ifndef CANOPY_CHECK_LANGUAGEFILES_H
#define CANOPY_CHECK_LANGUAGEFILES_H

#include "Finding.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Installation;

class LanguageFiles {
public:
    struct File {
        QString file;                     // its path in the folder
        QString language;                 // as in the name, e.g. "en-us"
        QHash<QString, QString> texts;    // as the reader prepares them
        QHash<QString, Position> places;  // of the item each text came from
    };

    explicit LanguageFiles(Installation& installation);

    void run();
    QStringList plugins() const;
    // The plug-in's files, by language in name order.
    QList<File> files(const QString& plugin) const;
    QStringList languages(const QString& plugin) const;
    // Whether any of the plug-in's language files has the id.
    bool hasId(const QString& plugin, const QString& id) const;

private:
    void readPlugin(const QString& plugin);
    bool readFile(const QString& plugin, const QString& name, File& out);
    void placeItem(File& out, const QString& id, Position pos);
    void checkMarkup(const QString& file);

    Installation& m_installation;
    QHash<QString, QList<File>> m_files;
};

#endif
