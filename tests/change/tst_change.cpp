// Translated texts: reading language files, text preparation, shortcut
// splitting, language switching and its settings, translation from several
// threads while the language changes, and Qt's own catalogues.
#include "Change.h"
#include "CommonUtils.h"
#include "KeyCodes.h"
#include "LangFiles.h"
#include "LogCapture.h"
#include "QtCatalogue.h"
#include "QtFolders.h"
#include "TestEnv.h"
#include "TextCodec.h"

#include <QBuffer>
#include <QFileInfo>
#include <QtTest>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {
// Source name that Change puts at the start of its log lines; the expected lines below are built
// with it.
const char kSrc[] = "src/core/Change/Change";
const QString kA = QStringLiteral("TstChangeA");
const QString kB = QStringLiteral("TstChangeB");
const QString kC = QStringLiteral("TstChangeC");

// Data rows write 0 for "no shortcut"; this turns it into the empty sequence to compare with.
QKeySequence keyOf(int code)
{
    return code ? QKeySequence(code) : QKeySequence();
}

// The debug line of one attempt to read a file. Counting it in a LogCapture is how the tests tell
// a fresh read from an answer out of the table. The path holds the language, so a read for another
// language does not match.
QString loadingLine(const QString& plugin, const QString& lang)
{
    return LogCapture::expect("%s: %s: loading %s", kSrc, "LoadLangFile", qPrintable(LangFiles::path(plugin, lang)));
}

QString missingLine(const QString& plugin, const QString& lang)
{
    return LogCapture::expect("File %s does not exist", qPrintable(LangFiles::path(plugin, lang)));
}

// The stored "EnableShortCut" takes effect with the next SetLangName.
void useLanguage(const QString& lang, const QString& shortCut)
{
    // Stored first, because SetLangName picks the value up. That same call rereads plug-ins
    // already loaded while the old value still holds, so a test that wants the new value for its
    // texts loads them after this.
    CommonUtils::SetSettings("system", "EnableShortCut", shortCut);
    Change::SetLangName(lang);
}
}

