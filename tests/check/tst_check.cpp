// canopy-check run as a program: the shipped demo installation is clean, a
// small clean installation has no finding, and each of a table of faults
// put into it is reported with its code, file, line and column and the right
// exit code; JSON holds what the text shows; the program changes no file.
#include "LibraryProbe.h"
#include "TextCodec.h"
#include "TinyInstallation.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <unistd.h>

namespace {
// The macro must expand to a string literal, since it is joined to the program's name at compile
// time. The other paths below are relative to the installation's root, so one constant serves
// write(), edit() and the expected file of a finding.
const QString kChecker = QStringLiteral(CANOPY_APP_DIR "/canopy-check");
const QString kLib = QStringLiteral("config/pluginslib.xml");
const QString kRules = QStringLiteral("config/PluginsConfig.xml");
const QString kLang = QStringLiteral("plugins/Main/Main_en-us.lang");
const QString kGerman = QStringLiteral("plugins/Main/Main_de-de.lang");
const QString kMenu = QStringLiteral("plugins/Main/Menu.xml");
const QString kToolBar = QStringLiteral("plugins/Main/ToolBar.xml");
const QString kOperators = QStringLiteral("plugins/StatusBarMgrPlugin/OperatorList.xml");
// Must differ from the main plug-in's CLSID, which begins with 11111111. The row for an unknown
// CLSID relies on it being unregistered there, and its needle on the leading 2.
const QByteArray kOther = "22222222-0000-4000-8000-000000000002";

// What one run of the program left behind. An exitCode of -1 stands for a run that did not start,
// did not finish in time or crashed, so it cannot be mistaken for the 0, 1 or 2 the tests expect.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// One finding, filled alike from the text and the JSON output so that the two can be compared.
// Line and column 0 mean a finding without a position; -1 together with the code "unparsed" marks
// an output line that did not have the expected form.
struct Found {
    QString file;
    int line = 0;
    int column = 0;
    QString severity;
    QString code;
    QString message;
};

// The user's settings stay out of reach: a fresh user-data folder.
Run check(const QStringList& arguments, const QString& userData = QString())
{
    // Has to outlive the child process, because the folder is deleted when this object goes out of
    // scope. A test that wants to look into the user-data folder afterwards therefore passes its
    // own.
    QTemporaryDir fallback;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inserted over a copy of the caller's environment, so a value already set in the shell that
    // runs the tests is replaced for the child.
    env.insert(QStringLiteral("CANOPY_USER_DATA"), userData.isEmpty() ? fallback.path() : userData);
    process.setProcessEnvironment(env);
    process.start(kChecker, arguments);
    Run run;
    // False after a failed start as well as after 30 seconds. The Run goes back with exitCode -1
    // and empty output, and the QProcess destructor kills a child that is still running.
    if (!process.waitForFinished(30000))
        return run;
    // After a crash exitCode() has no meaning, so a crash is mapped to -1 instead of passing for a
    // regular result.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Reading this late is enough: QProcess collects both streams while it waits, so a long report
    // does not block the child on a full pipe.
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// "file:line:column: severity: message [code]", or without the position.
QList<Found> parseText(const QByteArray& out)
{
    // The file group is lazy and stops at the first place where the rest can match; the position
    // is optional. The message group is greedy, so only the last bracket is the code:
    // "/t/a.xml:7:3: note: odd [x] [menu-action]" gives file /t/a.xml, 7, 3, message "odd [x]" and
    // code menu-action.
    static const QRegularExpression line(
        QStringLiteral("^(.*?)(?::(\\d+):(\\d+))?: (error|warning|note): (.*) \\[([a-z-]+)\\]$"));
    // Findings keep the order of the output, which the comparison with the JSON form depends on.
    QList<Found> found;
    // The output ends with a newline; without SkipEmptyParts the empty piece behind it would count
    // as an unparsed finding and a clean report would not give an empty list.
    for (const QString& text : QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch()) {
            // A line of another form is kept, not dropped, so that tests counting findings fail on
            // it. Its empty severity also fails the check for notes, and describe() shows the
            // whole line, held in the file field.
            found << Found{text, -1, -1, QString(), QStringLiteral("unparsed"), QString()};
            continue;
        }
        // An absent position leaves groups 2 and 3 empty, and toInt() turns them into 0. Group 6
        // comes before group 5 because Found holds the code ahead of the message.
        found << Found{m.captured(1), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4), m.captured(6),
                       m.captured(5)};
    }
    return found;
}

// Reads an array of finding objects. `ok` is false for a syntax error and for a document that is
// no array; the list is then empty or useless, so callers check `ok` first.
QList<Found> parseJson(const QByteArray& out, bool* ok)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    *ok = error.error == QJsonParseError::NoError && doc.isArray();
    QList<Found> found;
    for (const QJsonValue& v : doc.array()) {
        // Absent members turn into 0 or an empty string here, the same values parseText() gives a
        // finding without a position. That is what lets the two lists be compared field by field.
        const QJsonObject o = v.toObject();
        found << Found{o.value("file").toString(), o.value("line").toInt(), o.value("column").toInt(),
                       o.value("severity").toString(), o.value("code").toString(), o.value("message").toString()};
    }
    return found;
}

// One line per finding with all six fields. It serves failure messages and also stands in for an
// equality test: two lists with the same text have the same findings in the same order.
QString describe(const QList<Found>& found)
{
    QStringList lines;
    // Severity, code and message go in with one arg() call, so a percent sign followed by a digit
    // in a message is not taken for a placeholder by a later call.
    for (const Found& f : found)
        lines << QStringLiteral("%1:%2:%3 %4 %5 %6").arg(f.file).arg(f.line).arg(f.column).arg(f.severity, f.code,
                                                                                              f.message);
    return lines.join('\n');
}

// Where a needle begins in a file: "anchor|target" finds the target after
// the anchor. Line and column from 1.
QPair<int, int> placeOf(const QByteArray& content, const QByteArray& needle)
{
    // Only the first bar divides the needle, so an anchor cannot hold one. With no bar the first
    // occurrence in the file counts. With nothing behind the bar, as in the needle
    // action="remove"|, the empty target is found right where the anchor begins.
    const int bar = needle.indexOf('|');
    // The search starts at the anchor's first byte. In "26201|<add" the anchor passes over the
    // IMSI element named 2620, whose digits end too early, and the target is then the add rule in
    // the element named 26201.
    int at = bar < 0 ? content.indexOf(needle) : content.indexOf(needle.mid(bar + 1), content.indexOf(needle.left(bar)));
    if (at < 0)
        return {-1, -1};
    const int lineStart = content.lastIndexOf('\n', at - 1) + 1;
    return {content.left(at).count('\n') + 1, at - lineStart + 1};
}

// Cuts the line out by its exact text, indent and newline included. If record() changed its
// layout, nothing would be cut and the rows built on this would lose their fault.
QByteArray withoutStatic(const QString& name, const QByteArray& clsid, const QString& url)
{
    return TinyInstallation::record(name, clsid, url).replace("    <static>true</static>\n", "");
}

QByteArray dropIn(const QByteArray& inside)
{
    return "<?xml version=\"1.0\"?>\n<dropin>\n" + inside + "</dropin>\n";
}

// Rules with the main plug-in enabled in the common section, then `inside`. Without that item the
// main plug-in would count as disabled, which is an error of its own and would spoil the exit code
// of rows that expect only a warning.
QByteArray rules(const QByteArray& inside)
{
    return "<?xml version=\"1.0\"?>\n<config>\n  <common>\n    <item clsid=\"" + QByteArray(TinyInstallation::kMainClsid)
        + "\"/>\n  </common>\n" + inside + "</config>\n";
}

// A rule element, "add" or "remove", for the registered main plug-in. Since its CLSID is known,
// what the rows test is where the rule stands and not whom it names.
QByteArray mainRule(const char* element)
{
    return QByteArray("<") + element + " clsid=\"" + TinyInstallation::kMainClsid + "\"/>";
}

// A German file with the four ids IDS_FILE, IDS_RECENT, IDS_QUIT and IDS_OPEN. `quit` goes in as
// it is, so the caller escapes it for XML, as in "&amp;Beenden(Strg+Q)".
QByteArray germanTexts(const QByteArray& quit)
{
    // The literal is split after \x96 because a hex escape takes in every hex digit that follows:
    // the first two letters of "ffnen" would become part of it. The bytes C3 96 are Ö in UTF-8.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n  <item name=\"IDS_FILE\">&amp;Datei</item>\n"
           "  <item name=\"IDS_RECENT\">Zuletzt</item>\n  <item name=\"IDS_QUIT\">"
        + quit + "</item>\n  <item name=\"IDS_OPEN\">&amp;\xC3\x96" "ffnen(Strg+O)</item>\n</language>\n";
}

