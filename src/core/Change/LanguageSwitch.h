// A switch of the application's language as the user makes it in the main
// frame: the texts of every plug-in, Qt's own texts, the layout direction,
// the UI plug-ins (ChangeLang) and every widget (QEvent::LanguageChange, so
// that a widget retranslates in its changeEvent as Qt's widgets do).
#ifndef CANOPY_LANGUAGESWITCH_H
#define CANOPY_LANGUAGESWITCH_H

#include "CoreExport.h"

#include <QString>
#include <Qt>

class PluginContainer;

class CORE_EXPORT LanguageSwitch {
public:
    LanguageSwitch() = delete;

    // Qt's texts and the layout direction in the current language, as the
    // main frame comes up.
    static void Start();
    // Switches to `lang` (a tag such as "de-de"): Change::SetLangName, Qt's
    // catalogue, the layout direction, ChangeLang of the UI plug-ins that
    // Startup's container has loaded, and the LanguageChange of every
    // widget, delivered before it returns. GUI thread only.
    static void Switch(const QString& lang);
    // The same with the UI plug-ins of `container` (none when null).
    static void Switch(const QString& lang, PluginContainer* container);
    // The writing direction of a language tag such as "ar-sa".
    static Qt::LayoutDirection Direction(const QString& lang);
};

#endif
