// The start-up language decision: the installation's adapter mode, the
// languages it offers, the language table and the Windows language id; and
// a language switch handed to the UI plug-ins.
#include "PluginContainer.h"
#include "PluginContainer_p.h"

#include "CommonUtils.h"
#include "IUIPlugin.h"
#include "Log.h"
#include "PlainIniFormat.h"
#include "SdkText.h"
#include "SystemLanguage.h"
#include "sdk.h"

#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSettings>
#include <QXmlStreamReader>

namespace {
const char kSource[] = "src/core/PluginContainer/PluginContainer";
// Fallback when the language table cannot be read or does not list the wanted language. It has the
// same form as m_strShortName: an underscore, then the code.
const char kDefaultLanguage[] = "_en-us";

// True when the user's store or the installation's defaults hold an active
// language, whatever its value.
bool activeLanguageStored()
{
    char16_t* text = nullptr;
    const long status = DVKT_GetSettings(u"language", u"active", &text);
    delete[] text;
    // The status decides, not the text, so a key stored with an empty value still counts as
    // stored. The buffer is the caller's to free, and delete[] accepts the null it starts with.
    return status == DVKT_OK;
}
}

// A plug-in only loaded (IsPluginAvailable) has built nothing to translate
// yet and is not initialised for it; it takes the language at its Init. The
// objects are taken first, as a ChangeLang may unload another plug-in.
int PluginContainer::ChangeLangOfUIPlugins(const QString& strLang)
{
    QMutexLocker lock(&m_mutex);
    QList<QPair<QString, QPointer<QObject>>> plugins;
    for (const PluginInfo* info : *m_pListPlugins) {
        // The main frame is not told and not counted here; a caller that needs it switched too has
        // to do that itself.
        if (info->m_nType == 0 && info->m_bLoaded && info->m_bInitialized && !d->isMainFrame(info))
            plugins.append({info->m_strName, info->m_pPlugin});
    }
    int called = 0;
    for (const auto& plugin : plugins) {
        // The QPointer reads null once an earlier ChangeLang has destroyed the object, and
        // qobject_cast passes null through. A vanished plug-in and one without IUIPlugin are
        // therefore both skipped and left out of the returned count.
        IUIPlugin* ui = qobject_cast<IUIPlugin*>(plugin.second.data());
        if (!ui)
            continue;
        CLOG_DEBUG(Log::container, "%s: %s: %s, %s", kSource, "ChangeLangOfUIPlugins", CLOG_L8(plugin.first), CLOG_L8(strLang));
        ui->ChangeLang(strLang);
        ++called;
    }
    return called;
}

// Writes the decided language as the active one only when the decision differs from the one stored
// at an earlier start, so a language chosen in between survives as long as the decision stays the
// same.
void PluginContainer::setStartupLanguage()
{
    CLOG_DEBUG(Log::container, "%s: %s: %s: enter", CLOG_TIME, kSource, "setStartupLanguage");
    const QString lang = GetAdapterLang();
    // Empty means there is no usable adapter mode or no offered language. Nothing is written then,
    // not even the running mark, so a later start can still count as the first.
    if (lang.isEmpty())
        return;
    // In the settings, adaptertype holds the language decided last. If that was _en-us and this
    // start decides _en-us again, the active language is left alone, whatever it is now.
    if (lang == CommonUtils::GetSettings(QStringLiteral("customize"), QStringLiteral("adaptertype")))
        return;
    if (isFirstTimeStart()) {
        setRunningMark();
        // An installation that names no active language leaves the first
        // choice to the first start, as an installer setting it would.
        if (!activeLanguageStored())
            CommonUtils::SetSettings(QStringLiteral("language"), QStringLiteral("active"), lang);
    } else {
        // On a later start a changed decision replaces the active language, even one that was set
        // by hand.
        CommonUtils::SetSettings(QStringLiteral("language"), QStringLiteral("active"), lang);
    }
    // Stored on both paths, also when the first start kept an active language it found; otherwise
    // the next start would see a new decision and overwrite that language.
    CommonUtils::SetSettings(QStringLiteral("customize"), QStringLiteral("adaptertype"), lang);
}

