#include "Change.h"

#include "CommonUtils.h"
#include "FileStamp.h"
#include "Log.h"
#include "PluginFolder.h"
#include "SdkText.h"
#include "sdk.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <chrono>

namespace {
const char kSource[] = "src/core/Change/Change";

// Shortcut markers, tried in this order; the German ones under "de-de".
const int kMarkerCount = 8;
const char* const kDefaultMarkers[kMarkerCount] = {"(Ctrl+", "Ctrl+", "(Del", "(Alt", "Alt", "(Shift", "Shift", "(F2"};
const char* const kGermanMarkers[kMarkerCount] = {"(Strg+",
                                                  "Strg+",
                                                  "(Entf",
                                                  "(Alt(Replace this in German)",
                                                  "Alt(Replace this in German)",
                                                  "(Shift(Replace this in German)",
                                                  "Shift(Replace this in German)",
                                                  "(F2"};

struct KeyName {
    const char* name;
    int code;
};
// Lower-cased key names of a shortcut, looked up before the letters.
const KeyName kKeyNames[] = {{"ctrl", Qt::CTRL},      {"del", Qt::Key_Delete}, {"f2", Qt::Key_F2},
                             {"alt", Qt::ALT},        {"shift", Qt::SHIFT},    {"strg", Qt::CTRL}};

// "a" ... "z" -> Qt::Key_A ... Qt::Key_Z.
QHash<QString, int> buildLetters()
{
    QHash<QString, int> letters;
    for (int i = 0; i < 26; ++i)
        letters.insert(QString(QLatin1Char(char('a' + i))), Qt::Key_A + i);
    return letters;
}
const QHash<QString, int> s_letters = buildLetters();

// The current language name and the shortcut switch (the stored
// "EnableShortCut"). GetLangName and GetSettingDefaultLang use them without
// g_mutex, so a lock of their own keeps every read apart from a change; it is
// only ever held for the copy.
struct LanguageState {
    QString lang;
    QString shortCut;
};
QMutex s_stateLock;
LanguageState s_state = {QStringLiteral("en-us"), QStringLiteral("true")};

LanguageState languageState()
{
    QMutexLocker lock(&s_stateLock);
    return s_state;
}

void setLanguage(const QString& lang)
{
    QMutexLocker lock(&s_stateLock);
    s_state.lang = lang;
}

void setShortCut(const QString& value)
{
    QMutexLocker lock(&s_stateLock);
    s_state.shortCut = value;
}

bool shortCutsOff(const LanguageState& state)
{
    return state.shortCut == QLatin1String("false");
}

int markerPosition(const QString& text, const QString& lang)
{
    const char* const* markers = lang == QLatin1String("de-de") ? kGermanMarkers : kDefaultMarkers;
    // A trailing "Del" or "F2" counts before any marker.
    int pos = -1;
    if (text.endsWith(QLatin1String("Del")))
        pos = text.lastIndexOf(QLatin1String("Del"));
    else if (text.endsWith(QLatin1String("F2")))
        pos = text.lastIndexOf(QLatin1String("F2"));
    for (int pass = 0; pass < kMarkerCount; ++pass) {
        if (pos == -1)
            pos = text.lastIndexOf(QLatin1String(markers[pass]));
        if (pos > 0)
            return pos;
    }
    return pos;
}

// The file's escape sequences, written as a backslash and a letter; with
// shortcuts off the shortcut suffix is cut away as well.
QString prepareText(QString text, const LanguageState& state)
{
    if (text.contains(QLatin1Char('\\'))) {
        text.remove(QLatin1String("\\n"));
        text.remove(QLatin1String("\\r"));
        text.replace(QLatin1String("\\t"), QString(12, QLatin1Char(' ')));
        text.remove(QLatin1String("\\v"));
        text.remove(QLatin1String("\\f"));
    }
    if (shortCutsOff(state)) {
        const int pos = markerPosition(text, state.lang);
        if (pos > 0)
            text.truncate(pos);
    }
    return text;
}

int keyCode(const QString& part)
{
    const QString lower = part.toLower();
    for (const KeyName& key : kKeyNames) {
        if (lower == QLatin1String(key.name))
            return key.code;
    }
    return s_letters.value(lower, 0);
}

// The shortcut of a tail such as "(Ctrl+O)"; parts that are no key are
// skipped (and listed in unknown, when given, unless empty).
bool parseShortcut(QString tail, QKeySequence& key, QStringList* unknown)
{
    if (tail.startsWith(QLatin1Char('(')))
        tail.remove(0, 1);
    if (tail.endsWith(QLatin1Char(')')))
        tail.chop(1);
    int sum = 0;
    bool found = false;
    for (const QString& part : tail.split(QLatin1Char('+'))) {
        const int code = keyCode(part);
        if (code != 0) {
            sum += code;
            found = true;
        } else if (unknown && !part.isEmpty()) {
            *unknown << part;
        }
    }
    key = found ? QKeySequence(sum) : QKeySequence();
    return found;
}

QString langFilePath(const QString& plugin, const QString& lang)
{
    return PluginFolder::Of(plugin) + QLatin1Char('/') + plugin + QLatin1Char('_') + lang + QLatin1String(".lang");
}

// A language file as it stood when it was last read, and the language it was
// read for. A miss on a file still unchanged would find nothing new, so it is
// not read again; a file edited since then is. Once a miss has found the file
// unchanged, the misses of the next kRecheckMs take that answer without
// looking at the file again: a screen full of missing ids costs one stat.
struct FileRead {
    QString lang;
    sdk::FileStamp stamp;
    qint64 checkedMs = -1;  // when a miss last found the file unchanged; -1: not since the read
    QString shortCut;       // the shortcut switch the texts were prepared with
};

const qint64 kRecheckMs = 100;

qint64 monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// By plug-in. Used where m_languageHash is: under g_mutex, or at start-up.
QHash<QString, FileRead> s_reads;
// Paths of the files whose XML error has been reported: one warning per
// plug-in and language.
QSet<QString> s_reportedErrors;

bool unchangedSinceRead(const QString& plugin, const QString& lang)
{
    const auto it = s_reads.find(plugin);
    if (it == s_reads.end() || it->lang != lang)
        return false;
    const qint64 now = monotonicMs();
    if (it->checkedMs >= 0 && now - it->checkedMs < kRecheckMs)
        return true;
    if (sdk::FileStamp::of(langFilePath(plugin, lang)) != it->stamp)
        return false;
    it->checkedMs = now;
    return true;
}

// The plug-in's table holds its file as it stands now, read for the current
// language and prepared with the current shortcut switch.
bool tableIsCurrent(const QString& plugin)
{
    const auto it = s_reads.constFind(plugin);
    if (it == s_reads.constEnd() || !Change::m_languageHash.contains(plugin))
        return false;
    const LanguageState state = languageState();
    return it->lang == state.lang && it->shortCut == state.shortCut
        && sdk::FileStamp::of(langFilePath(plugin, state.lang)) == it->stamp;
}

// Adds the items of the document to the plug-in's table; false when the
// document has an XML error, which `error` then describes.
bool readItems(QIODevice* device, const QString& plugin, QString* error)
{
    const LanguageState state = languageState();
    QHash<QString, QString>& table = Change::m_languageHash[plugin];
    QXmlStreamReader xml(device);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("item"))
            continue;
        const QString id = xml.attributes().value(QLatin1String("name")).toString();
        const QString text = xml.readElementText();
        if (xml.hasError())
            break;
        table.insert(id, prepareText(text, state));
    }
    if (!xml.hasError())
        return true;
    if (error)
        *error = QStringLiteral("at line %1, column %2: %3")
                     .arg(xml.lineNumber())
                     .arg(xml.columnNumber())
                     .arg(xml.errorString());
    return false;
}
}

