// The languages of the installation: SysConfig.dat (the languages offered)
// and LangAreaForShort.xml (their short codes), read by the application's
// readers; offered languages without language files; ids that one language
// file of a plug-in has and another lacks; and the shortcut markers of the
// menu texts, split as the translation reader splits them.
#ifndef CANOPY_CHECK_LANGUAGECHECK_H
#define CANOPY_CHECK_LANGUAGECHECK_H

#include "Finding.h"
#include "LanguageFiles.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class Installation;
class MenuCheck;
class PluginContainer;

class LanguageCheck {
public:
    // operatorIds: the language ids the operator list names, whose texts
    // the status bar plug-in's files may leave out.
    LanguageCheck(Installation& installation, PluginContainer& container, const LanguageFiles& files,
                  const MenuCheck& menus, const QSet<QString>& operatorIds);

    void run();

private:
    void checkOffered();
    QHash<QString, Position> offeredLines() const;
    void checkOfferedFiles(const QString& language, const QSet<QString>& codes, Position at);
    void checkIds(const QString& plugin);
    void reportMissing(const LanguageFiles::File& file, const QStringList& ids,
                       const QHash<QString, QStringList>& holders, bool operatorNames);
    void checkShortcuts(const QString& plugin);
    void checkShortcut(const LanguageFiles::File& file, const QString& id, const QString& text);

    Installation& m_installation;
    PluginContainer& m_container;
    const LanguageFiles& m_files;
    const MenuCheck& m_menus;
    QSet<QString> m_operatorIds;
};

#endif
