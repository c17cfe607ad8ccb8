// The user's and the system's language as Windows language ids, and the
// locale name, worked out from the POSIX locale settings.
#ifndef CANOPY_SYSTEMLANGUAGE_H
#define CANOPY_SYSTEMLANGUAGE_H

#include "CoreExport.h"

#include <QString>

class CORE_EXPORT SystemLanguage {
public:
    // The user's language id: from LC_ALL, LC_MESSAGES or LANG, the first set.
    static int UserDefaultLangId();
    // The system's default language id: the LANG of the system's locale
    // file (/etc/default/locale, then /etc/locale.conf), else en-US.
    static int SystemDefaultLangId();
    // The user's locale name in the form "ll_CC", as QLocale names it.
    static QString LocaleName();

    // The Windows language id of a locale name such as "de_DE.UTF-8"; 0 when
    // the locale has none.
    static int LangIdOf(const QString& locale);
    // Replaces the system's locale files (for tests); empty restores them.
    static void SetSystemLocaleFile(const QString& path);

private:
    static QString userLocale();
    static QString systemLocale();
};

#endif