// Takes the place of the closing ToolBar tag, which it therefore writes again behind the new
// button. It leaves the count attribute alone: the caller either raises the count to 2 or wants
// the mismatch.
QByteArray secondButton(int id)
{
    return "    <item id=\"" + QByteArray::number(id) + "\" resource=\"IDS_QUIT\" enabled=\"open.png\" "
                                                       "disabled=\"open_off.png\"/>\n  </ToolBar>";
}

// These two paths follow from the name "Second" that contribute() gives its plug-in; a change of
// that name has to be made here too.
const QString kSecondMenu = QStringLiteral("plugins/Second/Menu.xml");
const QString kSecondToolBar = QStringLiteral("plugins/Second/ToolBar.xml");
// For tests with two contributors: the registry reports a CLSID used twice, so each needs one of
// its own.
const QByteArray kThird = "33333333-0000-4000-8000-000000000003";

// A plug-in's menu file: `menus` inside its dvktdoc element.
QByteArray menuFile(const QByteArray& menus)
{
    return "<?xml version=\"1.0\"?>\n<dvktdoc>\n" + menus + "</dvktdoc>\n";
}

// Entries for the main plug-in's File menu.
QByteArray fileEntries(const QByteArray& items)
{
    // `items` may hold nested menu elements besides item elements. Each brings its own indent and
    // newline, as the closing tag comes right after.
    return menuFile("  <menu name=\"IDS_FILE\" parent=\"null\">\n" + items + "  </menu>\n");
}

// A toolbar file with one button.
QByteArray toolbarFile(const QByteArray& resource, const QByteArray& after = QByteArray())
{
    // The count matches the single button, and run.png is the image contributor() puts into the
    // folder, so only the resource or the entry named in `after` can give a finding. An empty
    // `after` leaves the attribute out altogether.
    return "<?xml version=\"1.0\"?>\n<ToolBars>\n  <ToolBar count=\"1\">\n    <item id=\"1\" resource=\"" + resource
        + "\"" + (after.isEmpty() ? QByteArray() : " after=\"" + after + "\"")
        + " enabled=\"run.png\" disabled=\"run.png\"/>\n  </ToolBar>\n  <GroupInGroup enable=\"0\"/>\n</ToolBars>\n";
}

// A registered plug-in (the main plug-in's library under another CLSID)
// whose folder holds a language file with its own ids and the main
// plug-in's, an image and the given menu and toolbar files (none when
// empty). Returns its record.
QByteArray contributor(TinyInstallation& t, const QString& name, const QByteArray& clsid, const QByteArray& menu,
                       const QByteArray& toolbar)
{
    // The folder, the language file and the record share `name`. A language file named for another
    // plug-in would be a finding of its own.
    const QString folder = QStringLiteral("plugins/") + name + '/';
    // IDS_GO is left out here on purpose of the callers: one row needs a button without text, and
    // the clean tests that use the id add its text themselves.
    t.write(folder + name + "_en-us.lang", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n"
                                           "  <item name=\"IDS_RUN\">&amp;Run</item>\n"
                                           "  <item name=\"IDS_QUIT\">&amp;Quit</item>\n"
                                           "  <item name=\"IDS_OPEN\">&amp;Open</item>\n</language>\n");
    // Copied from the main plug-in's folder, so open.png must still be there when this runs.
    t.write(folder + "run.png", t.read("plugins/Main/open.png"));
    // No file is written for an empty argument, because an empty one would not be well-formed XML
    // and would be reported.
    if (!menu.isEmpty())
        t.write(folder + "Menu.xml", menu);
    if (!toolbar.isEmpty())
        t.write(folder + "ToolBar.xml", toolbar);
    // Only returns the record; the plug-in is not registered until the caller hands it to
    // writeRegistry(). That way the records of several contributors can be joined, in the order
    // wanted, in a single call.
    return TinyInstallation::record(name, clsid, "Main");
}

// The usual case of a single contributor: writes the files of "Second" and registers it behind the
// main plug-in.
void contribute(TinyInstallation& t, const QByteArray& menu, const QByteArray& toolbar)
{
    t.writeRegistry(contributor(t, "Second", kOther, menu, toolbar));
}

using Make = std::function<void(TinyInstallation&)>;

// One row of the table: how to put the fault in, and the finding expected for it. The severity
// also fixes the expected exit code, 1 for "error" and 0 otherwise. The needle is looked up after
// `make` has run, so it may point at text that `make` wrote.
struct Fault {
    const char* name;
    // The lambdas capture nothing; constants such as kLib have static storage and can be used
    // without capture.
    Make make;
    const char* code;
    const char* severity;
    QString file;
    QByteArray needle;  // where the finding points; empty: at the file
    // When false the column is not compared, though the line still must match. The rows for
    // malformed XML use this, and so do those whose finding is at the file.
    bool column;        // the column is the needle's too
};