QMutex g_mutex;
QHash<QString, QHash<QString, QString> > Change::m_languageHash;

QString Change::tr(const QString& id, const QString& plugin)
{
    QMutexLocker lock(&g_mutex);
    // A table cleared since the read (m_languageHash is public) is read again.
    const bool loaded = m_languageHash.contains(plugin);
    QString text = m_languageHash[plugin][id];
    CLOG_DEBUG(Log::lang, "%s: %s: langid = %s, trans = %s, plugin=%s", kSource, "tr", CLOG_L8(id), CLOG_L8(text),
               CLOG_L8(plugin));
    if (text.isEmpty() && !(loaded && unchangedSinceRead(plugin, languageState().lang))) {
        LoadLangFile(plugin);
        text = m_languageHash[plugin][id];
    }
    return text;
}

bool Change::tr(const QString& id, const QString& plugin, QString& text, QKeySequence& key)
{
    QString found;
    LanguageState state;
    {
        // The text and the language it is split by are taken together.
        QMutexLocker lock(&g_mutex);
        found = m_languageHash[plugin][id];
        state = languageState();
    }
    text = found;
    key = QKeySequence();
    if (shortCutsOff(state) || found.isEmpty())
        return false;
    return SplitShortcut(found, state.lang, text, key);
}

bool Change::SplitShortcut(const QString& text, const QString& lang, QString& bare, QKeySequence& key,
                           QStringList* unknown)
{
    bare = text;
    key = QKeySequence();
    const int pos = markerPosition(text, lang);
    if (pos <= 0)
        return false;
    bare = text.left(pos);
    return parseShortcut(text.mid(pos), key, unknown);
}

