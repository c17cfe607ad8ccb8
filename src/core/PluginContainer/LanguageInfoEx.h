// One entry of the language table: a Windows language id, the long language
// name, the short code of the language files ("_" in front) and two codes
// kept for other platforms.
#ifndef CANOPY_LANGUAGEINFOEX_H
#define CANOPY_LANGUAGEINFOEX_H

#include <QString>

struct LanguageInfoEx {
    QString m_strId;
    QString m_strLang;
    QString m_strShortName;
    QString m_strMacCode;
    QString m_strLinuxCode;
};

#endif