// Built once, on the first call, and the same table afterwards. fault_data() and fault() can
// therefore pass a row between them as a plain index.
const QList<Fault>& faults()
{
    // A new row must add a fault to an installation that is otherwise clean. Further findings are
    // tolerated, but a row marked "warning" or "note" must cause no error beside it, since the
    // exit code would then be 1 instead of 0.
    static const QList<Fault> table = {
        {"registry not well formed", [](TinyInstallation& t) { t.edit(kLib, "<type>1</type>", "<type>1</typo>"); },
         "xml-malformed", "error", kLib, "</typo>", false},
        {"registry missing", [](TinyInstallation& t) { t.remove(kLib); }, "registry-missing", "error", kLib, "", false},
        {"rules missing", [](TinyInstallation& t) { t.remove(kRules); }, "rules-missing", "error", kRules, "", false},
        {"record runs on into the next",
         [](TinyInstallation& t) {
             // "Second" lacks its static element and another record follows, which makes this an
             // error; as the last record, in the next row, it is only a warning. The anchor is the
             // end of the main plug-in's url, so the target is the start of Second's record.
             t.writeRegistry(withoutStatic("Second", kOther, "Main") + TinyInstallation::record("Third", "3", "Main"));
         },
         "record-runs-on", "error", kLib, "Main</url>|<plugin>", true},
        {"last record without static",
         [](TinyInstallation& t) { t.writeRegistry(withoutStatic("Second", kOther, "Main")); }, "record-no-static",
         "warning", kLib, "Main</url>|<plugin>", true},
        {"record without url",
         [](TinyInstallation& t) {
             // The url X serves only to make the line to cut out known in full.
             t.writeRegistry(TinyInstallation::record("Second", kOther, "X").replace("    <url>X</url>\n", ""));
         },
         "record-missing", "error", kLib, "Main</url>|<plugin>", true},
        {"url after static",
         [](TinyInstallation& t) {
             // The order of the two replacements matters. The first removes the url, the second
             // puts it back behind static; the other way round there would be two url lines and
             // the removal would take both.
             t.writeRegistry(TinyInstallation::record("Second", kOther, "Main")
                                 .replace("    <url>Main</url>\n", "")
                                 .replace("</static>\n", "</static>\n    <url>Main</url>\n"));
         },
         "record-after-static", "error", kLib, "</static>|<url>", true},
        {"CLSID registered twice",
         [](TinyInstallation& t) { t.writeRegistry(TinyInstallation::record("Again", TinyInstallation::kMainClsid, "Main")); },
         "record-duplicate-clsid", "error", kLib, "Again|<clsid>", true},
        {"name registered twice",
         [](TinyInstallation& t) { t.writeRegistry(TinyInstallation::record("Main", kOther, "Main")); },
         "record-duplicate-name", "warning", kLib, "<clsid>" + kOther, true},
        {"drop-in repeats a CLSID",
         [](TinyInstallation& t) {
             // The record clashes with the main plug-in in the registry, not within the drop-in.
             // The finding is expected in the drop-in, at its first clsid element.
             t.write("config/plugins.d/10-again.xml",
                     dropIn("<plugins>\n" + TinyInstallation::record("Again", TinyInstallation::kMainClsid, "Main")
                            + "</plugins>\n"));
         },
         "dropin-duplicate", "error", "config/plugins.d/10-again.xml", "<clsid>", true},
        {"drop-in not well formed",
         [](TinyInstallation& t) { t.write("config/plugins.d/broken.xml", "<dropin>\n<plugins>\n</dropin>\n"); },
         "xml-malformed", "error", "config/plugins.d/broken.xml", "</dropin>", false},
        {"drop-in named in capitals",
         [](TinyInstallation& t) { t.write("config/plugins.d/extra.XML", dropIn("")); }, "dropin-ignored", "warning",
         "config/plugins.d/extra.XML", "", false},
        {"drop-in names the main plug-in",
         [](TinyInstallation& t) {
             t.write("config/plugins.d/main.xml", dropIn("<mainplugin>" + kOther + "</mainplugin>\n"));
         },
         "dropin-mainplugin", "warning", "config/plugins.d/main.xml", "<mainplugin>", true},
        {"no library for the url",
         [](TinyInstallation& t) { t.writeRegistry(TinyInstallation::record("Second", kOther, "Missing")); },
         "library-missing", "error", kLib, "<url>Missing", true},
        {"url is the start of another plug-in's library",
         [](TinyInstallation& t) { t.writeRegistry(TinyInstallation::record("Second", kOther, "Mai")); },
         "library-prefix", "error", kLib, "<url>Mai<", true},
        {"library is no Qt plug-in",
         [](TinyInstallation& t) {
             // The url and the copied library carry the same name, so the library is found and the
             // finding concerns what it is, not that it is absent.
             t.writeRegistry(TinyInstallation::record("Probe", kOther, "Probe"));
             t.copyLibrary("FixProbeA", "Probe");
         },
         "library-not-plugin", "error", kLib, "<url>Probe", true},
        {"library is no ELF file",
         [](TinyInstallation& t) {
             t.writeRegistry(TinyInstallation::record("Text", kOther, "Text"));
             // Plain text under a library's name: the file exists, so library-missing does not
             // apply, and the same code as for a library that is no Qt plug-in is expected.
             t.write("Text.so", "This is no library.\n");
         },
         "library-not-plugin", "error", kLib, "<url>Text", true},
        {"library built for another SDK",
         [](TinyInstallation& t) {
             t.writeRegistry(TinyInstallation::record("Other", kOther, "Other"));
             t.copyLibrary("FixOtherSdk", "Other");
         },
         "library-sdk-version", "error", kLib, "<url>Other", true},
        {"library needs a symbol no library has",
         [](TinyInstallation& t) {
             t.writeRegistry(TinyInstallation::record("Broken", kOther, "Broken"));
             t.copyLibrary("FixUnresolved", "Broken");
         },
         "library-not-loadable", "error", kLib, "<url>Broken", true},
        {"library found only by its name's start",
         [](TinyInstallation& t) {
             // With Main.so gone, only a library whose name starts with "Main" is left. It still
             // serves the url, hence a warning and not the library-missing error.
             t.remove("Main.so");
             t.copyLibrary("FixMain", "Main-disabled");
         },
         "library-fallback", "warning", kLib, "<url>Main<", true},
        {"main plug-in not registered",
         [](TinyInstallation& t) { t.edit(kLib, "<mainplugin>11111111", "<mainplugin>99999999"); }, "main-missing",
         "error", kLib, "<mainplugin>", true},
        {"main plug-in not enabled",
         [](TinyInstallation& t) { t.write(kRules, "<?xml version=\"1.0\"?>\n<config>\n  <common/>\n</config>\n"); },
         "main-disabled", "error", kLib, "<mainplugin>", true},
        {"flag neither true nor false",
         [](TinyInstallation& t) { t.edit(kLib, "<active>true</active>", "<active>yes</active>"); }, "record-flag",
         "warning", kLib, "<active>", true},
        {"type not a number", [](TinyInstallation& t) { t.edit(kLib, "<type>1</type>", "<type>one</type>"); },
         "record-type", "warning", kLib, "<type>", true},
        {"rule for an unknown CLSID",
         [](TinyInstallation& t) { t.edit(kRules, "  </common>", "    <item clsid=\"" + kOther + "\"/>\n  </common>"); },
         "rule-unknown-clsid", "error", kRules, "<item clsid=\"2", true},
        {"device rules outside a plugin element",
         [](TinyInstallation& t) {
             // The rule stands directly in the device element. The rows after this one wrap theirs
             // in a plugin element, which is the form that is read.
             t.write(kRules, rules("  <device name=\"E3372\">\n    " + mainRule("add") + "\n  </device>\n"));
         },
         "rule-unwrapped", "error", kRules, "<device", true},
        {"rule after the plugin element",
         [](TinyInstallation& t) {
             // The first rule is wrapped correctly; the second follows the closed plugin element.
             // As it is the only remove in the file, the needle needs no anchor.
             t.write(kRules, rules("  <device name=\"E3372\">\n    <plugin>" + mainRule("add") + "</plugin>\n    "
                                   + mainRule("remove") + "\n  </device>\n"));
         },
         "rule-ignored", "error", kRules, "<remove", true},
        {"plug-in added for an IMSI prefix and removed for a shorter one",
         [](TinyInstallation& t) {
             // An IMSI beginning 26201 also begins with 2620, so both elements apply to it: one
             // removes the plug-in, the other adds it. The finding belongs to the rule of the
             // longer prefix.
             t.write(kRules, rules("  <IMSI name=\"2620\">\n    <plugin>" + mainRule("remove") + "</plugin>\n  </IMSI>\n"
                                   "  <IMSI name=\"26201\">\n    <plugin>" + mainRule("add") + "</plugin>\n  </IMSI>\n"));
         },
         "rule-imsi-overlap", "warning", kRules, "26201|<add", true},
        {"plug-in added and removed for one device",
         [](TinyInstallation& t) {
             // Here both rules sit inside the plugin element, so both are read and contradict each
             // other; the finding is at the second.
             t.write(kRules, rules("  <device name=\"E3372\">\n    <plugin>" + mainRule("add") + "\n      "
                                   + mainRule("remove") + "</plugin>\n  </device>\n"));
         },
         "rule-add-removed", "warning", kRules, "<remove", true},
        {"device element without name",
         [](TinyInstallation& t) {
             t.write(kRules, rules("  <device>\n    <plugin>" + mainRule("add") + "</plugin>\n  </device>\n"));
         },
         "rule-no-name", "warning", kRules, "<device", true},
        {"device rule name with a trailing space",
         [](TinyInstallation& t) {
             // The space before the closing quote is the fault; an editor that trims or reformats
             // such strings would undo it.
             t.write(kRules, rules("  <device name=\"EC25 \">\n    <plugin>" + mainRule("add") + "</plugin>\n  </device>\n"));
         },
         "rule-name-space", "error", kRules, "<device", true},
        {"IMSI rule name not all digits",
         [](TinyInstallation& t) {
             t.write(kRules, rules("  <IMSI name=\"262 07\">\n    <plugin>" + mainRule("add") + "</plugin>\n  </IMSI>\n"));
         },
         "rule-imsi-name", "error", kRules, "<IMSI", true},
        {"language file not UTF-8",
         [](TinyInstallation& t) { t.edit(kLang, "Recent</item>", "R\xE9" "cent</item>"); }, "lang-encoding", "error",
         kLang, "", false},
        {"language file in Latin-1",
         [](TinyInstallation& t) { t.edit(kLang, "encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\""); }, "lang-encoding",
         "warning", kLang, "", false},
        {"language file not well formed", [](TinyInstallation& t) { t.edit(kLang, "</language>", "</langauge>"); },
         "xml-malformed", "error", kLang, "</langauge>", false},
        {"markup in a language item",
         [](TinyInstallation& t) { t.edit(kLang, ">Recent<", ">Re<b>cent</b><"); }, "lang-markup", "error", kLang,
         "<item name=\"IDS_RECENT\"", true},
        {"id given twice in one language file",
         [](TinyInstallation& t) {
             // The second item goes in at the end of the file. The anchor is the end of the first
             // item's text, so the needle passes over the first IDS_RECENT and lands on the
             // repeated one.
             t.edit(kLang, "</language>", "  <item name=\"IDS_RECENT\">Latest</item>\n</language>");
         },
         "lang-duplicate-id", "warning", kLang, "Recent</item>|<item name=\"IDS_RECENT\"", true},
        {"ids missing in one language",
         [](TinyInstallation& t) {
             // The item is cut by its exact text in germanTexts(), so the two must be changed
             // together. An id that is absent has no place in the file, which is why the needle is
             // empty.
             t.write(kGerman, germanTexts("&amp;Beenden(Strg+Q)").replace("  <item name=\"IDS_RECENT\">Zuletzt</item>\n", ""));
         },
         "lang-ids-missing", "warning", kGerman, "", false},
        {"language file named for another plug-in",
         [](TinyInstallation& t) { t.write("plugins/Main/Other_en-us.lang", t.read(kLang)); }, "lang-file-name",
         "warning", "plugins/Main/Other_en-us.lang", "", false},
        {"offered language without files",
         [](TinyInstallation& t) { t.write("SysConfig.dat", "[language]\nlang0=English\nlang1=German\n"); },
         "lang-no-files", "error", "SysConfig.dat", "lang1", true},
        {"no language files at all", [](TinyInstallation& t) { t.remove(kLang); }, "lang-no-files", "error",
         "SysConfig.dat", "lang0", true},
        {"plug-in without the file of an offered language",
         [](TinyInstallation& t) {
             // German is offered and the main plug-in has a German file, so the language does have
             // files. Only Extra lacks one, which gives lang-file-missing for it and not
             // lang-no-files.
             t.write("SysConfig.dat", "[language]\nlang0=English\nlang1=German\n");
             t.write(kGerman, germanTexts("&amp;Beenden(Strg+Q)"));
             t.write("plugins/Extra/Extra_en-us.lang", "<language><item name=\"IDS_X\">X</item></language>\n");
         },
         "lang-file-missing", "warning", "SysConfig.dat", "lang1", true},
        {"offered language unknown",
         [](TinyInstallation& t) { t.write("SysConfig.dat", "[language]\nlang0=English\nlang1=Klingon\n"); },
         "lang-unknown", "warning", "SysConfig.dat", "lang1", true},
        {"shortcut marker without a key",
         [](TinyInstallation& t) { t.edit(kLang, "&amp;Quit(Ctrl+Q)", "Set Altitude"); }, "shortcut-no-key",
         "warning", kLang, "<item name=\"IDS_QUIT\"", true},
        {"shortcut with a part that is no key",
         [](TinyInstallation& t) { t.edit(kLang, "(Ctrl+Q)", "(Ctrl+1)"); }, "shortcut-unknown-key", "warning", kLang,
         "<item name=\"IDS_QUIT\"", true},
        {"shortcut marker of another language",
         [](TinyInstallation& t) { t.write(kGerman, germanTexts("&amp;Beenden(Ctrl+Q)")); }, "shortcut-foreign-marker",
         "warning", kGerman, "<item name=\"IDS_QUIT\"", true},
        {"shortcut marker at the start", [](TinyInstallation& t) { t.edit(kLang, "&amp;Quit(Ctrl+Q)", "Ctrl+Q"); },
         "shortcut-at-start", "note", kLang, "<item name=\"IDS_QUIT\"", true},
        {"menu item after a nested menu",
         [](TinyInstallation& t) {
             // Both closing tags are part of the text searched for, so the item lands behind the
             // nested menu but still inside the outer one. The word "Late" sets it apart from the
             // IDS_OPEN item the file already has.
             t.edit(kMenu, "    </menu>\n  </menu>", "    </menu>\n    <item type=\"ITEM\" id=\"IDS_OPEN\">Late</item>\n  </menu>");
         },
         "menu-item-dropped", "error", kMenu, "<item type=\"ITEM\" id=\"IDS_OPEN\">Late", true},
        {"menu item under a popup that does not exist",
         [](TinyInstallation& t) { t.edit(kMenu, "parent=\"Recent\"", "parent=\"Recnet\""); }, "menu-item-dropped",
         "error", kMenu, "<item type=\"ITEM\" id=\"IDS_OPEN\"", true},
        {"menu item of an unknown type", [](TinyInstallation& t) { t.edit(kMenu, "SEPERATOR", "SEPARATOR"); },
         "menu-item-type", "error", kMenu, "<item type=\"SEPARATOR\"", true},
        {"menu entry without text", [](TinyInstallation& t) { t.edit(kMenu, "IDS_QUIT", "IDS_EXIT"); },
         "menu-text-missing", "error", kMenu, "<item type=\"ITEM\" id=\"IDS_EXIT\"", true},
        {"menu item before the first menu",
         [](TinyInstallation& t) { t.edit(kMenu, "<dvktdoc>\n", "<dvktdoc>\n  <item type=\"ITEM\" id=\"IDS_QUIT\">Q</item>\n"); },
         "menu-before-menu", "warning", kMenu, "<item type=\"ITEM\" id=\"IDS_QUIT\">Q", true},
        {"menu definitions after a customize section",
         [](TinyInstallation& t) {
             // The menu element is written correctly and would be fine further up; standing behind
             // a customize section is what loses its item.
             t.edit(kMenu, "</dvktdoc>",
                    "  <customize name=\"common\"/>\n  <menu name=\"IDS_FILE\" parent=\"null\">\n"
                    "    <item type=\"ITEM\" id=\"IDS_OPEN\">Late</item>\n  </menu>\n</dvktdoc>");
         },
         "menu-item-dropped", "error", kMenu, "<item type=\"ITEM\" id=\"IDS_OPEN\">Late", true},
        {"menu customize section for an unknown operator",
         [](TinyInstallation& t) { t.edit(kMenu, "</dvktdoc>", "  <customize name=\"nobody\"/>\n</dvktdoc>"); },
         "menu-customize-unknown", "note", kMenu, "<customize", true},
        {"menu customize action that does nothing",
         [](TinyInstallation& t) {
             // The action that removes an entry is spelled "rem", as in the rows below; "remove"
             // does nothing and gives a warning. The empty target after the bar places the needle
             // at the attribute, and only its line is compared.
             t.edit(kMenu, "</dvktdoc>",
                    "  <customize name=\"common\">\n    <menu name=\"IDS_FILE\" parent=\"null\">\n"
                    "      <item type=\"ITEM\" action=\"remove\" id=\"IDS_QUIT\">Quit</item>\n    </menu>\n"
                    "  </customize>\n</dvktdoc>");
         },
         "menu-action", "warning", kMenu, "action=\"remove\"|", false},
        {"menu customize removes a separator",
         [](TinyInstallation& t) {
             // SEPERATOR is the spelling the menu files use, and the row for an unknown type tests
             // the usual spelling. Correcting it here would change which finding appears.
             t.edit(kMenu, "</dvktdoc>",
                    "  <customize name=\"common\">\n    <menu name=\"IDS_FILE\" parent=\"null\">\n"
                    "      <item type=\"SEPERATOR\" action=\"rem\"/>\n    </menu>\n  </customize>\n</dvktdoc>");
         },
         "menu-rem-separator", "error", kMenu, "<item type=\"SEPERATOR\" action=\"rem\"", true},
        {"menu customize removal without an id",
         [](TinyInstallation& t) {
             // The text "Quit" does not identify the entry to be removed; without an id the
             // removal is an error.
             t.edit(kMenu, "</dvktdoc>",
                    "  <customize name=\"common\">\n    <menu name=\"IDS_FILE\" parent=\"null\">\n"
                    "      <item type=\"ITEM\" action=\"rem\">Quit</item>\n    </menu>\n  </customize>\n</dvktdoc>");
         },
         "menu-rem-no-id", "error", kMenu, "<item type=\"ITEM\" action=\"rem\"", true},
        {"toolbar count below its items",
         [](TinyInstallation& t) { t.edit(kToolBar, "  </ToolBar>", secondButton(2)); }, "toolbar-count", "error",
         kToolBar, "<ToolBar ", true},
        {"toolbar count above its items",
         [](TinyInstallation& t) { t.edit(kToolBar, "count=\"1\"", "count=\"2\""); }, "toolbar-count", "error",
         kToolBar, "<ToolBar ", true},
        {"toolbar count above its items, no GroupInGroup",
         [](TinyInstallation& t) {
             // Same mismatch as in the row before, but without a GroupInGroup element it is a
             // warning and the program exits with 0. Both edits are needed to tell the two cases
             // apart.
             t.edit(kToolBar, "count=\"1\"", "count=\"2\"");
             t.edit(kToolBar, "  <GroupInGroup enable=\"0\"/>\n", "");
         },
         "toolbar-count", "warning", kToolBar, "<ToolBar ", true},
        {"toolbar count not a number",
         [](TinyInstallation& t) { t.edit(kToolBar, "count=\"1\"", "count=\"one\""); }, "toolbar-count", "error",
         kToolBar, "<ToolBar ", true},
        {"toolbar image missing", [](TinyInstallation& t) { t.remove("plugins/Main/open_off.png"); }, "toolbar-image",
         "error", kToolBar, "<item id=\"1\"", true},
        {"toolbar button for a plug-in not registered",
         [](TinyInstallation& t) { t.edit(kToolBar, "pluginname=\"Main\"", "pluginname=\"Mian\""); },
         "toolbar-plugin-unknown", "warning", kToolBar, "<item id=\"1\"", true},
        {"toolbar id used twice",
         [](TinyInstallation& t) {
             // The count is raised along with the added button, so it agrees with the two items
             // and the repeated id 1 is what remains. The anchor IDS_OPEN lies in the first button
             // and leads the needle to the second.
             t.edit(kToolBar, "count=\"1\"", "count=\"2\"");
             t.edit(kToolBar, "  </ToolBar>", secondButton(1));
         },
         "toolbar-duplicate-id", "error", kToolBar, "IDS_OPEN|<item id=\"1\"", true},
        {"plug-in's entries under a popup it does not have",
         [](TinyInstallation& t) {
             // "Recent" is a popup in the main plug-in's menu file, not in this one. A plug-in's
             // menu element can name only a popup of its own as parent.
             contribute(t, menuFile("  <menu name=\"IDS_FILE\" parent=\"null\">\n"
                                    "    <item type=\"ITEM\" id=\"IDS_RUN\">Run</item>\n  </menu>\n"
                                    "  <menu name=\"IDS_FILE\" parent=\"Recent\">\n"
                                    "    <item type=\"ITEM\" id=\"IDS_OPEN\">Open</item>\n  </menu>\n"),
                        QByteArray());
         },
         "menu-target-unknown", "error", kSecondMenu, "<menu name=\"IDS_FILE\" parent=\"Recent\"", true},
        {"plug-in's entry with an id of the main plug-in's",
         [](TinyInstallation& t) {
             // An ordinary entry with a taken id is a warning; the rows below show that a menu or
             // a popup with one is an error.
             contribute(t, fileEntries("    <item type=\"ITEM\" id=\"IDS_QUIT\">Quit</item>\n"), QByteArray());
         },
         "menu-id-taken", "warning", kSecondMenu, "<item type=\"ITEM\" id=\"IDS_QUIT\"", true},
        {"plug-in's entry with an id an earlier plug-in has",
         [](TinyInstallation& t) {
             // Both contributors get the same menu. The one later in the registry is reported, so
             // the expected file is Third's. The files go to separate folders, and it is the
             // joining of the records that sets their order.
             const QByteArray menu = fileEntries("    <item type=\"ITEM\" id=\"IDS_RUN\">Run</item>\n");
             t.writeRegistry(contributor(t, "Second", kOther, menu, QByteArray())
                             + contributor(t, "Third", kThird, menu, QByteArray()));
         },
         "menu-id-taken", "warning", "plugins/Third/Menu.xml", "<item type=\"ITEM\" id=\"IDS_RUN\"", true},
        {"plug-in's menu named by an id of the main plug-in's",
         [](TinyInstallation& t) {
             contribute(t, menuFile("  <menu name=\"IDS_QUIT\" parent=\"null\">\n"
                                    "    <item type=\"ITEM\" id=\"IDS_RUN\">Run</item>\n  </menu>\n"),
                        QByteArray());
         },
         "menu-id-taken", "error", kSecondMenu, "<menu name=\"IDS_QUIT\"", true},
        {"plug-in's popup with an id of the main plug-in's",
         [](TinyInstallation& t) {
             // The popup's entry has a free id; only the popup clashes. refusedPopupIsOneFinding()
             // uses the same files to check that nothing further is reported.
             contribute(t, fileEntries("    <item type=\"POPUP\" id=\"IDS_QUIT\">More</item>\n"
                                       "    <menu name=\"IDS_FILE\" parent=\"More\">\n"
                                       "      <item type=\"ITEM\" id=\"IDS_RUN\">Run</item>\n    </menu>\n"),
                        QByteArray());
         },
         "menu-id-taken", "error", kSecondMenu, "<item type=\"POPUP\" id=\"IDS_QUIT\"", true},
        {"plug-in's entry with an id the main plug-in's customization adds",
         [](TinyInstallation& t) {
             // The id is not among the main plug-in's plain entries but comes in through its
             // customize section, which has to count as well when ids are compared.
             t.edit(kMenu, "</dvktdoc>",
                    "  <customize name=\"common\">\n    <menu name=\"IDS_FILE\" parent=\"null\">\n"
                    "      <item type=\"ITEM\" action=\"add\" id=\"IDS_RUN\">Run</item>\n    </menu>\n"
                    "  </customize>\n</dvktdoc>");
             // Gives the added entry a text of its own. A menu entry without one is an error, and
             // this row expects the exit code of a warning.
             t.edit(kLang, "</language>", "  <item name=\"IDS_RUN\">&amp;Run</item>\n</language>");
             contribute(t, fileEntries("    <item type=\"ITEM\" id=\"IDS_RUN\">Run</item>\n"), QByteArray());
         },
         "menu-id-taken", "warning", kSecondMenu, "<item type=\"ITEM\" id=\"IDS_RUN\"", true},
        {"plug-in's menu file with a customize section",
         [](TinyInstallation& t) {
             // The customize section would remove a main plug-in's entry. In a contributor's file
             // it is ignored, so the menu definitions before it are the part that counts.
             contribute(t,
                        menuFile("  <menu name=\"IDS_FILE\" parent=\"null\">\n"
                                 "    <item type=\"ITEM\" id=\"IDS_RUN\">Run</item>\n  </menu>\n"
                                 "  <customize name=\"common\">\n    <menu name=\"IDS_FILE\" parent=\"null\">\n"
                                 "      <item type=\"ITEM\" action=\"rem\" id=\"IDS_QUIT\">Quit</item>\n"
                                 "    </menu>\n  </customize>\n"),
                        QByteArray());
         },
         "menu-customize-ignored", "warning", kSecondMenu, "<customize name=\"common\"", true},
        {"plug-in's entry after an entry that is not there",
         [](TinyInstallation& t) {
             // IDS_OPEN does exist in the main plug-in's menu file, but under the Recent popup and
             // not directly in the File menu, where this entry goes. A clean counterpart with
             // IDS_QUIT is in placedContributionIsClean().
             contribute(t, fileEntries("    <item type=\"ITEM\" id=\"IDS_RUN\" after=\"IDS_OPEN\">Run</item>\n"),
                        QByteArray());
         },
         "menu-after-unknown", "warning", kSecondMenu, "<item type=\"ITEM\" id=\"IDS_RUN\"", true},
        {"plug-in's button with an id of the main plug-in's",
         [](TinyInstallation& t) { contribute(t, QByteArray(), toolbarFile("IDS_OPEN")); }, "toolbar-id-taken",
         "warning", kSecondToolBar, "<item id=\"1\"", true},
        {"plug-in's button after a button that is not there",
         [](TinyInstallation& t) { contribute(t, QByteArray(), toolbarFile("IDS_RUN", "IDS_QUIT")); },
         "toolbar-after-unknown", "warning", kSecondToolBar, "<item id=\"1\"", true},
        {"plug-in's button without a tooltip text",
         [](TinyInstallation& t) { contribute(t, QByteArray(), toolbarFile("IDS_GO")); }, "toolbar-text-missing",
         "warning", kSecondToolBar, "<item id=\"1\"", true},
        {"operator list section after MccOnly",
         [](TinyInstallation& t) {
             // The section itself is well formed. Its place behind MccOnly is the fault, and the
             // anchor makes sure the needle is this section and not an earlier one.
             t.edit(kOperators, "</MccOnly>\n",
                    "</MccOnly>\n  <MccMnc>\n    <Item mcc=\"262\" mnc=\"02\" shortdescr=\"Vodafone\"/>\n  </MccMnc>\n");
         },
         "oplist-not-read", "error", kOperators, "</MccOnly>|<MccMnc>", true},
        {"operator listed twice",
         [](TinyInstallation& t) {
             // The list already has 262/01 under the name Telekom. The pair of MCC and MNC makes
             // an operator, so another name does not make this a different one, and the needle
             // uses the name to find the second item.
             t.edit(kOperators, "    </Region>",
                    "      <Item mcc=\"262\" mnc=\"01\" shortdescr=\"T-Mobile\" fulldescr=\"T-Mobile\"/>\n    </Region>");
         },
         "oplist-duplicate", "note", kOperators, "<Item mcc=\"262\" mnc=\"01\" shortdescr=\"T-Mobile\"", true},
        {"MCC without MccOnly entry",
         [](TinyInstallation& t) {
             t.edit(kOperators, "    </Region>", "      <Item mcc=\"999\" mnc=\"01\" shortdescr=\"Nowhere\"/>\n    </Region>");
         },
         "oplist-no-mcc-only", "note", kOperators, "<Item mcc=\"999\"", true},
        {"operator item without MCC",
         [](TinyInstallation& t) {
             // An item in a region and one in MccOnly, two rows below, give the same code when the
             // MCC is absent.
             t.edit(kOperators, "    </Region>", "      <Item mnc=\"03\" shortdescr=\"O2\" fulldescr=\"O2\"/>\n    </Region>");
         },
         "oplist-no-mcc", "error", kOperators, "<Item mnc=\"03\"", true},
        {"MCC-only item without MCC",
         [](TinyInstallation& t) {
             t.edit(kOperators, "  </MccOnly>", "    <Item shortdescr=\"Europe\" fulldescr=\"Europe\"/>\n  </MccOnly>");
         },
         "oplist-no-mcc", "error", kOperators, "<Item shortdescr=\"Europe\"", true},
        {"operator MNC of one digit",
         [](TinyInstallation& t) {
             // The MNC "3" differs from "03": the digits are taken as text, so the missing zero is
             // an error.
             t.edit(kOperators, "    </Region>",
                    "      <Item mcc=\"262\" mnc=\"3\" shortdescr=\"O2\" fulldescr=\"O2\"/>\n    </Region>");
         },
         "oplist-mnc", "error", kOperators, "<Item mcc=\"262\" mnc=\"3\"", true},
        {"operator name missing in one language",
         [](TinyInstallation& t) {
             // Three steps make one fault: the operator refers to a text id, the English file has
             // that id, and the German file is well formed but empty. Without the English text
             // there would be nothing to compare the German file with.
             t.edit(kOperators, "fulldescr=\"Telekom\"", "fulldescr=\"Telekom\" langid=\"IDS_OPERATOR_26201\"");
             t.write("plugins/StatusBarMgrPlugin/StatusBarMgrPlugin_en-us.lang",
                     "<language><item name=\"IDS_OPERATOR_26201\">Telekom</item></language>\n");
             t.write("plugins/StatusBarMgrPlugin/StatusBarMgrPlugin_de-de.lang", "<language/>\n");
         },
         "lang-operator-ids-missing", "note", "plugins/StatusBarMgrPlugin/StatusBarMgrPlugin_de-de.lang", "", false},
        {"operator list missing", [](TinyInstallation& t) { t.remove(kOperators); }, "oplist-missing", "note",
         kOperators, "", false},
        {"skin image missing", [](TinyInstallation& t) { t.remove("skin/default/images/scroll_line.png"); },
         "skin-image", "error", "skin/default/images/scroll_line.png", "", false},
        {"skin @2x image of the wrong size",
         [](TinyInstallation& t) {
             // A readable picture, so that the finding is about its size; the next row covers a
             // file that is no picture. QImage leaves new pixels uninitialised, hence the fill
             // before saving.
             QImage image(10, 10, QImage::Format_ARGB32);
             image.fill(Qt::gray);
             image.save(t.path() + "/skin/default/images/scroll_line@2x.png");
         },
         "skin-image-double", "warning", "skin/default/images/scroll_line@2x.png", "", false},
        {"skin @2x image not an image",
         [](TinyInstallation& t) { t.write("skin/default/images/popup_controls_button_up@2x.png", "not a picture"); },
         "skin-image-double", "warning", "skin/default/images/popup_controls_button_up@2x.png", "", false},
        {"SysConfig.dat missing", [](TinyInstallation& t) { t.remove("SysConfig.dat"); }, "sysconfig-missing", "note",
         "SysConfig.dat", "", false},
        {"LangAreaForShort.xml missing", [](TinyInstallation& t) { t.remove("LangAreaForShort.xml"); },
         "langarea-missing", "note", "LangAreaForShort.xml", "", false},
    };
    return table;
}
}