bool Change::LoadLangFile(const QString& plugin)
{
    const LanguageState state = languageState();
    const QString lang = state.lang;
    const QString path = langFilePath(plugin, lang);
    CLOG_DEBUG(Log::lang, "%s: %s: loading %s", kSource, "LoadLangFile", CLOG_L8(path));
    s_reads.remove(plugin);
    // Taken before the read: a change made while reading shows as a change.
    const sdk::FileStamp stamp = sdk::FileStamp::of(path);
    if (!stamp.exists()) {
        CLOG_DEBUG(Log::lang, "File %s does not exist", CLOG_L8(path));
        return false;
    }
    QFile file(path);
    // Binary: the XML reader handles line ends itself, and a text-mode read
    // would drop every carriage-return byte, breaking UTF-16 files.
    if (!file.open(QIODevice::ReadOnly)) {
        CLOG_DEBUG(Log::lang, "Error open file: \"%s\"", CLOG_L8(path));
        return false;
    }
    QString error;
    if (!readItems(&file, plugin, &error) && !s_reportedErrors.contains(path)) {
        s_reportedErrors.insert(path);
        CLOG_WARNING(Log::install, "%s: %s: %s: cannot parse %s %s", CLOG_TIME, kSource, "LoadLangFile", CLOG_L8(path),
                     CLOG_L8(error));
    }
    file.close();
    s_reads.insert(plugin, {lang, stamp, -1, state.shortCut});
    return true;
}

bool Change::LoadLangFileIfChanged(const QString& plugin)
{
    QMutexLocker lock(&g_mutex);
    return tableIsCurrent(plugin) || LoadLangFile(plugin);
}

// An item holding markup ends the reading there; that item is not stored.
bool Change::readXmlFile(QIODevice* device, QString plugin)
{
    if (!device)
        return false;
    readItems(device, plugin, nullptr);
    return true;
}

int Change::FindControlKeyInLangString(const QString& text)
{
    return markerPosition(text, languageState().lang);
}

int Change::FindControlKeyInLangString(const QString& text, const QString& lang)
{
    return markerPosition(text, lang);
}

// Files re-read here are prepared with the shortcut switch as it was before.
void Change::SetLangName(const QString& lang)
{
    QMutexLocker lock(&g_mutex);
    setLanguage(lang);
    const QList<QString> plugins = m_languageHash.keys();
    for (const QString& plugin : plugins)
        LoadLangFile(plugin);
    DVKT_SetSettings(u"language", u"active", sdkText(QLatin1Char('_') + lang));
    setShortCut(CommonUtils::GetSettings(QStringLiteral("system"), QStringLiteral("EnableShortCut")));
}

QString Change::GetLangName()
{
    return languageState().lang;
}

// The stored value is "_" and the language; the text is used whatever the status.
QString Change::GetSettingDefaultLang()
{
    setShortCut(CommonUtils::GetSettings(QStringLiteral("system"), QStringLiteral("EnableShortCut")));
    char16_t* stored = nullptr;
    DVKT_GetSettings(u"language", u"active", &stored);
    const QString lang = fromSdkText(stored).mid(1);
    delete[] stored;
    setLanguage(lang);
    return lang;
}

void Change::SetSettingDefaultLang(const QString&) {}
