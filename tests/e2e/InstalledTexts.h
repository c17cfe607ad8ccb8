// Texts read straight from the installation's files, to compare with what
// the windows show.
#ifndef CANOPY_TEST_INSTALLEDTEXTS_H
#define CANOPY_TEST_INSTALLEDTEXTS_H

#include <QString>

namespace InstalledTexts {
// The text of an item in an XML language file of the installation.
QString langText(const QString& plugin, const QString& lang, const QString& id);
// The name a network should be shown by: the operator list's short name, or
// its translation where the list gives a language id that the status bar
// plug-in's language file has a text for.
QString listedName(const QString& mcc, const QString& mnc, const QString& lang = QStringLiteral("en-us"));
}

#endif