// Each slot is one test, and a slot with the suffix _data supplies the rows of the slot it is
// named after. Apart from the demo and the refused command lines, the tests build a new
// TinyInstallation, so they share no files and can run singly.
class CheckTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void demoInstallationIsClean();
    void tinyInstallationIsClean();
    void placedContributionIsClean();
    void buttonAfterALaterPluginsIsClean();
    void refusedPopupIsOneFinding();
    void libraryFindingsSayWhy_data();
    void libraryFindingsSayWhy();
    void windowsEncodedFilesAreClean_data();
    void windowsEncodedFilesAreClean();
    void fault_data();
    void fault();
    void notesOnlyExitZero();
    void jsonHoldsTheTextFindings();
    void quotedControlCharactersStayOnTheLine();
    void quietPrintsErrorsOnly();
    void cannotRun_data();
    void cannotRun();
    void changesNoFile();
    void userFoldersWithUser_data();
    void userFoldersWithUser();
};

void CheckTest::initTestCase()
{
    // QtTest skips the remaining tests when this fails. A program that was not built thus gives
    // one message with its path instead of a failure with exit code -1 in test after test.
    QVERIFY2(QFileInfo(kChecker).isExecutable(), qPrintable(kChecker));
}

// Without an argument it checks its own installation: the demo's.
void CheckTest::demoInstallationIsClean()
{
    // No user-data folder is passed, so check() supplies an empty one and the result does not
    // depend on who runs the test.
    const Run run = check({});
    const QList<Found> found = parseText(run.out);
    QCOMPARE(run.exitCode, 0);
    // Notes are allowed in the demo; they do not change the exit code. An unparsed line has no
    // severity and fails here too.
    for (const Found& f : found)
        QVERIFY2(f.severity == QLatin1String("note"), qPrintable(describe(found)));
    // The summary goes to the error stream, which keeps standard output to findings alone; the
    // tests that expect empty output rely on it.
    QVERIFY2(run.err.contains("0 errors, 0 warnings"), run.err.constData());
    // Named explicitly, the same folder gives the same findings.
    const Run named = check({QStringLiteral(CANOPY_APP_DIR)});
    QCOMPARE(named.exitCode, 0);
    // Only the number is compared, as the way the folder is named may differ between the two runs.
    QCOMPARE(parseText(named.out).size(), found.size());
}

