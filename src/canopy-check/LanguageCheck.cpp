/*
 * Compares the languages the installation offers with the language files it has, then looks at the
 * texts themselves. The first step takes the offered names from the container, maps them to short
 * codes and searches each plug-in's files for those codes. The second goes through the plug-ins
 * one by one, comparing the ids of their files with each other and testing the shortcut markers of
 * menu texts. The language files and menus must already have been read, because this code only
 * queries their results.
 */
#include "LanguageCheck.h"

#include "Change.h"
#include "Findings.h"
#include "Installation.h"
#include "LanguageInfoEx.h"
#include "MenuCheck.h"
#include "PluginContainer.h"

#include <QKeySequence>
#include <QRegularExpression>
#include <algorithm>

namespace {
const QString kSysConfig = QStringLiteral("SysConfig.dat");
const QString kLangArea = QStringLiteral("LangAreaForShort.xml");
// The main frame's file decides: without it the language falls back to en-us.
const QString kMainFrame = QStringLiteral("CanopyPlugin");
// The plug-in for which a missing operator name is only a note.
const QString kOperatorNames = QStringLiteral("StatusBarMgrPlugin");
// German texts take the German shortcut markers.
const QString kGerman = QStringLiteral("de-de");
}

// Apart from the operator ids, which are copied, the arguments are kept as references and must
// outlive this object.
LanguageCheck::LanguageCheck(Installation& installation, PluginContainer& container, const LanguageFiles& files,
                             const MenuCheck& menus, const QSet<QString>& operatorIds)
    : m_installation(installation)
    , m_container(container)
    , m_files(files)
    , m_menus(menus)
    , m_operatorIds(operatorIds)
{
}

void LanguageCheck::run()
{
    checkOffered();
    // Only plug-ins with at least one language file that could be opened are listed here.
    for (const QString& plugin : m_files.plugins()) {
        checkIds(plugin);
        checkShortcuts(plugin);
    }
}

// Each language SysConfig.dat offers: known to LangAreaForShort.xml, and
// with language files.
void LanguageCheck::checkOffered()
{
    Findings& findings = m_installation.findings();
    // A missing file is only noted and the check goes on. When the file exists, its tree is
    // requested just to have malformed XML reported; the result is not used.
    if (!m_installation.isFile(kLangArea))
        findings.note("langarea-missing", kLangArea, {},
                      QStringLiteral("missing: the start-up language decision always takes en-us"));
    else
        m_installation.tree(kLangArea, QStringLiteral("the entries after this point are not read"));
    if (!m_installation.isFile(kSysConfig)) {
        findings.note("sysconfig-missing", kSysConfig, {},
                      QStringLiteral("missing: no language is offered, and the start-up language decision leaves "
                                     "the language alone"));
        return;
    }
    QStringList offered;
    // The names come from the container, so the check sees what the application's own reader sees.
    // offeredLines parses the same file separately, only to find the place of each name.
    m_container.getLanguageList(offered);
    if (offered.isEmpty()) {
        findings.warning("sysconfig-empty", kSysConfig, {},
                         QStringLiteral("offers no language: its [language] group has no lang<n>=<name> line"));
        return;
    }
    QList<LanguageInfoEx> entries;
    m_container.GetCurLanguageInfo(entries);
    const QHash<QString, Position> lines = offeredLines();
    for (const QString& language : qAsConst(offered)) {
        QSet<QString> codes;
        for (const LanguageInfoEx& entry : qAsConst(entries)) {
            // Several entries may belong to one language, so the codes form a set. mid(1) drops
            // the first character of the short name: "_de-de" would give "de-de", the form in
            // which the language files are named.
            if (entry.m_strLang.compare(language, Qt::CaseInsensitive) == 0)
                codes.insert(entry.m_strShortName.mid(1));
        }
        if (codes.isEmpty()) {
            findings.warning("lang-unknown", kSysConfig, lines.value(language),
                             QStringLiteral("%1 is no language of LangAreaForShort.xml: chosen, it falls back to "
                                            "en-us")
                                 .arg(language));
            continue;
        }
        checkOfferedFiles(language, codes, lines.value(language));
    }
}

