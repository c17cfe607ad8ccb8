// Translated user-interface texts: one XML language file per plug-in and
// language, read on the first miss and kept for the life of the process; the
// current language and its place in the settings store; splitting of menu
// texts that carry a keyboard-shortcut suffix such as "&New(Ctrl+N)"; the
// application's skin (style sheet plus the skinned widget style) and Qt's
// built-in widget styles.
#ifndef CANOPY_CHANGE_H
#define CANOPY_CHANGE_H

#include "CoreExport.h"

#include <QHash>
#include <QKeySequence>
#include <QMutex>
#include <QString>
#include <QStringList>

class QApplication;
class QIODevice;

// Widget style chosen by Change::setStyleSheetStyle. Windows XP and Vista
// exist only on Windows; elsewhere they get the plain Windows style. Held
// in an int, so that any number a caller casts to it (-1, 10) is a value,
// which setStyleSheetStyle treats as no style.
enum _enStyleState : int {
    STYLE_NONE = 0,
    STYLE_STORED = 1,    // the last style chosen other than this one
    STYLE_WINDOWSXP = 2,
    STYLE_WINDOWS = 3,
    STYLE_CDE = 4,
    STYLE_MOTIF = 5,
    STYLE_PLASTIQUE = 6,
    STYLE_CLEANLOOKS = 7,
    STYLE_WINDOWSXP_ALT = 8,
    STYLE_WINDOWSVISTA = 9
};

// Serialises translation and language switching. Not recursive: never call
// tr or SetLangName while holding it.
CORE_EXPORT extern QMutex g_mutex;

class CORE_EXPORT Change {
public:
    Change() = delete;

    // The text of `id` in the language file of `plugin`, empty when there is
    // none. Reads the plug-in's file when the text is missing.
    static QString tr(const QString& id, const QString& plugin);
    // A menu text split into the bare text and its shortcut; true when a
    // shortcut was found. Never reads a file.
    static bool tr(const QString& id, const QString& plugin, QString& text, QKeySequence& key);

    // Reads plugins/<plugin>/<plugin>_<language>.lang of the application folder.
    static bool LoadLangFile(const QString& plugin);
    // The same, unless the plug-in's texts were read from the file as it
    // stands now, in the current language and shortcut switch.
    static bool LoadLangFileIfChanged(const QString& plugin);
    // Adds the items of the document to the table of `plugin`; false only
    // for a null device.
    static bool readXmlFile(QIODevice* device, QString plugin);
    // Position of the shortcut marker: > 0 where it starts, 0 when the
    // first marker found opens the text, -1 when there is none.
    static int FindControlKeyInLangString(const QString& text);
    // The same under the language `lang` rather than the current one.
    static int FindControlKeyInLangString(const QString& text, const QString& lang);
    // A menu text split as the four-argument tr splits it under the
    // language `lang` with shortcuts on: the text before the marker and the
    // shortcut; true when a shortcut was found. `unknown` (when given)
    // receives the parts of the shortcut that name no key.
    static bool SplitShortcut(const QString& text, const QString& lang, QString& bare, QKeySequence& key,
                              QStringList* unknown = nullptr);

    // Switches the language, re-reads every loaded plug-in and stores it.
    static void SetLangName(const QString& lang);
    static QString GetLangName();
    // The stored language, which also becomes the current one.
    static QString GetSettingDefaultLang();
    static void SetSettingDefaultLang(const QString& lang);

    // Applies the style sheet file at `path` with the skinned widget style;
    // true when a sheet was applied. The text of the last file read is kept:
    // without `force` it is applied again and no file is read. `state` is
    // not used.
    static bool ChangSkin(QApplication* application, const QString& path, _enStyleState state, bool force);
    // A sheet that ChangSkin applies after every skin's sheet, in the same
    // call (e.g. the look of a plug-in's own title bars): set before the
    // skin, it costs the application no second sheet. Empty by default.
    static void SetSkinAddition(const QString& sheet);
    // In mini mode only: the mini skin's sheet (setting MiniSkin/Name),
    // skin/<name>.qss, or skin/<name>/<name>_Arabic.qss for a right-to-left
    // layout, through ChangSkin.
    static void LoadQss(_enStyleState state, bool force = false);
    // Sets one of Qt's built-in styles; STYLE_STORED re-applies the last
    // other value given (the plain Windows style before any). `application`
    // is not used.
    static void setStyleSheetStyle(QApplication* application, _enStyleState state);
    // No default skin is stored: always empty, and setting does nothing.
    static QString GetSettingDefaultSkin();
    static void SetSettingDefaultSkin(QString skin);

    // Plug-in name -> string id -> prepared text. Entries are never removed.
    static QHash<QString, QHash<QString, QString> > m_languageHash;
};

#endif