// The ground the other tests stand on: if the untouched installation had a finding, a fault could
// no longer be told from it.
void CheckTest::tinyInstallationIsClean()
{
    TinyInstallation tiny;
    QVERIFY(tiny.isValid());
    const Run run = check({tiny.path()});
    QVERIFY2(run.out.isEmpty(), run.out.constData());
    QCOMPARE(run.exitCode, 0);
}

// Entries after the main plug-in's, a popup of the plug-in's own with an
// entry in it, a button after the main plug-in's.
void CheckTest::placedContributionIsClean()
{
    TinyInstallation tiny;
    // The popup, the entry in it and the button are each placed by a rule that a row of the table
    // breaks: an existing entry in `after`, a parent popup of the plug-in's own, and an existing
    // button.
    contribute(tiny,
               menuFile("  <menu name=\"IDS_FILE\" parent=\"null\">\n"
                        "    <item type=\"POPUP\" id=\"IDS_RUN\" after=\"IDS_QUIT\">Run</item>\n"
                        "    <menu name=\"IDS_FILE\" parent=\"Run\">\n"
                        "      <item type=\"ITEM\" id=\"IDS_GO\">Go</item>\n    </menu>\n  </menu>\n"),
               toolbarFile("IDS_GO", "IDS_OPEN"));
    // contributor() writes no text for IDS_GO. The edit has to follow contribute(), which creates
    // the language file.
    tiny.edit("plugins/Second/Second_en-us.lang", "</language>", "  <item name=\"IDS_GO\">&amp;Go</item>\n</language>");
    const Run run = check({tiny.path()});
    QVERIFY2(run.out.isEmpty(), run.out.constData());
    QCOMPARE(run.exitCode, 0);
}