// The line of each value of the [language] group.
QHash<QString, Position> LanguageCheck::offeredLines() const
{
    QHash<QString, Position> out;
    const QStringList lines = QString::fromUtf8(m_installation.content(kSysConfig)).split(QLatin1Char('\n'));
    // Spaces around the brackets are allowed, and the trailing \s* also takes the carriage return
    // that splitting at the line feed leaves behind.
    static const QRegularExpression group(QStringLiteral("^\\s*\\[(.*)\\]\\s*$"));
    bool inLanguages = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch header = group.match(lines.at(i));
        if (header.hasMatch()) {
            // Any other group header turns the flag off again, so values of later groups are not
            // taken for languages.
            inLanguages = header.captured(1).trimmed() == QLatin1String("language");
            continue;
        }
        const int equals = lines.at(i).indexOf(QLatin1Char('='));
        const QString value = lines.at(i).mid(equals + 1).trimmed();
        if (inLanguages && equals > 0 && !out.contains(value))
            out.insert(value, Position{i + 1, 1});
    }
    return out;
}

// A plug-in is covered when it has a file for at least one of the language's codes; it does not
// need one for each.
void LanguageCheck::checkOfferedFiles(const QString& language, const QSet<QString>& codes, Position at)
{
    Findings& findings = m_installation.findings();
    // A QSet has no fixed order, so the codes are sorted to keep the message the same between
    // runs, for example "English (en-gb, en-us)".
    QStringList codeList = codes.values();
    codeList.sort();
    const QString shown = QStringLiteral("%1 (%2)").arg(language, codeList.join(QStringLiteral(", ")));
    QStringList without;
    for (const QString& plugin : m_files.plugins()) {
        const QStringList have = m_files.languages(plugin);
        if (std::none_of(codeList.begin(), codeList.end(), [&](const QString& c) { return have.contains(c); }))
            without << plugin;
    }
    // When every plug-in lacks the language, one error replaces a finding for each of them. This
    // also holds when no plug-in has language files at all, since both sizes are then 0.
    if (without.size() == m_files.plugins().size()) {
        findings.error("lang-no-files", kSysConfig, at,
                       QStringLiteral("no plug-in has a language file for %1: chosen, its texts are empty").arg(shown));
        return;
    }
    for (const QString& plugin : qAsConst(without)) {
        // The main frame is an error because its missing file changes the language of the whole
        // application; for another plug-in only its own texts are lost.
        if (plugin == kMainFrame)
            findings.error("lang-file-missing", kSysConfig, at,
                           QStringLiteral("the main frame %1 has no language file for %2: chosen, the language "
                                          "falls back to en-us")
                               .arg(plugin, shown));
        else
            findings.warning("lang-file-missing", kSysConfig, at,
                             QStringLiteral("the plug-in %1 has language files, but none for %2: chosen, its texts "
                                            "are empty")
                                 .arg(plugin, shown));
    }
}

// Ids that some language file of the plug-in has and another lacks. The
// status bar plug-in may leave out operator names: the operator list's own
// names show instead.
void LanguageCheck::checkIds(const QString& plugin)
{
    const QList<LanguageFiles::File> files = m_files.files(plugin);
    // Maps each id found in any of the files to the languages that have it. If en-us has the ids a
    // and b and de-de has only a, then b maps to en-us alone, and the loop below reports b for
    // de-de.
    QHash<QString, QStringList> holders;
    for (const LanguageFiles::File& f : files) {
        for (auto it = f.texts.constBegin(); it != f.texts.constEnd(); ++it)
            holders[it.key()] << f.language;
    }
    for (const LanguageFiles::File& f : files) {
        QStringList missing, operatorNames;
        for (auto it = holders.constBegin(); it != holders.constEnd(); ++it) {
            if (f.texts.contains(it.key()))
                continue;
            // Both conditions are needed: in another plug-in, or for an id the operator list does
            // not name, the gap is a warning.
            if (plugin == kOperatorNames && m_operatorIds.contains(it.key()))
                operatorNames << it.key();
            else
                missing << it.key();
        }
        reportMissing(f, missing, holders, false);
        reportMissing(f, operatorNames, holders, true);
    }
}

