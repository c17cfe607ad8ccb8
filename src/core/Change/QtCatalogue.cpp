#include "QtCatalogue.h"

#include "Log.h"
#include "QtFolders.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace {
const char kSource[] = "src/core/Change/QtCatalogue";

// The installed catalogue; GUI thread only, like the switch.
QTranslator* s_pTranslator = nullptr;
QString s_strFile;

QString catalogueFile(const QString& name)
{
    return QtFolders::translations() + QStringLiteral("/qtbase_") + name
        + QStringLiteral(".qm");
}

// The loaded catalogue of the file, or null.
QTranslator* loadCatalogue(const QString& file)
{
    auto* translator = new QTranslator;
    if (translator->load(file))
        return translator;
    CLOG_WARNING(Log::install, "%s: %s: cannot read %s", kSource, "Use", CLOG_L8(file));
    delete translator;
    return nullptr;
}
}

QStringList QtCatalogue::CandidateNames(const QString& lang)
{
    const QStringList parts = lang.split(QRegularExpression(QStringLiteral("[-_]")));
    const QString language = parts.value(0).toLower();
    if (language.isEmpty() || language == QLatin1String("en"))
        return {};
    const QString region = parts.value(1).toUpper();
    if (region.isEmpty())
        return {language};
    return {language + QLatin1Char('_') + region, language};
}

QString QtCatalogue::FileFor(const QString& lang)
{
    for (const QString& name : CandidateNames(lang)) {
        const QString file = catalogueFile(name);
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

// The new catalogue goes in before the old one goes out, so that Qt's texts
// are never English in between; each of the two steps sends the application
// a LanguageChange, and a switch that has neither sends one itself.
bool QtCatalogue::Use(const QString& lang)
{
    const QString file = FileFor(lang);
    if (file.isEmpty() && !CandidateNames(lang).isEmpty())
        CLOG_DEBUG(Log::lang, "%s: %s: no Qt catalogue for %s in %s", kSource, "Use", CLOG_L8(lang),
                   CLOG_L8(QtFolders::translations()));
    QTranslator* translator = file.isEmpty() ? nullptr : loadCatalogue(file);
    if (translator && !QCoreApplication::installTranslator(translator)) {
        delete translator;
        translator = nullptr;
    }
    QTranslator* previous = s_pTranslator;
    s_pTranslator = translator;
    s_strFile = translator ? file : QString();
    if (previous) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    } else if (!translator && QCoreApplication::instance()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }
    if (translator)
        CLOG_DEBUG(Log::lang, "%s: %s: %s", kSource, "Use", CLOG_L8(file));
    return translator != nullptr;
}

QString QtCatalogue::Installed()
{
    return s_strFile;
}