// A button may follow a button of a plug-in further down the registry.
void CheckTest::buttonAfterALaterPluginsIsClean()
{
    TinyInstallation tiny;
    // Second's button names IDS_GO, which Third brings although its record comes later. A checker
    // that resolved `after` while going through the registry once would wrongly report it.
    tiny.writeRegistry(contributor(tiny, "Second", kOther, QByteArray(), toolbarFile("IDS_RUN", "IDS_GO"))
                       + contributor(tiny, "Third", kThird, QByteArray(), toolbarFile("IDS_GO")));
    tiny.edit("plugins/Third/Third_en-us.lang", "</language>", "  <item name=\"IDS_GO\">&amp;Go</item>\n</language>");
    const Run run = check({tiny.path()});
    QVERIFY2(run.out.isEmpty(), run.out.constData());
    QCOMPARE(run.exitCode, 0);
}

// The popup's refusal takes its entries with it: their menu element adds no
// finding of its own.
void CheckTest::refusedPopupIsOneFinding()
{
    // fault() accepts further findings beside the expected one, so the count has to be checked
    // here.
    TinyInstallation tiny;
    contribute(tiny,
               fileEntries("    <item type=\"POPUP\" id=\"IDS_QUIT\">More</item>\n"
                           "    <menu name=\"IDS_FILE\" parent=\"More\">\n"
                           "      <item type=\"ITEM\" id=\"IDS_RUN\">Run</item>\n    </menu>\n"),
               QByteArray());
    const Run run = check({tiny.path()});
    const QList<Found> found = parseText(run.out);
    // Has to come before first(), which must not be called on an empty list; a failed QCOMPARE
    // leaves the function.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().code, QStringLiteral("menu-id-taken"));
    QVERIFY2(found.first().message.contains(QStringLiteral("this popup is refused with every entry in it")),
             qPrintable(found.first().message));
}