void LanguageCheck::reportMissing(const LanguageFiles::File& file, const QStringList& ids,
                                  const QHash<QString, QStringList>& holders, bool operatorNames)
{
    // The caller passes both of its lists without testing them, so an empty one must end here
    // without a finding.
    if (ids.isEmpty())
        return;
    // The ids were gathered from a hash, so they are sorted for a steady message. Each is listed
    // with its holders, such as "b (en-us)".
    QStringList sorted = ids;
    sorted.sort();
    QStringList listed;
    for (const QString& id : qAsConst(sorted))
        listed << QStringLiteral("%1 (%2)").arg(id, holders.value(id).join(QStringLiteral(", ")));
    const QString head = QStringLiteral("lacks %1 id%2 that other languages have").arg(ids.size()).arg(
        ids.size() == 1 ? QString() : QStringLiteral("s"));
    if (operatorNames)
        m_installation.findings().note(
            "lang-operator-ids-missing", file.file, {},
            head + QStringLiteral(", operator names (the operator list's names show instead): ") + listed.join(", "));
    else
        m_installation.findings().warning("lang-ids-missing", file.file, {},
                                          head + QStringLiteral(" (their texts are empty): ") + listed.join(", "));
}

// Menu texts carry their shortcut, split off by the menu's translation.
void LanguageCheck::checkShortcuts(const QString& plugin)
{
    // Other texts are left out, because only menu texts have a shortcut split off.
    const QSet<QString> ids = m_menus.menuIds(plugin);
    for (const LanguageFiles::File& f : m_files.files(plugin)) {
        for (auto it = f.texts.constBegin(); it != f.texts.constEnd(); ++it) {
            if (ids.contains(it.key()))
                checkShortcut(f, it.key(), it.value());
        }
    }
}

void LanguageCheck::checkShortcut(const LanguageFiles::File& file, const QString& id, const QString& text)
{
    Findings& findings = m_installation.findings();
    const Position at = file.places.value(id);
    // The result has three cases: 0 for a marker at the very start, negative for none, and a
    // positive index where the text can be cut.
    const int marker = Change::FindControlKeyInLangString(text, file.language);
    // Both values go in with one arg call, so a "%2" inside the id is not replaced. Further down,
    // arg is applied to the added literal before it is joined to this head, which keeps a "%1" in
    // a menu text as it is.
    const QString head = QStringLiteral("the menu text %1 \"%2\"").arg(id, text);
    if (marker == 0) {
        findings.note("shortcut-at-start", file.file, at,
                      head + QStringLiteral(" begins with a shortcut marker: nothing is split off and the entry "
                                            "has no shortcut"));
        return;
    }
    if (marker < 0) {
        // A German text is tried with the en-us markers, and a text of any other language with the
        // German ones. If that finds nothing either, the entry simply has no shortcut and nothing
        // is reported.
        const QString other = file.language == kGerman ? QStringLiteral("en-us") : kGerman;
        if (Change::FindControlKeyInLangString(text, other) > 0)
            findings.warning("shortcut-foreign-marker", file.file, at,
                             head + QStringLiteral(" has a shortcut marker of another language: under %1 it is "
                                                   "shown whole, without a shortcut")
                                        .arg(file.language));
        return;
    }
    QString bare;
    QKeySequence key;
    QStringList unknown;
    // On failure bare is what the message shows as the remaining text. On success unknown may
    // still hold key names that were not recognized, which the next branch reports.
    if (!Change::SplitShortcut(text, file.language, bare, key, &unknown)) {
        findings.warning("shortcut-no-key", file.file, at,
                         head + QStringLiteral(" is cut at its shortcut marker, but no key follows it: the entry "
                                               "shows \"%1\" without a shortcut")
                                    .arg(bare));
    } else if (!unknown.isEmpty()) {
        // The separator brings its own quotes, which fit the outer ones of the message: Foo and
        // Bar appear as "Foo", "Bar".
        findings.warning("shortcut-unknown-key", file.file, at,
                         head + QStringLiteral(": \"%1\" is no key the shortcut rules know, so the shortcut is %2")
                                    .arg(unknown.join(QStringLiteral("\", \"")), key.toString()));
    }
}
