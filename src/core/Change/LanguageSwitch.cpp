#include "LanguageSwitch.h"

#include "Change.h"
#include "PluginContainer.h"
#include "QtCatalogue.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>

void LanguageSwitch::Start()
{
    const QString lang = Change::GetLangName();
    QtCatalogue::Use(lang);
    QGuiApplication::setLayoutDirection(Direction(lang));
}

void LanguageSwitch::Switch(const QString& lang)
{
    Switch(lang, Startup::GetContainer());
}

// The widgets' LanguageChange events, posted by Qt as the catalogue changed,
// are delivered at the end: by then every text source (Change, Qt's
// catalogue, the plug-ins) is in the new language.
void LanguageSwitch::Switch(const QString& lang, PluginContainer* container)
{
    Change::SetLangName(lang);
    QtCatalogue::Use(lang);
    QGuiApplication::setLayoutDirection(Direction(lang));
    if (container)
        container->ChangeLangOfUIPlugins(lang);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

Qt::LayoutDirection LanguageSwitch::Direction(const QString& lang)
{
    return QLocale(lang.section(QLatin1Char('-'), 0, 0)).textDirection();
}