// `why` stays empty where the reason is in the system loader's wording, which differs between
// systems; the test then asks the loader itself.
void CheckTest::libraryFindingsSayWhy_data()
{
    QTest::addColumn<QString>("fixture");  // empty: a text file
    QTest::addColumn<QString>("why");
    QTest::newRow("no ELF file") << QString() << QString();  // what the loader says
    QTest::newRow("another SDK") << "FixOtherSdk" << "is not loaded: it was built for the Canopy SDK 7.0";
    QTest::newRow("missing symbol") << "FixUnresolved" << "undefined symbol: canopy_fixture_undefined_function";
}

// A library finding ends with the loader's own words, or the SDK's.
void CheckTest::libraryFindingsSayWhy()
{
    QFETCH(QString, fixture);
    QFETCH(QString, why);
    TinyInstallation tiny;
    tiny.writeRegistry(TinyInstallation::record("Lib", kOther, "Lib"));
    if (fixture.isEmpty())
        tiny.write("Lib.so", "This is no library.\n");
    else
        tiny.copyLibrary(fixture, "Lib");
    // The same file at the same path is probed, so a path within the loader's message agrees with
    // the one the program reports.
    if (why.isEmpty())
        why = LibraryProbe::LoadError(tiny.path() + QStringLiteral("/Lib.so"));
    // Any string contains the empty one, so without this check an empty reason would let the test
    // pass.
    QVERIFY(!why.isEmpty());
    const Run run = check({tiny.path()});
    const QList<Found> found = parseText(run.out);
    QCOMPARE(found.size(), 1);
    QVERIFY2(found.first().message.contains(why), qPrintable(found.first().message));
    QCOMPARE(run.exitCode, 1);
}

// The row name says what is written: the two UTF-16 forms carry a byte-order mark, the UTF-8 form
// does not.
void CheckTest::windowsEncodedFilesAreClean_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::newRow("UTF-16LE with BOM and CRLF") << QByteArray("UTF-16LE");
    QTest::newRow("UTF-16BE with BOM and CRLF") << QByteArray("UTF-16BE");
    QTest::newRow("UTF-8 with CRLF") << QByteArray("UTF-8");
}

// The menu and toolbar files as a Windows editor saves them: CRLF line ends
// and, in UTF-16, a byte-order mark (the codec writes it); a caption holds
// č (U+010D) and 不 (U+4E0D), each with a carriage-return byte in UTF-16.
void CheckTest::windowsEncodedFilesAreClean()
{
    QFETCH(QByteArray, codec);
    TinyInstallation tiny;
    // Has to happen while the file is still UTF-8, as edit() works on bytes. In UTF-16LE č is 0D
    // 01 and 不 is 0D 4E, in UTF-16BE 01 0D and 4E 0D; code that treated line ends bytewise would
    // damage them.
    tiny.edit(kMenu, ">Quit<", ">Počet 不<");
    for (const QString& file : {kMenu, kToolBar}) {
        // Decoded first, then converted, so that the line ends are changed in characters and not
        // in bytes of the target encoding. It expects plain newlines: a file already in CRLF would
        // get a second carriage return.
        const QString text = QString::fromUtf8(tiny.read(file)).replace('\n', QLatin1String("\r\n"));
        tiny.write(file, TextCodec::encode(text, codec));
    }
    const Run run = check({tiny.path()});
    QVERIFY2(run.out.isEmpty(), run.out.constData());
    QCOMPARE(run.exitCode, 0);
}

// Rows carry an index and not the Fault itself, because a test column needs a type known to Qt's
// meta-type system. The fault's name becomes the row's, so one fault can be run by itself.
void CheckTest::fault_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < faults().size(); ++i)
        QTest::newRow(faults().at(i).name) << i;
}

// Builds a clean installation, puts in the one fault, runs the program and looks for a finding
// that agrees in code, severity, file, line and, where asked for, column.
void CheckTest::fault()
{
    QFETCH(int, index);
    const Fault& fault = faults().at(index);
    TinyInstallation tiny;
    fault.make(tiny);
    const Run run = check({tiny.path()});
    const QList<Found> found = parseText(run.out);
    // Zero is what parseText() gives a finding without a position, so a row with an empty needle
    // matches only a finding at the file as a whole.
    QPair<int, int> place{0, 0};
    if (!fault.needle.isEmpty()) {
        // Read after the fault was put in, since many needles point at text it added. The check
        // that follows catches a needle that no longer occurs, which would otherwise look like a
        // missing finding.
        place = placeOf(tiny.read(fault.file), fault.needle);
        QVERIFY2(place.first > 0, fault.needle.constData());
    }
    // Findings carry the full path, so the row's relative one is joined to the temporary folder
    // and brought to the same clean spelling.
    const QString file = QDir::cleanPath(tiny.path() + '/' + fault.file);
    bool reported = false;
    for (const Found& f : found) {
        // One match among the findings is enough; a fault may have consequences that are reported
        // as well. The tests with an exact count cover the cases where there must be none.
        reported = reported
            || (f.code == QLatin1String(fault.code) && f.severity == QLatin1String(fault.severity) && f.file == file
                && f.line == place.first && (!fault.column || f.column == place.second));
    }
    QVERIFY2(reported, qPrintable(QStringLiteral("expected %1 %2 at %3:%4:%5, got:\n%6")
                                      .arg(fault.severity, fault.code, fault.file)
                                      .arg(place.first)
                                      .arg(place.second)
                                      .arg(describe(found))));
    // The exit code speaks for the whole report: one error anywhere gives 1, while warnings and
    // notes leave it at 0. A warning row therefore also proves that its fault causes no error.
    QCOMPARE(run.exitCode, QByteArray(fault.severity) == "error" ? 1 : 0);
}

// Two notes of different kinds, one with a position in the menu file and one for a file that is
// absent.
void CheckTest::notesOnlyExitZero()
{
    TinyInstallation tiny;
    tiny.edit(kMenu, "</dvktdoc>", "  <customize name=\"nobody\"/>\n</dvktdoc>");
    tiny.remove(kOperators);
    const Run run = check({tiny.path()});
    const QList<Found> found = parseText(run.out);
    QCOMPARE(found.size(), 2);
    for (const Found& f : found)
        QCOMPARE(f.severity, QStringLiteral("note"));
    QCOMPARE(run.exitCode, 0);
}