bool PluginContainer::isFirstTimeStart()
{
    CLOG_DEBUG(Log::container, "%s: %s: %s: enter", CLOG_TIME, kSource, "isFirstTimeStart");
    // Only the exact text "true" counts as started before; a missing key or any other value means
    // a first start.
    if (CommonUtils::GetSettings(QStringLiteral("Startup"), QStringLiteral("init")) == QLatin1String("true")) {
        CLOG_DEBUG(Log::container, "%s: %s: %s: not first time startup", CLOG_TIME, kSource, "isFirstTimeStart");
        return false;
    }
    CLOG_DEBUG(Log::container, "%s: %s: %s: first time startup", CLOG_TIME, kSource, "isFirstTimeStart");
    return true;
}

void PluginContainer::setRunningMark()
{
    CommonUtils::SetSettings(QStringLiteral("Startup"), QStringLiteral("init"), QStringLiteral("true"));
}

QString PluginContainer::GetAdapterLang()
{
    char16_t* text = nullptr;
    DVKT_GetIniSettings(u"customize", u"adaptertype", &text);
    if (!text)
        return QString();
    // The value is a list parted by "|" and whole pieces are compared, case included. With
    // "system|area" the system language wins, because it is tested first.
    const QStringList pieces = fromSdkText(text).split(QLatin1Char('|'));
    delete[] text;
    // The flag has to be set before decideDefaultLanguage runs, since GetCurrentSystemLang picks
    // the language id by it.
    if (pieces.contains(QLatin1String("system")))
        m_bUseUserLocale = false;
    else if (pieces.contains(QLatin1String("area")))
        m_bUseUserLocale = true;
    else
        return QString();
    QStringList available;
    // The result can be ignored: on failure nothing is appended, and the empty list is caught
    // next.
    getLanguageList(available);
    if (available.isEmpty())
        return QString();
    return decideDefaultLanguage(available);
}

// SysConfig.dat is UTF-8 text whose values are taken as written (a comma or a
// semicolon is part of a language name), the plain format of the settings
// store; only the white space around a value is dropped.
bool PluginContainer::getLanguageList(QStringList& out)
{
    const QString path = CommonUtils::GetPluginLibraryPath() + QStringLiteral("/SysConfig.dat");
    CLOG_DEBUG(Log::container, "%s: %s: %s: sysconfig.dat path=%s", CLOG_TIME, kSource, "getLanguageList", CLOG_L8(path));
    QSettings ini(path, sdk::PlainIniFormat::format());
    // QSettings reports no error for a file that does not exist, so existence is tested
    // separately.
    if (!QFile::exists(path) || ini.status() != QSettings::NoError) {
        CLOG_DEBUG(Log::container, "%s: %s: %s: load sysconfig.dat failed,", CLOG_TIME, kSource, "getLanguageList");
        return false;
    }
    ini.beginGroup(QStringLiteral("language"));
    // The order of these keys becomes the order of the offered languages, and getDefaultLan falls
    // back to the first of them.
    const QStringList keys = ini.childKeys();
    for (int i = 0; i < keys.size(); ++i) {
        const QString value = ini.value(keys[i]).toString().trimmed();
        CLOG_DEBUG(Log::container, "%s: %s: %s: languages %d = %s", CLOG_TIME, kSource, "getLanguageList", i, CLOG_L8(value));
        out << value;
    }
    return true;
}

bool PluginContainer::GetCurLanguageInfo(QList<LanguageInfoEx>& out)
{
    const QString path = CommonUtils::GetPluginLibraryPath() + QStringLiteral("/LangAreaForShort.xml");
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        CLOG_DEBUG(Log::container, "File %s does not exist", CLOG_L8(path));
        return false;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("item"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        LanguageInfoEx info;
        info.m_strId = a.value(QLatin1String("id")).toString();
        info.m_strLang = a.value(QLatin1String("lang")).toString();
        info.m_strMacCode = a.value(QLatin1String("maccode")).toString();
        info.m_strLinuxCode = a.value(QLatin1String("linuxcode")).toString();
        // The element text "en-us" becomes "_en-us". readElementText moves the reader on to the
        // end tag, so the attributes are taken before it; a child element inside the item makes it
        // fail.
        info.m_strShortName = QLatin1Char('_') + xml.readElementText();
        if (xml.hasError())
            break;
        out << info;
    }
    // Entries read before the error stay in the list, so the caller must go by the return value
    // and not by whether the list is empty.
    if (xml.hasError()) {
        CLOG_DEBUG(Log::container, "%s: %s: Read Error: n", kSource, "GetCurLanguageInfo");
        return false;
    }
    CLOG_DEBUG(Log::container, "%s : %s: %s: Exit", CLOG_TIME, kSource, "GetCurLanguageInfo");
    return true;
}

