// Qt's own texts in the application's language: the edit menus of the
// input fields, the key names of shortcuts ("Strg+F"), the standard
// buttons. They come from Qt's catalogue qtbase_<name>.qm in Qt's
// translations folder, installed as the application's translator in place
// of the one before. English needs none: Qt's texts are English.
#ifndef CANOPY_QTCATALOGUE_H
#define CANOPY_QTCATALOGUE_H

#include "CoreExport.h"

#include <QString>
#include <QStringList>

class CORE_EXPORT QtCatalogue {
public:
    QtCatalogue() = delete;

    // The catalogue names a language tag may have, the narrowest first:
    // "pt-br" -> "pt_BR", "pt"; "de-de" -> "de_DE", "de". None for English
    // or an empty tag.
    static QStringList CandidateNames(const QString& lang);
    // The file of the first candidate that Qt's translations folder holds;
    // empty when it holds none.
    static QString FileFor(const QString& lang);
    // Installs the catalogue of the language in place of the one installed
    // before, if any; true when one is installed now. A language without a
    // catalogue is no error (a debug line): Qt's texts are English then.
    // Either way the application receives one LanguageChange, which Qt
    // passes on to every widget. GUI thread only.
    static bool Use(const QString& lang);
    // The file installed now; empty when none is.
    static QString Installed();
};

#endif