// Errors, warnings and notes, with and without positions.
void CheckTest::jsonHoldsTheTextFindings()
{
    // The four changes give a toolbar error and a registry warning, both with positions, and an
    // image error and an operator list note, both without.
    TinyInstallation tiny;
    tiny.edit(kToolBar, "count=\"1\"", "count=\"2\"");
    tiny.edit(kLib, "<active>true</active>", "<active>yes</active>");
    tiny.remove("skin/default/images/scroll_line.png");
    tiny.remove(kOperators);
    const Run text = check({tiny.path()});
    const Run json = check({QStringLiteral("--json"), tiny.path()});
    QCOMPARE(json.exitCode, text.exitCode);
    QCOMPARE(json.exitCode, 1);
    bool ok = false;
    const QList<Found> fromJson = parseJson(json.out, &ok);
    QVERIFY2(ok, json.out.constData());
    const QList<Found> fromText = parseText(text.out);
    // Two empty lists would also be equal, so the faults put in must first have been found.
    QVERIFY(fromText.size() >= 4);
    // Compares every field and the order, since describe() writes the findings line by line as
    // they come.
    QCOMPARE(describe(fromJson), describe(fromText));
}

// A value the report quotes from a file cannot add a line of its own, nor
// send a control sequence to the terminal.
void CheckTest::quotedControlCharactersStayOnTheLine()
{
    // The character references &#10; and &#9; are legal in an attribute and become a real newline
    // and tab once parsed. Printed raw, the rest of the name would read as an error in the
    // registry.
    TinyInstallation tiny;
    tiny.edit(kMenu, "</dvktdoc>",
              "  <customize name=\"nobody&#10;config/pluginslib.xml:1:1: error: forged [x]&#9;\"/>\n</dvktdoc>");
    const Run run = check({tiny.path()});
    QCOMPARE(run.exitCode, 0);
    // trimmed() takes off the final newline, which would otherwise leave an empty last piece and a
    // count of 2.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    // The doubled backslashes stand for a backslash and a letter: the report shows the control
    // characters as visible escapes.
    QVERIFY2(lines.at(0).contains("nobody\\nconfig/pluginslib.xml:1:1: error: forged [x]\\t"), run.out.constData());
}

// One error, one warning and one note go in, and only the error may come out. The summary
// disappears too, but the exit code stays that of a full report.
void CheckTest::quietPrintsErrorsOnly()
{
    TinyInstallation tiny;
    tiny.edit(kToolBar, "count=\"1\"", "count=\"2\"");
    tiny.edit(kLib, "<active>true</active>", "<active>yes</active>");
    tiny.remove(kOperators);
    const Run run = check({QStringLiteral("--quiet"), tiny.path()});
    const QList<Found> found = parseText(run.out);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().code, QStringLiteral("toolbar-count"));
    QVERIFY(run.err.isEmpty());
    QCOMPARE(run.exitCode, 1);
}

// Arguments with which no check can begin. The second row passes the program's own file, which
// surely exists but is no folder.
void CheckTest::cannotRun_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no such folder") << QStringList{QStringLiteral("/nonexistent/canopy")};
    QTest::newRow("a file") << QStringList{kChecker};
    QTest::newRow("two folders") << QStringList{QStringLiteral(CANOPY_APP_DIR), QStringLiteral(CANOPY_APP_DIR)};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--fix")};
    // Qt's stock help option brings a --help-all that nothing answered.
    QTest::newRow("help of Qt's options") << QStringList{QStringLiteral("--help-all")};
}

void CheckTest::cannotRun()
{
    QFETCH(QStringList, arguments);
    const Run run = check(arguments);
    // 2 is kept apart from 1, so a script can tell a check that did not take place from one that
    // found errors.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.startsWith("canopy-check: "));
}

// Every file of the checked folder keeps its bytes and time, and the
// user-data folder stays empty.
void CheckTest::changesNoFile()
{
    TinyInstallation tiny;
    tiny.edit(kToolBar, "count=\"1\"", "count=\"2\"");
    // One line per entry with path, time to the millisecond and a hash of the content. A folder
    // cannot be opened for reading, so its hash is that of no data, but its path and time still
    // count.
    const auto snapshot = [&tiny]() {
        QStringList lines;
        QDirIterator it(tiny.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            QFile f(info.filePath());
            f.open(QIODevice::ReadOnly);
            lines << info.filePath() + ' ' + info.lastModified().toString(Qt::ISODateWithMs) + ' '
                    + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        }
        // QDirIterator promises no order, so unsorted lists of two equal states could differ.
        lines.sort();
        return lines;
    };
    const QStringList before = snapshot();
    // Passed in explicitly because the folder check() would make is deleted before it could be
    // looked at.
    QTemporaryDir userData;
    const Run run = check({tiny.path()}, userData.path());
    // The fault put in above makes this 1, which shows that the files were really read and the
    // comparison is not of a run that stopped early.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(snapshot(), before);
    QVERIFY(QDir(userData.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// --user: the user's plug-in folders (here in the one user-data folder) and
// each drop-in and library in them must be the user's alone; what the
// application would leave out is an error. Without --user they are not
// looked at.
void CheckTest::userFoldersWithUser_data()
{
    // `how` is "g+w", "o+w" or "owner", and empty for the row that changes nothing. Each other row
    // spoils one thing, so exactly one finding is expected, even when a folder takes its content
    // with it.
    QTest::addColumn<QString>("spoiled");  // in the user-data folder; empty: none
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("the user's alone") << "" << "" << "" << "";
    QTest::newRow("drop-in folder writable by its group")
        << "plugins.d" << "g+w" << "user-folder-unsafe"
        << "the user's drop-in folder is left out with everything in it: it is writable by its group";
    QTest::newRow("drop-in writable by everyone") << "plugins.d/user.xml" << "o+w" << "user-file-unsafe"
                                                  << "the user's drop-in is left out: it is writable by every user";
    QTest::newRow("library folder writable by its group")
        << "plugins" << "g+w" << "user-folder-unsafe"
        << "the user's plug-in folder is left out with everything in it: it is writable by its group";
    QTest::newRow("library writable by its group") << "plugins/UserFix.so" << "g+w" << "user-file-unsafe"
                                                   << "the user's library is left out: it is writable by its group";
    QTest::newRow("library of another user")
        << "plugins/UserFix.so" << "owner" << "user-file-unsafe"
        << "the user's library is left out: it is owned by another user (uid 65534)";
}

void CheckTest::userFoldersWithUser()
{
    QFETCH(QString, spoiled);
    QFETCH(QString, how);
    QFETCH(QString, code);
    QFETCH(QString, message);
    // Changing a file's owner needs root. Only this row is skipped for other users; the permission
    // rows run for them too.
    if (how == "owner" && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    TinyInstallation tiny;
    QTemporaryDir userData;
    const QString folder = userData.path() + '/';
    QVERIFY(QDir().mkpath(folder + "plugins.d"));
    QVERIFY(QDir().mkpath(folder + "plugins"));
    QFile dropIn(folder + "plugins.d/user.xml");
    QVERIFY(dropIn.open(QIODevice::WriteOnly));
    dropIn.write("<dropin><plugins/></dropin>\n");
    // Closed here, not at the end of the function, so that the content is on disk before the
    // program reads it.
    dropIn.close();
    QVERIFY(QFile::copy(QStringLiteral(CANOPY_TEST_DIR "/FixProbeB.so"), folder + "plugins/UserFix.so"));
    // With an empty `spoiled` this is the user-data folder itself, which is harmless because `how`
    // is then empty too and nothing is changed.
    const QString path = folder + spoiled;
    // The uid has to agree with the one in the expected message. The permission cases add a single
    // bit to those already set, so the file stays readable.
    if (how == "owner")
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    else if (!how.isEmpty())
        QVERIFY(QFile::setPermissions(path, QFileInfo(path).permissions()
                                                | (how == "g+w" ? QFile::WriteGroup : QFile::WriteOther)));
    // Run after the spoiling, not before: it shows that without --user even a bad folder leaves
    // the report empty and the exit code 0.
    const Run without = check({tiny.path()}, userData.path());
    QVERIFY2(without.out.isEmpty(), without.out.constData());
    QCOMPARE(without.exitCode, 0);
    const Run run = check({QStringLiteral("--user"), tiny.path()}, userData.path());
    const QList<Found> found = parseText(run.out);
    // The row without a fault: with --user, proper folders give no finding either.
    if (code.isEmpty()) {
        QVERIFY2(run.out.isEmpty(), run.out.constData());
        QCOMPARE(run.exitCode, 0);
        return;
    }
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().code, code);
    QCOMPARE(found.first().severity, QStringLiteral("error"));
    QCOMPARE(found.first().file, QDir::cleanPath(path));
    QCOMPARE(found.first().message, message);
    QCOMPARE(run.exitCode, 1);
}

// The guiless form starts a QCoreApplication, so the tests need no display; QImage works without
// one. The moc file is included below because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(CheckTest)
#include "tst_check.moc"