QString PluginContainer::decideDefaultLanguage(const QStringList& available)
{
    CLOG_DEBUG(Log::container, "%s: %s: %s: enter", CLOG_TIME, kSource, "decideDefaultLanguage");
    QList<LanguageInfoEx> entries;
    if (!GetCurLanguageInfo(entries) || entries.isEmpty() || available.isEmpty())
        return QLatin1String(kDefaultLanguage);
    const QString sys = GetCurrentSystemLang();
    CLOG_DEBUG(Log::container, "%s: %s: %s: cur language is %s", CLOG_TIME, kSource, "decideDefaultLanguage", CLOG_L8(sys));
    for (const LanguageInfoEx& e : entries) {
        // The long name must match an offered language exactly, case included. The first fitting
        // entry in table order wins.
        if (!e.m_strId.isEmpty() && e.m_strId == sys && available.contains(e.m_strLang))
            return e.m_strShortName;
    }
    QHash<QString, QString> candidates;
    for (const LanguageInfoEx& e : entries) {
        if (e.m_strId.compare(sys, Qt::CaseInsensitive) != 0)
            continue;
        CLOG_DEBUG(Log::container, "%s: %s: %s: lan can be insert to table is %s", CLOG_TIME, kSource, "decideDefaultLanguage",
                   CLOG_L8(sys));
        if (available.contains(e.m_strLang)) {
            CLOG_DEBUG(Log::container, "%s: %s: %s: lan insert to table is %s", CLOG_TIME, kSource, "decideDefaultLanguage",
                       CLOG_L8(e.m_strLang));
            candidates.insert(e.m_strLang, e.m_strShortName);
        }
    }
    return getDefaultLan(candidates, available, entries);
}

QString PluginContainer::getDefaultLan(const QHash<QString, QString>& candidates, const QStringList& available,
                                       const QList<LanguageInfoEx>& entries)
{
    // The list must not be empty here; decideDefaultLanguage returns earlier if it is.
    const QString first = available.first();
    CLOG_DEBUG(Log::container, "%s: %s: %s: first language is: %s", CLOG_TIME, kSource, "getDefaultLan", CLOG_L8(first));
    // The system language is not on offer, so the installation's first language is used.
    if (candidates.isEmpty())
        return getShortLan(first, entries);
    QString result = candidates.constBegin().value();
    if (candidates.size() > 1) {
        const QString locale = SystemLanguage::LocaleName().toLower();
        const QString region = locale.size() < 5 ? QString() : locale.mid(3, 2);
        CLOG_DEBUG(Log::container, "%s: %s: %s: strCurRegion is %s", CLOG_TIME, kSource, "getDefaultLan", CLOG_L8(region));
        for (auto it = candidates.constBegin(); it != candidates.constEnd(); ++it) {
            const QString shortName = it.value();
            // The region follows the underscore, a two-letter language and a hyphen: "_en-us"
            // gives "us" from position 4. In a locale name such as "en_us" it starts at position
            // 3. Shorter names give an empty region.
            const QString candidateRegion = shortName.size() < 6 ? QString() : shortName.mid(4, 2);
            if (candidateRegion == region) {
                result = shortName;
                break;
            }
        }
    }
    CLOG_DEBUG(Log::container, "%s: %s: %s: return lan is %s", CLOG_TIME, kSource, "getDefaultLan", CLOG_L8(result));
    return result;
}

QString PluginContainer::getShortLan(const QString& longName, const QList<LanguageInfoEx>& entries)
{
    CLOG_DEBUG(Log::container, "%s: %s: %s: long language name is: %s", CLOG_TIME, kSource, "getShortLan", CLOG_L8(longName));
    QString result = QLatin1String(kDefaultLanguage);
    for (const LanguageInfoEx& e : entries) {
        // Case is ignored here, unlike in the search for the system language. A name missing from
        // the table yields the default, whether or not the installation offers it.
        if (e.m_strLang.compare(longName, Qt::CaseInsensitive) == 0) {
            result = e.m_strShortName;
            break;
        }
    }
    CLOG_DEBUG(Log::container, "%s: %s: %s: short language name is: %s", CLOG_TIME, kSource, "getShortLan", CLOG_L8(result));
    return result;
}

QString PluginContainer::GetCurrentSystemLang()
{
    const int id = m_bUseUserLocale ? SystemLanguage::UserDefaultLangId() : SystemLanguage::SystemDefaultLangId();
    // The id is written in decimal, so the table's id attribute must be decimal too: US English,
    // 0x0409, is looked up as "1033".
    return QString::number(id);
}