// Change keeps its language, switch and text table in static state, which outlives a single test.
// The tests therefore rely on init() for a known start, and look at results through tr(), the
// table m_languageHash itself and the captured log.
class TestChange : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The environment comes first, as SetLangName below stores the language in its settings.
        // The table is emptied before that call, which would otherwise reread the files of
        // plug-ins left over from the previous test.
        m_env.reset(new TestEnv);
        m_files.reset(new LangFiles);
        Change::m_languageHash.clear();
        Change::SetLangName("en-us");
    }

    void cleanup()
    {
        // The reverse of init(): the destructor of LangFiles asks CommonUtils for the plug-in path
        // again, so it runs while the environment still exists.
        m_files.reset();
        m_env.reset();
    }

    // ---- shortcut splitting (four-argument tr) ----

    void splitsShortcut_data()
    {
        // Each row gives the raw XML content of one item and what the four-argument tr makes of
        // it: the text before the marker, the key as an int (0 for none) and the return value. The
        // cut is made exactly at the marker and nothing is trimmed, so "Save Ctrl+S" leaves "Save
        // " with its space.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("shortCut");  // stored EnableShortCut
        QTest::addColumn<QString>("fileText");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("found");

        const int ctrlO = KeyCodes::combined(Qt::CTRL | Qt::Key_O);
        QTest::newRow("ctrl in parentheses") << "en-us" << "" << "&amp;Open(Ctrl+O)" << "&Open" << ctrlO << true;
        QTest::newRow("ctrl without parentheses") << "en-us" << "" << "Save Ctrl+S" << "Save "
                                                  << KeyCodes::combined(Qt::CTRL | Qt::Key_S) << true;
        QTest::newRow("two modifiers") << "en-us" << "" << "New(Ctrl+Shift+N)" << "New"
                                       << KeyCodes::combined(Qt::CTRL | Qt::SHIFT | Qt::Key_N) << true;
        QTest::newRow("trailing Del") << "en-us" << "" << "Delete Del" << "Delete " << int(Qt::Key_Delete) << true;
        QTest::newRow("Del in parentheses") << "en-us" << "" << "Remove(Del)" << "Remove" << int(Qt::Key_Delete) << true;
        // A trailing "Del" is looked for first, so the cut falls at position 12 and the earlier
        // "(Ctrl+X)" stays part of the text.
        QTest::newRow("trailing Del before any marker")
            << "en-us" << "" << "Cut(Ctrl+X) Del" << "Cut(Ctrl+X) " << int(Qt::Key_Delete) << true;
        QTest::newRow("F2 in parentheses") << "en-us" << "" << "Rename(F2)" << "Rename" << int(Qt::Key_F2) << true;
        QTest::newRow("trailing F2") << "en-us" << "" << "Rename F2" << "Rename " << int(Qt::Key_F2) << true;
        // The modifier is taken but "Enter" adds no key to it. The result still counts as a
        // shortcut, so tr returns true with Alt alone.
        QTest::newRow("Alt+Enter gives Alt alone")
            << "en-us" << "" << "Properties(Alt+Enter)" << "Properties" << int(Qt::ALT) << true;
        QTest::newRow("digit skipped") << "en-us" << "" << "Go(Ctrl+1)" << "Go" << int(Qt::CTRL) << true;
        // "(Alt+" stands at position 1 and "Ctrl+" at 9. The table's order decides, not the
        // position, so the cut is at 9 and "A(Alt+B) " remains.
        QTest::newRow("marker order before position")
            << "en-us" << "" << "A(Alt+B) Ctrl+C" << "A(Alt+B) " << KeyCodes::combined(Qt::CTRL | Qt::Key_C) << true;
        // The marker occurs at 4 and at 16; the later one is used, and the first shortcut stays in
        // the text.
        QTest::newRow("last occurrence of a marker")
            << "en-us" << "" << "Copy(Ctrl+C) or (Ctrl+V)" << "Copy(Ctrl+C) or "
            << KeyCodes::combined(Qt::CTRL | Qt::Key_V) << true;
        QTest::newRow("markers are case-sensitive") << "en-us" << "" << "open(ctrl+o)" << "open(ctrl+o)" << 0 << false;
        // A marker needs text before it. At position 0 the whole text comes back with an empty key
        // and false, so no item ends up without a caption.
        QTest::newRow("marker at position 0") << "en-us" << "" << "Ctrl+S" << "Ctrl+S" << 0 << false;
        QTest::newRow("Del alone") << "en-us" << "" << "Del" << "Del" << 0 << false;
        QTest::newRow("no marker") << "en-us" << "" << "Plain text" << "Plain text" << 0 << false;
        QTest::newRow("German Strg") << "de-de" << "" << "&amp;Öffnen(Strg+O)" << "&Öffnen" << ctrlO << true;
        // The marker cuts the text although no key can be made of it. A false result therefore
        // does not mean that the text is unchanged.
        QTest::newRow("German Entf is no key name") << "de-de" << "" << "Löschen(Entf)" << "Löschen" << 0 << false;
        // With "de-de" the English "Ctrl" is no marker at all: the two tables are alternatives and
        // are not searched one after the other.
        QTest::newRow("German table replaces the default")
            << "de-de" << "" << "&amp;Open(Ctrl+O)" << "&Open(Ctrl+O)" << 0 << false;
        QTest::newRow("German trailing Del") << "de-de" << "" << "Löschen Del" << "Löschen " << int(Qt::Key_Delete)
                                             << true;
        QTest::newRow("other language uses the default") << "de-at" << "" << "Neu(Ctrl+N)" << "Neu"
                                                         << KeyCodes::combined(Qt::CTRL | Qt::Key_N) << true;
        QTest::newRow("switch \"true\" keeps shortcuts") << "en-us" << "true" << "&amp;Open(Ctrl+O)" << "&Open" << ctrlO
                                                         << true;
        // The comparison is with the exact lower-case word: "False" leaves the shortcuts on, as do
        // "true" and an empty value.
        QTest::newRow("switch \"False\" keeps shortcuts") << "en-us" << "False" << "&amp;Open(Ctrl+O)" << "&Open"
                                                          << ctrlO << true;
        // With the switch off the shortcut is lost while the file is read, so tr finds nothing
        // left to split: the text is the short one, the key empty and the result false.
        QTest::newRow("switch off: cut when read") << "en-us" << "false" << "&amp;Open(Ctrl+O)" << "&Open" << 0 << false;
        QTest::newRow("switch off: trailing F2 cut") << "en-us" << "false" << "Rename F2" << "Rename " << 0 << false;
        QTest::newRow("switch off: marker at 0 kept") << "en-us" << "false" << "Ctrl+S" << "Ctrl+S" << 0 << false;
        QTest::newRow("switch off: German marker cut") << "de-de" << "false" << "Löschen(Entf)" << "Löschen" << 0
                                                       << false;
    }

    void splitsShortcut()
    {
        QFETCH(QString, lang);
        QFETCH(QString, shortCut);
        QFETCH(QString, fileText);
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(bool, found);

        // Language and switch must be in place before the file is loaded, as the texts are
        // prepared during the read. The explicit load is needed because the four-argument tr reads
        // no file itself.
        useLanguage(lang, shortCut);
        m_files->writeItems(kA, lang, {{"IDS_MENU", fileText}});
        QVERIFY(Change::LoadLangFile(kA));

        // Both outputs start with values that no row expects, which shows that tr writes them even
        // when it returns false.
        QString outText = "unchanged";
        QKeySequence outKey(Qt::Key_X);
        QCOMPARE(Change::tr("IDS_MENU", kA, outText, outKey), found);
        QCOMPARE(outText, text);
        QVERIFY2(outKey == keyOf(key), qPrintable(outKey.toString()));
        if (shortCut == "false")  // the stored text itself was cut
            QCOMPARE(Change::tr("IDS_MENU", kA), text);
    }

    void findsMarkerPosition_data()
    {
        // Positions count from 0, and -1 means no marker. A marker at the very start gives 0,
        // which the callers treat differently from a later one (see "marker at position 0" above).
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pos");
        QTest::newRow("empty") << "en-us" << "" << -1;
        QTest::newRow("no marker") << "en-us" << "Open" << -1;
        QTest::newRow("at start") << "en-us" << "(Ctrl+O)" << 0;
        QTest::newRow("F2 alone") << "en-us" << "F2" << 0;
        QTest::newRow("after one character") << "en-us" << "x(Ctrl+O)" << 1;
        // "Select " is 7 characters long. Without a parenthesis the position is that of the
        // modifier's first letter; with one, as in "x(Ctrl+O)", it is that of the parenthesis.
        QTest::newRow("Shift without parentheses") << "en-us" << "Select Shift+A" << 7;
        QTest::newRow("German placeholder marker") << "de-de" << "Fett(Alt(Replace this in German)+B)" << 4;
        QTest::newRow("German ignores Alt") << "de-de" << "Fett(Alt+B)" << -1;
    }

    void findsMarkerPosition()
    {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        QFETCH(int, pos);
        // The language alone chooses the marker table, so no file is written or loaded here.
        Change::SetLangName(lang);
        QCOMPARE(Change::FindControlKeyInLangString(text), pos);
    }

    void fourArgumentFormReadsNoFile()
    {
        // The file is there but not loaded. The four-argument form must not read it: it empties
        // both outputs, returns false and logs no loading line. After an explicit load the same
        // call succeeds.
        m_files->writeItems(kA, "en-us", {{"IDS_OPEN", "&amp;Open(Ctrl+O)"}});
        LogCapture log;
        QString text = "unchanged";
        QKeySequence key(Qt::Key_X);
        QVERIFY(!Change::tr("IDS_OPEN", kA, text, key));
        QCOMPARE(text, QString());
        QVERIFY(key.isEmpty());
        QVERIFY(!log.has(loadingLine(kA, "en-us")));

        QVERIFY(Change::LoadLangFile(kA));
        QVERIFY(Change::tr("IDS_OPEN", kA, text, key));
        QCOMPARE(text, QStringLiteral("&Open"));
        // An id the file lacks: empty text, empty key, false.
        QVERIFY(!Change::tr("IDS_NONE", kA, text, key));
        QCOMPARE(text, QString());
        QVERIFY(key.isEmpty());
    }

    // ---- reading and preparing texts ----

    void preparesText_data()
    {
        // In these C++ literals "\\n" is a backslash and an "n" in the file, not a line break. The
        // preparation works on such two-character sequences; real control characters pass through.
        QTest::addColumn<QString>("fileText");
        QTest::addColumn<QString>("text");
        const QString twelve(12, ' ');
        QTest::newRow("backslash-n removed") << "Line\\nBreak" << "LineBreak";
        QTest::newRow("backslash-r removed") << "A\\r\\nB" << "AB";
        QTest::newRow("backslash-t is 12 spaces") << "A\\tB" << "A" + twelve + "B";
        QTest::newRow("backslash-v and -f removed") << "A\\vB\\fC" << "ABC";
        // The file holds x, two backslashes, n, t, y. Removing the second backslash with its "n"
        // joins the first one to the "t", and that new pair then becomes 12 spaces. With the steps
        // the other way round a backslash and a "t" would stay in the text.
        QTest::newRow("removal before tab expansion") << "x\\\\nty" << "x" + twelve + "y";
        QTest::newRow("other escapes stay") << "C:\\\\dir\\x" << "C:\\\\dir\\x";
        QTest::newRow("real line break and tab stay") << "A\nB\tC" << "A\nB\tC";
        QTest::newRow("entities") << "&amp;Save &lt;all&gt;" << "&Save <all>";
        QTest::newRow("CDATA") << "<![CDATA[a<b> & c]]>" << "a<b> & c";
        QTest::newRow("shortcut kept while on") << "Open\\t(Ctrl+O)" << "Open" + twelve + "(Ctrl+O)";
    }

    void preparesText()
    {
        QFETCH(QString, fileText);
        QFETCH(QString, text);
        // No load is needed here: the two-argument tr reads the plug-in's file itself when it
        // misses an id.
        m_files->writeItems(kA, "en-us", {{"IDS_TEXT", fileText}});
        QCOMPARE(Change::tr("IDS_TEXT", kA), text);
    }

    void preparationCutsShortcutAfterEscapes()
    {
        useLanguage("en-us", "false");
        // The "\n" goes, the "\t" grows to 12 spaces, and the marker then stands at 4 + 12 = 16,
        // where the text is cut. The spaces before the shortcut stay.
        m_files->writeItems(kA, "en-us", {{"IDS_TEXT", "Open\\t(Ctrl+O)\\n"}});
        QCOMPARE(Change::tr("IDS_TEXT", kA), "Open" + QString(12, ' '));
    }

    void laterItemWins()
    {
        // Texts are stored under their id as they are read, so a repeated id overwrites the
        // earlier text without disturbing its neighbours.
        m_files->writeItems(kA, "en-us", {{"IDS_X", "first"}, {"IDS_Y", "other"}, {"IDS_X", "second"}});
        QCOMPARE(Change::tr("IDS_X", kA), QStringLiteral("second"));
        QCOMPARE(Change::tr("IDS_Y", kA), QStringLiteral("other"));
    }

    void readsItemsAtAnyDepthOnly()
    {
        // The root's name and the depth do not matter, while the element must be spelled "item" in
        // lower case. writeItems cannot produce such a document, hence writeRaw.
        m_files->writeRaw(kA, "en-us",
                          "<anything><group><sub><item name=\"deep\">Deep</item></sub></group>"
                          "<item>No name</item><item name=\"attr\" extra=\"x\">Attr</item>"
                          "<string name=\"str\">String</string><Item name=\"upper\">Upper</Item></anything>");
        QCOMPARE(Change::tr("deep", kA), QStringLiteral("Deep"));
        // An item without a name attribute is not skipped but stored under the empty id.
        QCOMPARE(Change::tr("", kA), QStringLiteral("No name"));
        QCOMPARE(Change::tr("attr", kA), QStringLiteral("Attr"));
        QCOMPARE(Change::tr("str", kA), QString());
        QCOMPARE(Change::tr("upper", kA), QString());
    }

    void readsDeclaredEncoding_data()
    {
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<QString>("declaration");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8 without declaration") << QByteArray("UTF-8") << "" << QString::fromUtf8("Löschen 不");
        // U+4E0D and U+010D hold a carriage-return byte in UTF-16.
        QTest::newRow("UTF-16") << QByteArray("UTF-16") << "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                << QString::fromUtf8("不 č\nŽ");
        QTest::newRow("ISO-8859-1") << QByteArray("ISO-8859-1") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                    << QString::fromUtf8("Löschen");
    }

    void readsDeclaredEncoding()
    {
        QFETCH(QByteArray, codec);
        QFETCH(QString, declaration);
        QFETCH(QString, text);
        // The declaration and the codec of the bytes must agree, as the reader has nothing else to
        // go by. In UTF-16 "不" is the byte pair 4E 0D: a file opened in text mode would lose the
        // 0D as part of a line end and damage every character after it.
        const QString doc = declaration + "<r><item name=\"IDS_T\">" + text + "</item></r>";
        m_files->writeRaw(kA, "en-us", TextCodec::encode(doc, codec));
        QCOMPARE(Change::tr("IDS_T", kA), text);
    }

    void malformedXmlKeepsEarlierItems_data()
    {
        // In each row "a" is complete and "b" cannot be finished. An item enters the table only
        // once its whole text is read, so "b" is absent, as is "c" behind it.
        QTest::addColumn<QByteArray>("doc");
        QTest::newRow("markup inside an item") << QByteArray("<r><item name=\"a\">A</item><item name=\"b\">B <b>x</b>"
                                                             "</item><item name=\"c\">C</item></r>");
        QTest::newRow("document cut off") << QByteArray("<r><item name=\"a\">A</item><item name=\"b\">B");
        QTest::newRow("broken tag") << QByteArray("<r><item name=\"a\">A</item><item name=b>B</item></r>");
    }

    void malformedXmlKeepsEarlierItems()
    {
        QFETCH(QByteArray, doc);
        m_files->writeRaw(kA, "en-us", doc);
        // A parse error does not make the load fail: it returns true and keeps what came before
        // the error.
        QVERIFY(Change::LoadLangFile(kA));
        // The table is read directly, because tr would leave an empty entry for a missed id and so
        // spoil the checks with contains().
        QCOMPARE(Change::m_languageHash.value(kA).value("a"), QStringLiteral("A"));
        QVERIFY(!Change::m_languageHash.value(kA).contains("b"));
        QVERIFY(!Change::m_languageHash.value(kA).contains("c"));
    }

    void readXmlFileNeedsADevice()
    {
        // Without a device the call returns false and must not leave an empty table, since a
        // plug-in with a table counts as loaded.
        QVERIFY(!Change::readXmlFile(nullptr, kA));
        QVERIFY(!Change::m_languageHash.contains(kA));

        QBuffer buffer;
        // The data is set before open(), as an open QBuffer does not accept it.
        buffer.setData("<r><item name=\"a\">A</item></r>");
        buffer.open(QIODevice::ReadOnly);
        // Any open device will do; the second argument only names the table to fill.
        QVERIFY(Change::readXmlFile(&buffer, kA));
        QCOMPARE(Change::m_languageHash.value(kA).value("a"), QStringLiteral("A"));
    }

    // ---- missing and unreadable files ----

    void missingFileLogsAndReturnsEmptyOnEveryCall()
    {
        LogCapture log;
        // Each tr on a missing file logs three lines: the miss, the attempt to load and the
        // missing file. The direct load logs the last two. That makes 3 + 3 + 2 = 8 lines, in this
        // order. The empty entry left by the first miss does not stop the second call from trying
        // again.
        QCOMPARE(Change::tr("IDS_X", kB), QString());
        QCOMPARE(Change::tr("IDS_X", kB), QString());
        QVERIFY(!Change::LoadLangFile(kB));

        const QString trLine = LogCapture::expect("%s: %s: langid = %s, trans = %s, plugin=%s", kSrc, "tr", "IDS_X",
                                                  "", qPrintable(kB));
        QCOMPARE(log.lines(QtDebugMsg).filter(kB),
                 QStringList({trLine, loadingLine(kB, "en-us"), missingLine(kB, "en-us"), trLine,
                              loadingLine(kB, "en-us"), missingLine(kB, "en-us"), loadingLine(kB, "en-us"),
                              missingLine(kB, "en-us")}));
        // The miss left an empty entry behind.
        QVERIFY(Change::m_languageHash.value(kB).contains("IDS_X"));
    }

    void fileIsReadOnItsFirstMissOnly()
    {
        // An empty text is treated as a miss just like an unknown id. Both look at the file again,
        // find its size and time as they were when read, and so log no second load.
        m_files->writeItems(kA, "en-us", {{"IDS_HAVE", "Have"}, {"IDS_EMPTY", ""}});
        LogCapture log;
        QCOMPARE(Change::tr("IDS_HAVE", kA), QStringLiteral("Have"));
        QCOMPARE(Change::tr("IDS_HAVE", kA), QStringLiteral("Have"));
        QCOMPARE(log.count(loadingLine(kA, "en-us")), 1);
        // An id the file lacks, or whose text is empty, finds nothing new in
        // the same file.
        QCOMPARE(Change::tr("IDS_EMPTY", kA), QString());
        QCOMPARE(Change::tr("IDS_LACKING", kA), QString());
        QCOMPARE(log.count(loadingLine(kA, "en-us")), 1);
        QVERIFY(log.lines(QtWarningMsg).isEmpty());
    }

    void missReadsTheFileAgainOnlyWhenItChanged_data()
    {
        // One row for each thing that marks a file as changed. The time is compared for being
        // different, not for being later, so a file restored with an older date is read as well.
        QTest::addColumn<bool>("sameSize");
        QTest::addColumn<int>("shiftSeconds");  // of the modification time
        QTest::addColumn<bool>("readAgain");
        QTest::newRow("size and time as read: not read") << true << 0 << false;
        QTest::newRow("other size") << false << 0 << true;
        QTest::newRow("later modification time") << true << 2 << true;
        QTest::newRow("earlier modification time") << true << -3600 << true;
    }

    // The file is rewritten, then given the size and modification time of the
    // row, so its new content shows whether a miss read it. The first version
    // gets a time in whole milliseconds, which is all a time set through Qt
    // can give the second.
    void missReadsTheFileAgainOnlyWhenItChanged()
    {
        QFETCH(bool, sameSize);
        QFETCH(int, shiftSeconds);
        QFETCH(bool, readAgain);
        m_files->writeItems(kA, "en-us", {{"IDS_1", "One"}});
        QVERIFY(LangFiles::setModified(kA, "en-us", QFileInfo(LangFiles::path(kA, "en-us")).lastModified()));
        // This read records the size and time. No miss may come between it and the rewriting
        // below: one that found the file unchanged would let the next miss skip its own look for a
        // moment.
        QCOMPARE(Change::tr("IDS_1", kA), QStringLiteral("One"));
        const qint64 size = QFileInfo(LangFiles::path(kA, "en-us")).size();
        const QDateTime modified = QFileInfo(LangFiles::path(kA, "en-us")).lastModified();

        // Both items have the same length ("IDS_1"/"One" and "IDS_2"/"Two"), so swapping them
        // keeps the size, while adding the second one changes it.
        if (sameSize)
            m_files->writeItems(kA, "en-us", {{"IDS_2", "Two"}});
        else
            m_files->writeItems(kA, "en-us", {{"IDS_1", "One"}, {"IDS_2", "Two"}});
        QVERIFY(LangFiles::setModified(kA, "en-us", modified.addSecs(shiftSeconds)));
        const QFileInfo after(LangFiles::path(kA, "en-us"));
        // Makes sure the row's conditions really hold on this file system before Change is judged
        // by them.
        QCOMPARE(after.size() == size, sameSize);
        QCOMPARE(after.lastModified() == modified, shiftSeconds == 0);

        LogCapture log;
        QCOMPARE(Change::tr("IDS_2", kA), readAgain ? QStringLiteral("Two") : QString());
        // A second miss straight after the first. If the first read the file again, this one must
        // not, so the count stays at 1.
        QCOMPARE(Change::tr("IDS_3", kA), QString());
        QCOMPARE(log.count(loadingLine(kA, "en-us")), readAgain ? 1 : 0);
        // With sameSize the file no longer holds IDS_1. A fresh read adds to the table and does
        // not clear it, so the old text is still found.
        QCOMPARE(Change::tr("IDS_1", kA), QStringLiteral("One"));
    }

    // Saved by an editor that writes a new file and renames it over the old
    // one: same size, same time to the millisecond, but another file.
    void missReadsAFileReplacedUnderItsName()
    {
        m_files->writeItems(kA, "en-us", {{"IDS_1", "One"}});
        const QDateTime modified = QFileInfo(LangFiles::path(kA, "en-us")).lastModified();
        // Setting the file's own time again drops whatever is finer than a millisecond. The new
        // file below can then be given exactly the same time, so that neither size nor time tells
        // the two apart.
        QVERIFY(LangFiles::setModified(kA, "en-us", modified));
        QCOMPARE(Change::tr("IDS_1", kA), QStringLiteral("One"));

        m_files->replaceItems(kA, "en-us", {{"IDS_2", "Two"}});
        QVERIFY(LangFiles::setModified(kA, "en-us", modified));
        QCOMPARE(QFileInfo(LangFiles::path(kA, "en-us")).lastModified(), modified);
        QCOMPARE(Change::tr("IDS_2", kA), QStringLiteral("Two"));
    }

    // Misses close together share one look at the file; an edit made after a
    // miss found the file unchanged still shows within a moment.
    void editAfterAnUnchangedMissIsPickedUp()
    {
        m_files->writeItems(kA, "en-us", {{"IDS_1", "One"}});
        QCOMPARE(Change::tr("IDS_1", kA), QStringLiteral("One"));
        // This miss finds the file unchanged, which starts the short time in which further misses
        // do not look at it.
        QCOMPARE(Change::tr("IDS_LACKING", kA), QString());
        m_files->writeItems(kA, "en-us", {{"IDS_1", "One"}, {"IDS_2", "Two"}});
        // The first tries may still fall into that time and find nothing, hence the repeated
        // calls. A plain comparison here would depend on how fast the test runs.
        QTRY_COMPARE_WITH_TIMEOUT(Change::tr("IDS_2", kA), QStringLiteral("Two"), 2000);
        QCOMPARE(Change::tr("IDS_1", kA), QStringLiteral("One"));
    }

    // A plug-in's file read as it stands now is not read again; one read
    // for the first time, edited since, or whose table was cleared is.
    void loadIfChangedReadsANewOrChangedFileOnly()
    {
        m_files->writeItems(kA, "en-us", {{"IDS_1", "One"}});
        LogCapture log;
        QVERIFY(Change::LoadLangFileIfChanged(kA));
        QCOMPARE(log.count(loadingLine(kA, "en-us")), 1);
        // True means the table is up to date, not that a read took place; the count of loading
        // lines shows the difference.
        QVERIFY(Change::LoadLangFileIfChanged(kA));
        QCOMPARE(log.count(loadingLine(kA, "en-us")), 1);
        QCOMPARE(Change::tr("IDS_1", kA), QStringLiteral("One"));

        // The added item changes the size, so the edit is noticed even if it falls within the time
        // resolution of the file system.
        m_files->writeItems(kA, "en-us", {{"IDS_1", "Uno"}, {"IDS_2", "Two"}});
        QVERIFY(Change::LoadLangFileIfChanged(kA));
        QCOMPARE(log.count(loadingLine(kA, "en-us")), 2);
        QCOMPARE(Change::m_languageHash.value(kA).value("IDS_2"), QStringLiteral("Two"));

        // The file is as it was read, but its texts are gone. The remembered state of the file
        // must not prevent this read.
        Change::m_languageHash.clear();
        QVERIFY(Change::LoadLangFileIfChanged(kA));
        QCOMPARE(log.count(loadingLine(kA, "en-us")), 3);
        QCOMPARE(Change::m_languageHash.value(kA).value("IDS_1"), QStringLiteral("Uno"));

        QVERIFY(!Change::LoadLangFileIfChanged(kB));
        QCOMPARE(log.count(missingLine(kB, "en-us")), 1);
    }

    // A switch of the language or of the shortcut switch since the read
    // reads the file again, prepared as a first read would be.
    void loadIfChangedFollowsLanguageAndSwitch()
    {
        m_files->writeItems(kA, "en-us", {{"IDS_OPEN", "&amp;Open(Ctrl+O)"}});
        m_files->writeItems(kA, "de-de", {{"IDS_OPEN", "&amp;Öffnen(Strg+O)"}});
        QVERIFY(Change::LoadLangFileIfChanged(kA));
        QCOMPARE(Change::m_languageHash.value(kA).value("IDS_OPEN"), QStringLiteral("&Open(Ctrl+O)"));

        // Read again by the switch with the shortcuts still on.
        useLanguage("en-us", "false");
        QCOMPARE(Change::m_languageHash.value(kA).value("IDS_OPEN"), QStringLiteral("&Open(Ctrl+O)"));
        // The file has not changed; the switch in force when it was read has. This read cuts the
        // shortcut, which leaves "&Open".
        QVERIFY(Change::LoadLangFileIfChanged(kA));
        QCOMPARE(Change::m_languageHash.value(kA).value("IDS_OPEN"), QStringLiteral("&Open"));

        // Switched while its table was away, then given a table of other
        // origin: the file of the new language is read into it.
        Change::m_languageHash.remove(kA);
        // With its table removed the plug-in does not count as loaded, so this switch passes over
        // its file. The table filled from the buffer below then exists, but holds nothing from the
        // German file.
        Change::SetLangName("de-de");
        QByteArray other("<items><item name=\"IDS_OTHER\">Other</item></items>");
        QBuffer buffer(&other);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QVERIFY(Change::readXmlFile(&buffer, kA));
        LogCapture log;
        QVERIFY(Change::LoadLangFileIfChanged(kA));
        QCOMPARE(log.count(loadingLine(kA, "de-de")), 1);
        QCOMPARE(Change::m_languageHash.value(kA).value("IDS_OPEN"), QString::fromUtf8("&Öffnen"));
    }

    // Once per process: the plug-ins here are used by no other test.
    void unparsableFileWarnsOncePerPluginAndLanguage()
    {
        const QString d = QStringLiteral("TstChangeBrokenD");
        const QString e = QStringLiteral("TstChangeBrokenE");
        const QByteArray broken = "<r><item name=\"a\">A</item><item name=\"b\">B <b>x</b></item></r>";
        m_files->writeRaw(d, "en-us", broken);
        m_files->writeRaw(e, "en-us", broken);
        m_files->writeRaw(d, "de-de", broken);
        LogCapture log;
        // Item "a" is found, while each "b" is a miss. Repeating them shows that neither the
        // lookups nor the misses bring further warnings.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(Change::tr("a", d), QStringLiteral("A"));
            QCOMPARE(Change::tr("b", d), QString());
            QCOMPARE(Change::tr("b", e), QString());
        }
        // Switching reads every loaded plug-in's file again.
        Change::SetLangName("en-us");
        // The first German read of this plug-in warns anew, as the warning is kept per language;
        // the repeated switch below reads the file again in silence. The second plug-in has no
        // German file and so nothing to parse.
        Change::SetLangName("de-de");
        Change::SetLangName("de-de");
        QCOMPARE(Change::tr("b", d), QString());
        // One read by the first lookup and one by the switch to "en-us". The misses on "b" in
        // between added none.
        QCOMPARE(log.count(loadingLine(d, "en-us")), 2);

        // Column 46 is the end of the inner "<b>": 3 for "<r>", 15 + 1 + 7 for the first item, 15
        // for the second start tag, 2 for "B " and 3 for "<b>". Changing the document above
        // changes this number.
        const auto warning = [](const QString& plugin, const char* lang) {
            return LogCapture::expect("%s: %s: %s: cannot parse %s at line %d, column %d: %s", LogCapture::kTime, kSrc,
                                      "LoadLangFile", qPrintable(LangFiles::path(plugin, lang)), 1, 46,
                                      "Expected character data.");
        };
        QCOMPARE(log.lines(QtWarningMsg).filter("cannot parse"),
                 QStringList({warning(d, "en-us"), warning(e, "en-us"), warning(d, "de-de")}));
    }

    void unopenableFileLogsError()
    {
        m_files->blockWithFolder(kA, "en-us");
        LogCapture log;
        QVERIFY(!Change::LoadLangFile(kA));
        QCOMPARE(Change::tr("IDS_X", kA), QString());
        const QString line = LogCapture::expect("Error open file: \"%s\"", qPrintable(LangFiles::path(kA, "en-us")));
        // One error from the direct load and one from tr, which tries the file again. The path
        // exists, so the line for a missing file must not appear.
        QCOMPARE(log.count(line), 2);
        QVERIFY(!log.has(missingLine(kA, "en-us")));
    }

    // ---- language switching and the stored language ----

    void setLangNameRereadsEveryLoadedPlugin()
    {
        // The files differ on purpose: the first plug-in has both languages but lacks IDS_2 in
        // German, the second has no German file, and the third has a German file but is not loaded
        // before the switch.
        m_files->writeItems(kA, "en-us", {{"IDS_1", "One"}, {"IDS_2", "Two"}});
        m_files->writeItems(kA, "de-de", {{"IDS_1", "Eins"}});
        m_files->writeItems(kB, "en-us", {{"IDS_B", "Bee"}});
        m_files->writeItems(kC, "de-de", {{"IDS_C", "Zeh"}});
        QCOMPARE(Change::tr("IDS_1", kA), QStringLiteral("One"));
        QCOMPARE(Change::tr("IDS_B", kB), QStringLiteral("Bee"));

        // Capturing starts after the first lookups, so the log holds the reads made by the switch
        // and not those before it.
        LogCapture log;
        Change::SetLangName("de-de");
        const QStringList lines = log.lines(QtDebugMsg);
        QVERIFY(lines.contains(loadingLine(kA, "de-de")));
        QVERIFY(lines.contains(missingLine(kB, "de-de")));
        QVERIFY(lines.filter(kC).isEmpty());  // never loaded, so not read
        QVERIFY(!Change::m_languageHash.contains(kC));

        QCOMPARE(Change::GetLangName(), QStringLiteral("de-de"));
        QCOMPARE(Change::tr("IDS_1", kA), QStringLiteral("Eins"));
        // The switch reads the new file over the old table. Ids without a German text keep the
        // English one, so a gap in a translation does not show as an empty caption.
        QCOMPARE(Change::tr("IDS_2", kA), QStringLiteral("Two"));  // the new file lacks it
        QCOMPARE(Change::tr("IDS_B", kB), QStringLiteral("Bee"));  // no new file at all
        // Read now, by the miss, in the language already switched to.
        QCOMPARE(Change::tr("IDS_C", kC), QStringLiteral("Zeh"));
        // The stored value carries a leading underscore, which GetSettingDefaultLang takes off
        // again.
        QCOMPARE(CommonUtils::GetSettings("language", "active"), QStringLiteral("_de-de"));
    }

    void setLangNameRereadsWithThePreviousSwitch()
    {
        m_files->writeItems(kA, "en-us", {{"IDS_OPEN", "&amp;Open(Ctrl+O)"}});
        m_files->writeItems(kA, "de-de", {{"IDS_OPEN", "&amp;Öffnen(Strg+O)"}});
        QCOMPARE(Change::tr("IDS_OPEN", kA), QStringLiteral("&Open(Ctrl+O)"));

        // Within this call the files are reread first and the new switch is taken over afterwards.
        // The stored text therefore keeps "(Strg+O)", while the four-argument tr already follows
        // the new value and returns it unsplit.
        useLanguage("de-de", "false");
        QCOMPARE(Change::tr("IDS_OPEN", kA), QString::fromUtf8("&Öffnen(Strg+O)"));
        QString text;
        QKeySequence key;
        QVERIFY(!Change::tr("IDS_OPEN", kA, text, key));  // but splitting is off already
        QCOMPARE(text, QString::fromUtf8("&Öffnen(Strg+O)"));

        // The language is the same, but the call still rereads the files, this time with the
        // switch off, and the shortcut is cut.
        Change::SetLangName("de-de");
        QCOMPARE(Change::tr("IDS_OPEN", kA), QString::fromUtf8("&Öffnen"));
    }

    void getSettingDefaultLang_data()
    {
        // The first character is dropped whatever it is, so "de-de" without its underscore becomes
        // "e-de". An absent setting gives the same empty language as an empty one.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("lang");
        QTest::newRow("as SetLangName stores it") << true << "_de-de" << "de-de";
        QTest::newRow("first character always dropped") << true << "de-de" << "e-de";
        QTest::newRow("underscore only") << true << "_" << "";
        QTest::newRow("empty") << true << "" << "";
        QTest::newRow("absent") << false << "" << "";
    }

    void getSettingDefaultLang()
    {
        QFETCH(bool, stored);
        QFETCH(QString, value);
        QFETCH(QString, lang);
        // A store of its own: the set-up already stored a language.
        m_env.reset();
        // Resetting to null first matters: with this line alone the new environment would be built
        // while the old one still exists.
        m_env.reset(new TestEnv);
        if (stored)
            CommonUtils::SetSettings("language", "active", value);
        QCOMPARE(Change::GetSettingDefaultLang(), lang);
        // The call does more than return the setting: it also makes that language the current one.
        QCOMPARE(Change::GetLangName(), lang);
    }

    void getSettingDefaultLangReadsTheSwitch()
    {
        Change::SetLangName("de-de");
        // Changed behind the back of SetLangName. GetSettingDefaultLang takes the switch over as
        // well, so the file read afterwards has its shortcut cut.
        CommonUtils::SetSettings("system", "EnableShortCut", "false");
        QCOMPARE(Change::GetSettingDefaultLang(), QStringLiteral("de-de"));
        m_files->writeItems(kA, "de-de", {{"IDS_OPEN", "Öffnen(Strg+O)"}});
        QCOMPARE(Change::tr("IDS_OPEN", kA), QString::fromUtf8("Öffnen"));
    }

    void setSettingDefaultLangDoesNothing()
    {
        Change::SetLangName("ar");
        // Neither the current language nor the stored one may change, hence the two checks.
        Change::SetSettingDefaultLang("fr-fr");
        QCOMPARE(Change::GetLangName(), QStringLiteral("ar"));
        QCOMPARE(Change::GetSettingDefaultLang(), QStringLiteral("ar"));
    }

    // ---- threads ----

    void trFromThreadsWhileLanguageChanges()
    {
        // Long texts with nothing in common: a string mixed from both, or damaged by an unguarded
        // access, equals neither.
        const QString enTitle = QStringLiteral("English window title ").repeated(20);
        const QString deTitle = QStringLiteral("Deutscher Fenstertitel ").repeated(20);
        m_files->writeItems(kA, "en-us", {{"IDS_TITLE", enTitle}, {"IDS_OPEN", "&amp;Open(Ctrl+O)"}});
        m_files->writeItems(kA, "de-de", {{"IDS_TITLE", deTitle}, {"IDS_OPEN", "&amp;Öffnen(Strg+O)"}});
        m_files->writeItems(kB, "en-us", {{"IDS_B", "Bee"}});
        m_files->writeItems(kB, "de-de", {{"IDS_B", "Biene"}});
        // Loads both plug-ins before the threads start. Each switch then rereads them, and the
        // four-argument reader, which loads nothing itself, has a table to work on.
        QCOMPARE(Change::tr("IDS_TITLE", kA), enTitle);
        QCOMPARE(Change::tr("IDS_B", kB), QStringLiteral("Bee"));

        // Debug lines of every call would flood the console; the text
        // preparation and locking run all the same.
        QLoggingCategory::setFilterRules("canopy.*.debug=false");
        std::atomic<bool> stop{false};
        QMutex faultLock;
        QStringList faults;
        // The readers report here instead of using QCOMPARE, which on failure would return from
        // the lambda alone and let the thread carry on. The list is compared after the join, and
        // its limit keeps a lasting fault from filling memory.
        auto check = [&](bool ok, const QString& what) {
            if (ok)
                return;
            QMutexLocker lock(&faultLock);
            if (faults.size() < 10)
                faults << what;
        };
        const QList<std::function<void()>> readers = {
            [&] {
                const QString t = Change::tr("IDS_TITLE", kA);
                check(t == enTitle || t == deTitle, "title: " + t);
            },
            [&] {
                const QString t = Change::tr("IDS_B", kB);
                check(t == "Bee" || t == "Biene", "B: " + t);
            },
            [&] {
                QString text;
                QKeySequence key;
                // Text and marker table must change together. "&Open(Ctrl+O)" split with the
                // German table would give false and an empty key.
                const bool found = Change::tr("IDS_OPEN", kA, text, key);
                check(found && key == QKeySequence(Qt::CTRL | Qt::Key_O)
                          && (text == "&Open" || text == QString::fromUtf8("&Öffnen")),
                      "menu: " + text + " " + key.toString());
            },
            [&] {
                // A miss reads the file under the lock on every call.
                check(Change::tr("IDS_LACKING", kA).isEmpty(), "lacking");
                const QString lang = Change::GetLangName();
                check(lang == "en-us" || lang == "de-de", "lang: " + lang);
            },
        };
        // The readers run from before the first switch until after the last.
        std::atomic<int> running{0};
        std::vector<std::thread> threads;
        for (const auto& read : readers) {
            // The function is copied, since the loop's reference to it ends with each turn while
            // the thread runs on. The other captures are locals of the test and must outlive the
            // threads.
            threads.emplace_back([&, read] {
                // One full pass comes before the count, so when all are counted each reader has
                // done real work and is about to loop.
                read();
                ++running;
                while (!stop)
                    read();
            });
        }
        // No check that may leave the test belongs between here and the joins: destroying a
        // std::thread that is not joined ends the process.
        while (running < int(readers.size()))
            std::this_thread::yield();
        // The last turn is i = 199, an odd number, so the run ends in German; the checks below
        // depend on it.
        for (int i = 0; i < 200; ++i)
            Change::SetLangName(i % 2 ? "de-de" : "en-us");
        stop = true;
        for (std::thread& t : threads)
            t.join();
        // Restored before the first check, as a failing QCOMPARE returns at once and would leave
        // the later tests without debug lines.
        QLoggingCategory::setFilterRules(QString());

        QCOMPARE(faults, QStringList());
        QCOMPARE(Change::GetLangName(), QStringLiteral("de-de"));
        QCOMPARE(Change::tr("IDS_TITLE", kA), deTitle);
        QCOMPARE(Change::tr("IDS_B", kB), QStringLiteral("Biene"));
    }

    // Qt's catalogue names for the installation's language tags.
    void qtCatalogueNames_data()
    {
        // The names go from the specific to the general, and the first with a file is taken.
        // "de-de" gives de_DE, then de, and only the latter has a file; "pt-br" already succeeds
        // with pt_BR.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("file");  // in Qt's translations folder; empty: none
        QTest::newRow("German") << "de-de" << QStringList({"de_DE", "de"}) << "qtbase_de.qm";
        QTest::newRow("Arabic") << "ar-sa" << QStringList({"ar_SA", "ar"}) << "qtbase_ar.qm";
        QTest::newRow("a region's own catalogue") << "pt-br" << QStringList({"pt_BR", "pt"}) << "qtbase_pt_BR.qm";
        QTest::newRow("written with an underscore") << "zh_tw" << QStringList({"zh_TW", "zh"}) << "qtbase_zh_TW.qm";
        QTest::newRow("a language alone") << "fr" << QStringList({"fr"}) << "qtbase_fr.qm";
        // Qt's texts are English in its source, so English of either region asks for no catalogue,
        // in contrast to "sw-ke", which has names to try but finds no file.
        QTest::newRow("US English needs none") << "en-us" << QStringList() << "";
        QTest::newRow("British English, in capitals") << "EN-GB" << QStringList() << "";
        QTest::newRow("no catalogue shipped") << "sw-ke" << QStringList({"sw_KE", "sw"}) << "";
        QTest::newRow("no language") << "" << QStringList() << "";
    }

    void qtCatalogueNames()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, names);
        QFETCH(QString, file);
        QCOMPARE(QtCatalogue::CandidateNames(lang), names);
        const QString found = QtCatalogue::FileFor(lang);
        QCOMPARE(QFileInfo(found).fileName(), file);
        if (!file.isEmpty())
            QCOMPARE(QFileInfo(found).absolutePath(), QtFolders::translations());
    }

    // Each language's catalogue replaces the one before; a language without
    // one leaves Qt's English texts and a debug line. Every switch tells the
    // application (LanguageChange), which Qt passes on to the widgets.
    void qtCatalogueFollowsTheLanguage()
    {
        // The expected state after one switch. missingLine tells a language whose catalogue was
        // looked for in vain from English, where none is wanted.
        struct Step {
            const char* lang;
            const char* installed;  // the catalogue's file name, empty for none
            const char* undo;       // Qt's "&Undo" of an edit's context menu
            bool missingLine;
        };
        // The order matters: Arabic follows German to show the replacement, "sw-ke" shows that
        // Arabic is taken away without a successor, and German returns after that. The second
        // "en-us" changes no text but must still send the event.
        const Step steps[] = {
            {"de-de", "qtbase_de.qm", "&Rückgängig", false}, {"ar-sa", "qtbase_ar.qm", "&تراجع", false},
            {"sw-ke", "", "&Undo", true},                    {"de-de", "qtbase_de.qm", "&Rückgängig", false},
            {"en-us", "", "&Undo", false},                   {"en-us", "", "&Undo", false},
        };
        LanguageChanges changes;
        for (const Step& step : steps) {
            LogCapture log;
            const int before = changes.count;
            // Use() returns whether a catalogue is now installed; the right side is true when the
            // expected file name is not empty.
            QCOMPARE(QtCatalogue::Use(QLatin1String(step.lang)), *step.installed != 0);
            QCOMPARE(QFileInfo(QtCatalogue::Installed()).fileName(), QLatin1String(step.installed));
            QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QString::fromUtf8(step.undo));
            // More than before, not one more: a switch may take out one translator and put in
            // another, and each can send its own event.
            QVERIFY2(changes.count > before, step.lang);
            const QString missing = LogCapture::expect("%s: %s: no Qt catalogue for %s in %s",
                                                       "src/core/Change/QtCatalogue", "Use", step.lang,
                                                       qPrintable(QtFolders::translations()));
            QCOMPARE(log.count(missing), step.missingLine ? 1 : 0);
            QCOMPARE(log.lines(QtWarningMsg), QStringList());
        }
    }

private:
    // Counts the application's LanguageChange events while it lives.
    struct LanguageChanges : QObject {
        // An event filter on the application object sees the events of other objects too, hence
        // the check of the receiver below. QObject's destructor removes the filter.
        LanguageChanges() { QCoreApplication::instance()->installEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
                ++count;
            // False lets the event go on to its receiver; the filter merely counts.
            return false;
        }
        int count = 0;
    };

    // Members are destroyed in reverse order, so the files go before the environment even if
    // cleanup() has not run.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<LangFiles> m_files;
};

// No widget is created, so a QCoreApplication is enough; that is why the catalogue test asks for
// the "QLineEdit" text through translate().
QTEST_GUILESS_MAIN(TestChange)
#include "tst_change.moc"
