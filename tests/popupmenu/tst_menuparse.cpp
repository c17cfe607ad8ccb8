// Reading menu definition files: the grammar and its scan state, the
// operator's customization sections, the tree operations and the paths of a
// missing, unreadable or malformed file.
#include "LogCapture.h"
#include "MenuFiles.h"
#include "MenuParse.h"
#include "TestEnv.h"
#include "TextCodec.h"
#include "sdk_control.h"

#include <QDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

namespace {
// Leads the parser's log lines. debugLine builds expected lines with it, and logsReading uses it
// to pick the parser's lines out of the log.
const char kSrc[] = "src/core/PopupMenu/MenuParse";

// The file the customization cases share: three sections, the operator's last.
const char kCustomized[] = R"(
  <menu name="Main" parent="null">
    <item type="ITEM" id="IDS_OPEN">Open</item>
    <item type="POPUP" id="IDS_FILE">File</item>
    <item type="POPUP" id="IDS_HELP">Help</item>
    <menu name="File" parent="File">
      <item type="ITEM" id="IDS_NEW">New</item>
      <item type="ITEM" id="IDS_SAVE">Save</item>
    </menu>
  </menu>
  <menu name="HelpContents" parent="Help">
    <item type="ITEM" id="IDS_ABOUT">About</item>
  </menu>
  <customize name="A">
    <menu name="Main" parent="null">
      <item type="ITEM" action="add" id="IDS_A">FromA</item>
    </menu>
  </customize>
  <customize name="X">
    <menu name="Main" parent="null">
      <item type="ITEM" action="rem" id="IDS_OPEN"/>
      <item type="ITEM" action="add" id="IDS_X">FromX</item>
      <item type="SEPERATOR" action="rem"/>
      <item type="POPUP" action="add" id="IDS_TOOLS">Tools</item>
    </menu>
    <menu name="Main" parent="File">
      <item type="ITEM" action="rem" id="IDS_SAVE"/>
      <item type="ITEM" action="add" id="IDS_CLOSE">Close</item>
    </menu>
    <menu name="Main" parent="Tools">
      <item type="ITEM" action="add" id="IDS_OPTIONS">Options</item>
    </menu>
    <menu name="Main" parent="null">
      <item type="POPUP" action="rem" id="IDS_HELP"/>
      <item type="ITEM" action="move" id="IDS_IGNORED">Ignored</item>
    </menu>
  </customize>
)";

// The tree of the shared file with no section applied. It holds a single "]", at its end, and some
// cases replace that bracket to append an entry, so a second top-level menu here would break them.
const char kPlainTree[] =
    "Main[I:Open#IDS_OPEN@null, P:File#IDS_FILE@{I:New#IDS_NEW@File, I:Save#IDS_SAVE@File}, "
    "P:Help#IDS_HELP@{I:About#IDS_ABOUT@Help}]";

QString debugLine(const char* function, const char* text)
{
    return LogCapture::expect("%s: %s:%s", kSrc, function, text);
}

// A menu file as a Windows editor saves it: CRLF line ends and, in UTF-16, a
// byte-order mark (the codec writes it). Its captions hold č (U+010D) and
// 不 (U+4E0D), each with a carriage-return byte in UTF-16.
QByteArray windowsFile(const char* codec)
{
    // Both UTF-16 variants declare plain "UTF-16" and leave the byte order to the mark at the
    // start of the file. Other codecs are declared under their own name.
    const QString declared = QString::fromLatin1(codec).startsWith(QLatin1String("UTF-16")) ? "UTF-16" : codec;
    const QString doc = QString::fromUtf8(R"(<?xml version="1.0" encoding="%1"?>
<dvktdoc>
  <menu name="Main" parent="null">
    <item type="ITEM" id="IDS_COUNT">Počet 不</item>
    <item type="POPUP" id="IDS_MORE">Více č</item>
  </menu>
  <menu name="MoreContents" parent="Více č">
    <item type="SEPERATOR"/>
    <item type="ITEM" id="IDS_NEW">不</item>
  </menu>
</dvktdoc>
)").arg(declared);
    // Line ends are replaced as characters, before encoding. In bytes, č is 0D 01 in little-endian
    // UTF-16, so a replacement or a text-mode read working on bytes would take half of it for a
    // carriage return. The copy is needed because replace changes the string in place.
    return TextCodec::encode(QString(doc).replace(QLatin1Char('\n'), QLatin1String("\r\n")), codec);
}

// The popup is filled only if its caption and the sibling's parent attribute agree after decoding,
// so the nested entries also check that č survived in both places.
const char kWindowsTree[] = "Main[I:Počet 不#IDS_COUNT@null, P:Více č#IDS_MORE@{S@Více č, I:不#IDS_NEW@Více č}]";

// What a plain reader says about the bytes: the line and message of the error.
QString parseError(const QByteArray& content)
{
    // atEnd also turns true on an error, so the loop stops at the first one and the line number
    // still points there. For a document without errors the message would be empty.
    QXmlStreamReader reader(content);
    while (!reader.atEnd())
        reader.readNext();
    return QStringLiteral("at line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
}
}

class TestMenuParse : public QObject {
    Q_OBJECT

private slots:
    void init() { m_env.reset(new TestEnv); }
    void cleanup() { m_env.reset(); }

    void readsTree_data()
    {
        // Each row gives the bytes of the file, the operator's name and the expected tree. An
        // empty name means no operator.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("customizeName");
        QTest::addColumn<QString>("tree");

        QTest::newRow("top-level entries in file order") << MenuFiles::document(R"(
  <menu name="Main" parent="null">
    <item type="ITEM" id="IDS_OPEN">Open</item>
    <item type="SEPERATOR"/>
    <item type="ITEM" id="IDS_QUIT">Quit</item>
  </menu>
)") << QByteArray() << "Main[I:Open#IDS_OPEN@null, S@null, I:Quit#IDS_QUIT@null]";

        // The end tag of the nested menu clears the current parent and does not return to Main, so
        // Lost and the separator after it have nowhere to go. What was read before, the contents
        // of Tools included, stays.
        QTest::newRow("entries after a nested end tag are dropped") << MenuFiles::document(R"(
  <menu name="Main" parent="null">
    <item type="ITEM" id="IDS_OPEN">Open</item>
    <item type="POPUP" id="IDS_TOOLS">Tools</item>
    <menu name="Tools" parent="Tools">
      <item type="ITEM" id="IDS_OPTIONS">Options</item>
      <item type="SEPERATOR"/>
    </menu>
    <item type="ITEM" id="IDS_LOST">Lost</item>
    <item type="SEPERATOR"/>
  </menu>
)") << QByteArray() << "Main[I:Open#IDS_OPEN@null, P:Tools#IDS_TOOLS@{I:Options#IDS_OPTIONS@Tools, S@Tools}]";

        // A popup whose caption comes only from the language file has an
        // empty menu name; the cleared parent must not find it.
        QTest::newRow("a popup without caption catches no dropped entry") << MenuFiles::document(R"(
  <menu name="Main" parent="null">
    <item type="POPUP" id="IDS_BLANK"></item>
    <menu name="Other" parent="Other">
      <item type="ITEM" id="IDS_NOWHERE">Nowhere</item>
    </menu>
    <item type="ITEM" id="IDS_LOST">Lost</item>
    <item type="SEPERATOR"/>
  </menu>
)") << QByteArray() << "Main[P:#IDS_BLANK@{}]";

        // The popup is found by its caption, "File", and not by the name of the menu that holds
        // the contents. FileContents itself does not become a top-level menu.
        QTest::newRow("popup contents in a sibling menu") << MenuFiles::document(R"(
  <menu name="Main" parent="null">
    <item type="POPUP" id="IDS_FILE">File</item>
    <item type="ITEM" id="IDS_QUIT">Quit</item>
  </menu>
  <menu name="FileContents" parent="File">
    <item type="ITEM" id="IDS_NEW">New</item>
    <item type="SEPERATOR"/>
  </menu>
)") << QByteArray() << "Main[P:File#IDS_FILE@{I:New#IDS_NEW@File, S@File}, I:Quit#IDS_QUIT@null]";

        // The second "Main" gets its own record, but its entries are added by name and the first
        // match wins. B and P therefore land in the first menu and the second stays empty.
        QTest::newRow("two top-level menus with one name") << MenuFiles::document(R"(
  <menu name="Main" parent="null">
    <item type="ITEM" id="IDS_A">A</item>
  </menu>
  <menu name="Main" parent="null">
    <item type="ITEM" id="IDS_B">B</item>
    <item type="POPUP" id="IDS_P">P</item>
  </menu>
  <menu name="Tray" parent="null">
    <item type="ITEM" id="IDS_C">C</item>
  </menu>
)") << QByteArray() << "Main[I:A#IDS_A@null, I:B#IDS_B@null, P:P#IDS_P@{}] | Main[] | Tray[I:C#IDS_C@null]";

        // Types are compared with case, so "item" is not "ITEM", and an entry without a type is
        // dropped like one of an unknown type. Contents for a popup that does not exist are
        // dropped too.
        QTest::newRow("unknown types and unknown popups add nothing") << MenuFiles::document(R"(
  <menu name="Main" parent="null">
    <item type="CHECK" id="IDS_CHECK">Check</item>
    <item type="item" id="IDS_LOWER">Lower</item>
    <item id="IDS_UNTYPED">Untyped</item>
    <item type="ITEM" id="IDS_KEPT">Kept</item>
  </menu>
  <menu name="Elsewhere" parent="Nowhere">
    <item type="ITEM" id="IDS_NOWHERE">Nowhere</item>
  </menu>
)") << QByteArray() << "Main[I:Kept#IDS_KEPT@null]";

        // Without line breaks there are no text tokens between the elements, so the scan must not
        // count on one following a tag.
        QTest::newRow("no whitespace between the tags")
            << QByteArray("<dvktdoc><menu name=\"Main\" parent=\"null\"><item type=\"ITEM\" id=\"IDS_A\">A</item>"
                          "<item type=\"SEPERATOR\"/></menu></dvktdoc>")
            << QByteArray() << "Main[I:A#IDS_A@null, S@null]";

        // Reading starts at dvktdoc, which need not be the root element. Early comes before the
        // first menu and so has no parent to join.
        QTest::newRow("nothing before dvktdoc or before the first menu") << QByteArray(R"(<root>
  <menu name="Outside" parent="null"><item type="ITEM" id="IDS_OUT">Out</item></menu>
  <dvktdoc>
    <item type="ITEM" id="IDS_EARLY">Early</item>
    <menu name="Main" parent="null"><item type="ITEM" id="IDS_A">A</item></menu>
  </dvktdoc>
</root>
)") << QByteArray() << "Main[I:A#IDS_A@null]";

        // Not an error: readsTree also expects LoadFile to return true here, with an empty tree.
        QTest::newRow("a file without dvktdoc") << QByteArray(
            "<root><menu name=\"Main\" parent=\"null\"><item type=\"ITEM\" id=\"IDS_A\">A</item></menu></root>")
                                                << QByteArray() << "";

        // The definitions end at the first customize element, even if that section belongs to
        // another operator. Late is therefore never added.
        QTest::newRow("customize ends the definitions") << MenuFiles::document(R"(
  <menu name="Main" parent="null"><item type="ITEM" id="IDS_A">A</item></menu>
  <customize name="Other">
    <menu name="Main" parent="null"><item type="ITEM" action="add" id="IDS_B">B</item></menu>
  </customize>
  <menu name="Late" parent="null"><item type="ITEM" id="IDS_C">C</item></menu>
)") << QByteArray("Op") << "Main[I:A#IDS_A@null]";

        // Open goes, then FromX, a separator and Tools are appended behind File and Help. The
        // separator is added although its action says "rem". File loses Save and gains Close, and
        // Options finds the Tools popup added earlier in the same section. The last menu removes
        // Help with its contents, and the action "move" does nothing.
        QTest::newRow("section A then X, operator X")
            << MenuFiles::document(kCustomized) << QByteArray("X")
            << "Main[P:File#IDS_FILE@{I:New#IDS_NEW@File, I:Close#IDS_CLOSE@File}, I:FromX#IDS_X@null, S@null, "
               "P:Tools#IDS_TOOLS@{I:Options#IDS_OPTIONS@Tools}]";
        // Only the section of A applies, so FromA is appended to the otherwise plain tree.
        QTest::newRow("section A then X, operator A")
            << MenuFiles::document(kCustomized) << QByteArray("A") << QString(kPlainTree).replace(
                                                                          "]", ", I:FromA#IDS_A@null]");
        QTest::newRow("section A then X, an operator without a section")
            << MenuFiles::document(kCustomized) << QByteArray("Z") << kPlainTree;
        QTest::newRow("section A then X, no operator") << MenuFiles::document(kCustomized) << QByteArray()
                                                       << kPlainTree;

        // Removing P deletes In along with it. The later "add" names P as its parent, finds no
        // such popup and adds nothing.
        QTest::newRow("rem of a popup removes its contents") << MenuFiles::document(R"(
  <menu name="Main" parent="null">
    <item type="POPUP" id="IDS_P">P</item>
    <item type="ITEM" id="IDS_KEEP">Keep</item>
  </menu>
  <menu name="PContents" parent="P">
    <item type="ITEM" id="IDS_IN">In</item>
  </menu>
  <customize name="X">
    <menu name="Main" parent="null"><item type="POPUP" action="rem" id="IDS_P"/></menu>
    <menu name="Main" parent="P"><item type="ITEM" action="add" id="IDS_LATE">Late</item></menu>
  </customize>
)") << QByteArray("X") << "Main[I:Keep#IDS_KEEP@null]";

        // Both sections of X take effect in file order, and the section of Y between them is
        // passed over without ending the search.
        QTest::newRow("every section of the operator applies") << MenuFiles::document(R"(
  <menu name="Main" parent="null"><item type="ITEM" id="IDS_A">A</item></menu>
  <customize name="X">
    <menu name="Main" parent="null"><item type="ITEM" action="add" id="IDS_B">B</item></menu>
  </customize>
  <customize name="Y">
    <menu name="Main" parent="null"><item type="ITEM" action="add" id="IDS_Y">Y</item></menu>
  </customize>
  <customize name="X">
    <menu name="Main" parent="null"><item type="ITEM" action="add" id="IDS_C">C</item></menu>
  </customize>
)") << QByteArray("X") << "Main[I:A#IDS_A@null, I:B#IDS_B@null, I:C#IDS_C@null]";

        // After the inner menu has closed there is no current parent, so the item and the
        // separator written directly in the section are dropped.
        QTest::newRow("a section's end tag clears its menu") << MenuFiles::document(R"(
  <menu name="Main" parent="null"><item type="ITEM" id="IDS_A">A</item></menu>
  <customize name="X">
    <menu name="Main" parent="null"><item type="ITEM" action="add" id="IDS_B">B</item></menu>
    <item type="ITEM" action="add" id="IDS_LOST">Lost</item>
    <item type="SEPERATOR" action="add"/>
  </customize>
)") << QByteArray("X") << "Main[I:A#IDS_A@null, I:B#IDS_B@null]";

        // The three encodings must give one and the same tree, with no carriage return left in a
        // caption.
        QTest::newRow("UTF-16LE with BOM and CRLF") << windowsFile("UTF-16LE") << QByteArray() << kWindowsTree;
        QTest::newRow("UTF-16BE with BOM and CRLF") << windowsFile("UTF-16BE") << QByteArray() << kWindowsTree;
        QTest::newRow("UTF-8 with CRLF") << windowsFile("UTF-8") << QByteArray() << kWindowsTree;
    }

    void readsTree()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, customizeName);
        QFETCH(QString, tree);
        MenuFiles files;
        files.write(content);
        // Set before either parser is made. For an empty QByteArray, constData gives an empty
        // string and not a null pointer.
        DVKT_Control_SetCustomizeName(customizeName.constData());

        MENU::MenuParse parser(MenuFiles::kFolder, MenuFiles::kFile);
        QCOMPARE(parser.GetOperator(), QString::fromLatin1(customizeName));
        QCOMPARE(MenuFiles::tree(parser), tree);

        // The same file through LoadFile gives the same tree and reports success.
        MENU::MenuParse again;
        // A parser made without a file does not apply the operator's section in LoadFile until it
        // has fetched the name with this call. Without it the rows that expect customized entries
        // would give the plain tree.
        again.GetOperator();
        QVERIFY(again.LoadFile(MenuFiles::kFolder, MenuFiles::kFile));
        QCOMPARE(MenuFiles::tree(again), tree);
    }

    void logsReading()
    {
        MenuFiles files;
        files.write(MenuFiles::document(R"(
  <menu name="Main" parent="null"><item type="ITEM" id="IDS_A">A</item></menu>
  <customize name="X">
    <menu name="Unknown" parent="null"><item type="POPUP" action="add" id="IDS_P">P</item></menu>
  </customize>
  <customize name="X"/>
)"));
        DVKT_Control_SetCustomizeName("X");
        // Has to start before the parser is made, because this constructor already reads the file.
        LogCapture log;
        MENU::MenuParse parser(MenuFiles::kFolder, MenuFiles::kFile);

        // The customization line comes once, while CustomizeItemParse logs for each of the two
        // sections of X, the empty one included. AddMenuPopup logs because no top-level menu is
        // called "Unknown".
        const QStringList expected = {debugLine("ReadInfo", "open file "),
                                      debugLine("ReadMenuItem", "ReadMenuItem "),
                                      debugLine("ReadMenuItem", "read traymenu customization "),
                                      debugLine("CustomizeItemParse", "ReadMenuItem "),
                                      debugLine("AddMenuPopup", "AddMenuPopup "),
                                      debugLine("CustomizeItemParse", "ReadMenuItem ")};
        // Compares the whole list, so an extra, missing or reordered line fails the test.
        QCOMPARE(log.matching(QString::fromLatin1(kSrc)), expected);
    }

    void missingFile()
    {
        DVKT_Control_SetCustomizeName("X");
        LogCapture log;
        MENU::MenuParse parser(MenuFiles::kFolder, QStringLiteral("Absent.xml"));
        // This line does not carry the parser's source name, so it is looked up by its own text.
        QVERIFY(log.has(QtDebugMsg, LogCapture::expect("File %s does not exist",
                                                       qPrintable(MenuFiles::path(QStringLiteral("Absent.xml"))))));
        QCOMPARE(MenuFiles::tree(parser), QString());
        // The constructor has no way to report the failure, so the result is checked with a direct
        // LoadFile call.
        QVERIFY(!parser.LoadFile(MenuFiles::kFolder, QStringLiteral("Absent.xml")));
    }

    void fileThatCannotBeOpened()
    {
        // A folder where the file should be: it exists but cannot be read.
        const QString path = MenuFiles::path(QStringLiteral("Folder.xml"));
        QVERIFY(QDir().mkpath(path));
        LogCapture log;
        MENU::MenuParse parser;
        const bool result = parser.LoadFile(MenuFiles::kFolder, QStringLiteral("Folder.xml"));
        // Removed before the checks: a failing QVERIFY returns from the function at once and would
        // leave the folder in place for other tests.
        QDir().rmdir(path);
        QVERIFY(!result);
        QVERIFY(log.has(QtDebugMsg, LogCapture::expect("%s : %s: %s: file open error", LogCapture::kTime, kSrc,
                                                       "LoadFile")));
        QCOMPARE(MenuFiles::tree(parser), QString());
    }

    void xmlErrorKeepsWhatWasRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("error");  // empty: as a plain reader finds it

        // The third item lacks quotes around its id. A and B were complete by then and stay, while
        // C and D never reach the tree.
        QTest::newRow("in the definitions") << MenuFiles::document(R"(
  <menu name="Main" parent="null">
    <item type="ITEM" id="IDS_A">A</item>
    <item type="ITEM" id="IDS_B">B</item>
    <item type="ITEM" id=IDS_C>C</item>
    <item type="ITEM" id="IDS_D">D</item>
  </menu>
)") << "Main[I:A#IDS_A@null, I:B#IDS_B@null]" << QString();
        // Well-formed, but an item's text must be character data.
        QTest::newRow("markup inside an item") << MenuFiles::document(R"(
  <menu name="Main" parent="null">
    <item type="ITEM" id="IDS_A">A</item>
    <item type="ITEM" id="IDS_B"><b>B</b></item>
    <item type="ITEM" id="IDS_C">C</item>
  </menu>
)") << "Main[I:A#IDS_A@null, I:#IDS_B@null]"
                                               << "at line 6: Expected character data.";
        // The stray tag makes the next end tag a mismatch. B and C are already applied and are not
        // rolled back, and D in the following menu is not read.
        QTest::newRow("in a section") << MenuFiles::document(R"(
  <menu name="Main" parent="null"><item type="ITEM" id="IDS_A">A</item></menu>
  <customize name="X">
    <menu name="Main" parent="null">
      <item type="ITEM" action="add" id="IDS_B">B</item>
      <item type="ITEM" action="add" id="IDS_C">C</item>
      <unclosed>
    </menu>
    <menu name="Main" parent="null"><item type="ITEM" action="add" id="IDS_D">D</item></menu>
  </customize>
)") << "Main[I:A#IDS_A@null, I:B#IDS_B@null, I:C#IDS_C@null]" << QString();
        // The input ends right after a complete item, so A is kept although neither its menu nor
        // the document was closed.
        QTest::newRow("unterminated document")
            << QByteArray("<dvktdoc><menu name=\"Main\" parent=\"null\"><item type=\"ITEM\" id=\"IDS_A\">A</item>")
            << "Main[I:A#IDS_A@null]" << QString();
        // No bytes at all count as a parse error and not as a file without menus, so LoadFile
        // fails here too.
        QTest::newRow("empty file") << QByteArray() << "" << QString();
    }

    void xmlErrorKeepsWhatWasRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, tree);
        QFETCH(QString, error);
        MenuFiles files;
        files.write(content);
        // Needed by the row with an error inside a section. A section of another operator would
        // add neither B nor C.
        DVKT_Control_SetCustomizeName("X");
        LogCapture log;
        MENU::MenuParse parser;
        parser.GetOperator();
        QVERIFY(!parser.LoadFile(MenuFiles::kFolder, MenuFiles::kFile));
        QCOMPARE(MenuFiles::tree(parser), tree);
        // Exactly one warning is expected, with the path of the file. Where the row gives no text
        // of its own, it must match what a plain stream reader reports for the same bytes.
        QCOMPARE(log.lines(QtWarningMsg),
                 QStringList(LogCapture::expect("%s: %s: %s: cannot parse %s %s", LogCapture::kTime, kSrc, "LoadFile",
                                                qPrintable(MenuFiles::path()),
                                                qPrintable(error.isEmpty() ? parseError(content) : error))));
    }

    void readFileNeedsDevice()
    {
        // A reader built from a byte array has no device, and ReadFile refuses such a reader
        // although its content is well-formed.
        QXmlStreamReader reader(QByteArray("<dvktdoc><menu name=\"Main\" parent=\"null\"/></dvktdoc>"));
        MENU::MenuParse parser;
        QVERIFY(!parser.ReadFile(reader));
        QCOMPARE(MenuFiles::tree(parser), QString());
    }

    // The operator the parser got when it was made, not the device's current one.
    void keepsOperatorOfConstruction()
    {
        MenuFiles files;
        files.write(MenuFiles::document(kCustomized));
        DVKT_Control_SetCustomizeName("A");
        // The file is missing, but the constructor still takes over the operator, "A". The name
        // set afterwards must not change what LoadFile applies.
        MENU::MenuParse parser(MenuFiles::kFolder, QStringLiteral("Absent.xml"));
        DVKT_Control_SetCustomizeName("X");
        QVERIFY(parser.LoadFile(MenuFiles::kFolder, MenuFiles::kFile));
        QCOMPARE(MenuFiles::tree(parser), QString(kPlainTree).replace("]", ", I:FromA#IDS_A@null]"));
    }

    void operatorName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("none") << QByteArray();
        QTest::newRow("short") << QByteArray("Telco");
        // A long name has to come back whole, without being cut.
        QTest::newRow("128 characters") << QByteArray(128, 'o');
    }

    void operatorName()
    {
        QFETCH(QByteArray, name);
        DVKT_Control_SetCustomizeName(name.constData());
        // Made after the name is set. GetOperator works on a parser that has not read a file.
        MENU::MenuParse parser;
        QCOMPARE(parser.GetOperator(), QString::fromLatin1(name));
    }

    // ---- the tree operations ----

    void addFindsTheRightMenu()
    {
        MenuFiles files;
        files.write(MenuFiles::document(R"(
  <menu name="Main" parent="null"><item type="ITEM" id="IDS_A">A</item></menu>
  <menu name="Main" parent="null"/>
)"));
        LogCapture log;
        MENU::MenuParse parser(MenuFiles::kFolder, MenuFiles::kFile);
        // A popup that only the second "Main" holds.
        MENU::MenuXmlInfo* second = new MENU::MenuXmlInfo;
        // Type and caption both have to be set, as popups are looked up by their caption.
        second->SetMenuType(MENU::POPUP);
        second->SetMenuName(QStringLiteral("Second"));
        parser.GetMenuInfoList()->at(1)->m_pMenuXmlInfoList->append(second);

        // The first "Main" has no popup called "Second", so the search goes on to the next menu of
        // the same name. The separator added after it goes to the top level and stops at the first
        // "Main".
        QVERIFY(parser.AddMenuItem("Main", "Second"));
        QVERIFY(parser.AddMenuSeparator("Main", "null"));
        MENU::MenuXmlInfo* popup = parser.AddMenuPopup("Main");
        QVERIFY(popup);
        // The new popup comes back without a caption. It must be named before AddMenuType can find
        // it as a parent.
        popup->SetMenuName(QStringLiteral("First"));
        QVERIFY(parser.AddMenuType("Main", "First", MENU::ITEM));
        // An empty parent matches nothing, just like an unknown popup or an unknown menu, and the
        // result is null.
        QCOMPARE(parser.AddMenuItem("Main", ""), nullptr);
        QCOMPARE(parser.AddMenuItem("Main", "Absent"), nullptr);
        QCOMPARE(parser.AddMenuItem("Absent", "null"), nullptr);
        // A successful AddMenuPopup logs nothing. The line appears only when the menu is not
        // found, which the next call brings about.
        QCOMPARE(log.count(debugLine("AddMenuPopup", "AddMenuPopup ")), 0);
        QCOMPARE(parser.AddMenuPopup("Absent"), nullptr);
        QCOMPARE(log.count(debugLine("AddMenuPopup", "AddMenuPopup ")), 1);

        QCOMPARE(MenuFiles::tree(parser), QString("Main[I:A#IDS_A@null, S@null, P:First#@{I:#@First}] | "
                                                  "Main[P:Second#@{I:#@Second}]"));
    }

    // Right after the first entry with the id in that list, or at the end;
    // the "after" attribute is kept with the entry.
    void insertMenuTypeAfterANamedEntry()
    {
        MenuFiles files;
        files.write(MenuFiles::document(R"(
  <menu name="Main" parent="null">
    <item type="ITEM" id="IDS_A">A</item>
    <item type="ITEM" id="IDS_B" after="IDS_A">B</item>
    <item type="POPUP" id="IDS_P">P</item>
  </menu>
  <menu name="PContents" parent="P"><item type="ITEM" id="IDS_C">C</item></menu>
)"));
        MENU::MenuParse parser(MenuFiles::kFolder, MenuFiles::kFile);
        // A reference to the parser's own list. The checks by index come first, since the
        // insertions below shift the entries.
        QList<MENU::MenuXmlInfo*>& entries = *parser.GetMenuInfoList()->at(0)->m_pMenuXmlInfoList;
        QCOMPARE(entries.at(0)->GetInsertAfter(), QString());
        QCOMPARE(entries.at(1)->GetInsertAfter(), QStringLiteral("IDS_A"));
        // Goes between A and B, directly after the entry named. The new entry has a type and a
        // parent but no id yet, so the test gives it one to recognise it by.
        parser.InsertMenuType("Main", "null", MENU::ITEM, "IDS_A")->SetMenuTextID(QStringLiteral("IDS_X"));
        parser.InsertMenuType("Main", "P", MENU::ITEM, "IDS_C")->SetMenuTextID(QStringLiteral("IDS_Y"));
        // No entry has this id, so the separator goes to the end of the list instead of being
        // refused.
        QVERIFY(parser.InsertMenuType("Main", "null", MENU::SEPERATOR, "IDS_ABSENT"));
        // An unknown popup does make the call fail, even though the id exists in the top-level
        // list.
        QCOMPARE(parser.InsertMenuType("Main", "Absent", MENU::ITEM, "IDS_A"), nullptr);
        QCOMPARE(MenuFiles::tree(parser), QString("Main[I:A#IDS_A@null, I:#IDS_X@null, I:B#IDS_B@null, "
                                                  "P:P#IDS_P@{I:C#IDS_C@P, I:#IDS_Y@P}, S@null]"));
    }

    // A new top-level menu goes before the one named, or last.
    void addMenuPlacesANewTopLevelMenu()
    {
        MenuFiles files;
        files.write(MenuFiles::document(R"(
  <menu name="Main" parent="null"><item type="ITEM" id="IDS_A">A</item></menu>
  <menu name="Help" parent="null"><item type="ITEM" id="IDS_H">H</item></menu>
)"));
        MENU::MenuParse parser(MenuFiles::kFolder, MenuFiles::kFile);
        // Help is at index 1, so New takes that place and Help moves to 2.
        MENU::STMENUINFO* added = parser.AddMenu("New", "Help");
        QVERIFY(added);
        QCOMPARE(added->m_strMenuName, QStringLiteral("New"));
        // The new menu has an entry list from the start and can be filled by name straight away.
        QVERIFY(parser.AddMenuItem("New", "null"));
        // An unknown name for the position is no failure: the menu is appended.
        QVERIFY(parser.AddMenu("Last", "Absent"));
        QCOMPARE(MenuFiles::tree(parser),
                 QString("Main[I:A#IDS_A@null] | New[I:#@null] | Help[I:H#IDS_H@null] | Last[]"));
    }

    // Applied after the reading, the operator's section edits the tree as it
    // does while reading, entries added in between included.
    void customizationAppliesAfterTheReading_data()
    {
        QTest::addColumn<QByteArray>("op");
        QTest::addColumn<QString>("expected");
        // The section removes IDS_ADDED, an entry the file does not define, so it can only take
        // effect on what was added after the reading. The kept entry shows an empty caption
        // because only its id is set.
        QTest::newRow("the operator's section") << QByteArray("X") << "Main[I:Open#IDS_OPEN@null, I:#IDS_KEPT@null]";
        QTest::newRow("another operator")
            << QByteArray("A") << "Main[I:Open#IDS_OPEN@null, I:#IDS_ADDED@null, I:#IDS_KEPT@null]";
    }

    void customizationAppliesAfterTheReading()
    {
        QFETCH(QByteArray, op);
        QFETCH(QString, expected);
        MenuFiles files;
        files.write(MenuFiles::document(R"(
  <menu name="Main" parent="null"><item type="ITEM" id="IDS_OPEN">Open</item></menu>
  <customize name="X">
    <menu name="Main" parent="null"><item type="ITEM" action="rem" id="IDS_ADDED"/></menu>
  </customize>
)"));
        DVKT_Control_SetCustomizeName(op.constData());
        // Without a GetOperator call, LoadFile leaves the section alone and LoadCustomization
        // applies it later.
        MENU::MenuParse parser;
        QVERIFY(parser.LoadFile(MenuFiles::kFolder, MenuFiles::kFile));
        parser.AddMenuItem("Main", "null")->SetMenuTextID(QStringLiteral("IDS_ADDED"));
        parser.AddMenuItem("Main", "null")->SetMenuTextID(QStringLiteral("IDS_KEPT"));
        // Returns true for operator "A" as well: a file without a section for the operator is not
        // an error.
        QVERIFY(parser.LoadCustomization(MenuFiles::kFolder, MenuFiles::kFile));
        QCOMPARE(MenuFiles::tree(parser), expected);
    }

    // The same edits as a reading with the operator, the shared file's whole
    // section.
    void laterCustomizationMatchesTheReading()
    {
        MenuFiles files;
        files.write(MenuFiles::document(kCustomized));
        DVKT_Control_SetCustomizeName("X");
        // Applies the section of X during its construction and serves as the model for the
        // two-step way below.
        MENU::MenuParse reference(MenuFiles::kFolder, MenuFiles::kFile);
        MENU::MenuParse parser;
        QVERIFY(parser.LoadFile(MenuFiles::kFolder, MenuFiles::kFile));
        // Confirms that LoadFile alone changed nothing, otherwise the comparison at the end could
        // pass with the section already applied before LoadCustomization.
        QCOMPARE(MenuFiles::tree(parser), QString(kPlainTree));
        QVERIFY(parser.LoadCustomization(MenuFiles::kFolder, MenuFiles::kFile));
        QCOMPARE(MenuFiles::tree(parser), MenuFiles::tree(reference));
    }

    void deleteRemovesTheFirstMatch()
    {
        MenuFiles files;
        files.write(MenuFiles::document(R"(
  <menu name="Main" parent="null">
    <item type="ITEM" id="IDS_DUP">One</item>
    <item type="POPUP" id="IDS_P">P</item>
    <item type="ITEM" id="IDS_DUP">Two</item>
  </menu>
  <menu name="PContents" parent="P">
    <item type="ITEM" id="IDS_IN">In1</item>
    <item type="ITEM" id="IDS_IN">In2</item>
  </menu>
  <menu name="Main" parent="null"/>
)"));
        MENU::MenuParse parser(MenuFiles::kFolder, MenuFiles::kFile);
        MENU::MenuXmlInfo* later = new MENU::MenuXmlInfo;
        later->SetMenuTextID(QStringLiteral("IDS_LATER"));
        // Placed in the second "Main", so deleting it by name has to look beyond the first menu.
        parser.GetMenuInfoList()->at(1)->m_pMenuXmlInfoList->append(later);

        // Takes out "One" only. "Two" has the same id and stays, and in the popup In2 stays in the
        // same way.
        parser.DeleteMenuItem("Main", "null", "IDS_DUP");
        parser.DeleteMenuItem("Main", "P", "IDS_IN");
        // The first "Main" does not hold this id, so the deletion goes on to the second, which the
        // expected tree shows empty.
        parser.DeleteMenuItem("Main", "null", "IDS_LATER");
        // An unknown popup and an empty parent both remove nothing. In2 still has this id, so a
        // match by mistake would show in the tree.
        parser.DeleteMenuItem("Main", "Absent", "IDS_IN");
        parser.DeleteMenuItem("Main", "", "IDS_IN");
        QCOMPARE(MenuFiles::tree(parser), QString("Main[P:P#IDS_P@{I:In2#IDS_IN@P}, I:Two#IDS_DUP@null] | Main[]"));

        // Deletes the popup together with the remaining entry In2. The unknown id after it is
        // ignored.
        parser.DeleteMenuPopup("Main", "IDS_P");
        parser.DeleteMenuPopup("Main", "IDS_ABSENT");
        QCOMPARE(MenuFiles::tree(parser), QString("Main[I:Two#IDS_DUP@null] | Main[]"));
    }

    void releaseEmptiesTheParser()
    {
        MenuFiles files;
        files.write(MenuFiles::document(R"(
  <menu name="Main" parent="null"><item type="POPUP" id="IDS_P">P</item></menu>
  <menu name="PContents" parent="P"><item type="ITEM" id="IDS_IN">In</item></menu>
)"));
        MENU::MenuParse parser(MenuFiles::kFolder, MenuFiles::kFile);
        parser.release();
        // The list itself is gone, not just emptied, so each call below has to cope with a null
        // list.
        QCOMPARE(parser.GetMenuInfoList(), nullptr);
        QCOMPARE(parser.AddMenuPopup("Main"), nullptr);
        QCOMPARE(parser.AddMenuItem("Main", "null"), nullptr);
        parser.DeleteMenuItem("Main", "null", "IDS_P");
        parser.DeleteMenuPopup("Main", "IDS_P");

        QXmlStreamReader reader(QByteArray("<menu name=\"Main\" parent=\"null\"/>"));
        // The first step yields the start of the document and the second the menu element, which
        // is where ReadMenuItem picks up.
        reader.readNext();
        reader.readNext();
        QVERIFY(!parser.ReadMenuItem(reader));
        // A second release must do no harm, and the destructor still runs after it.
        parser.release();
    }

    // ---- one entry ----

    void popupListReplacement()
    {
        MENU::MenuXmlInfo entry;
        // A new entry has an empty list right away, so children can be appended without creating
        // one first.
        QVERIFY(entry.GetPopupMenuList());
        QVERIFY(entry.GetPopupMenuList()->isEmpty());
        MENU::MenuXmlInfo* child = new MENU::MenuXmlInfo;
        child->SetMenuName(QStringLiteral("Child"));
        entry.GetPopupMenuList()->append(child);

        // The entries stay with whoever moved them into the new list.
        entry.SetPopupMenuList(new QList<MENU::MenuXmlInfo*>{child});
        // Passing the list the entry already holds must change nothing. Freeing the old list first
        // would leave the entry with a dangling pointer.
        entry.SetPopupMenuList(entry.GetPopupMenuList());
        QCOMPARE(entry.GetPopupMenuList()->size(), 1);
        QString name;
        entry.GetPopupMenuList()->first()->GetMenuName(name);
        QCOMPARE(name, QStringLiteral("Child"));

        entry.releaseXMlInfo();
        // releaseXMlInfo drops the children but keeps the list object, so the pointer is still
        // valid here.
        QVERIFY(entry.GetPopupMenuList()->isEmpty());
        // A null list is accepted, and the release that follows must cope with it.
        entry.SetPopupMenuList(nullptr);
        entry.releaseXMlInfo();
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

// A core application is enough, since no test in this class creates a widget.
QTEST_GUILESS_MAIN(TestMenuParse)
#include "tst_menuparse.moc"
