// The customization document reader: sections, later values winning, items
// outside sections, missing files, XML errors and the parse results.
#include "CommonUtils.h"
#include "LogCapture.h"
#include "StandardConfigParse.h"
#include "TestEnv.h"
#include "TextCodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Checks StandardConfigParse end to end, and at the level of its single parse steps, on small XML
// documents. The first tests write a document to a scratch folder that is rebuilt around each
// test, let the constructor load it, and compare what the three getters return. The later ones
// skip the file: they hand an open device to readXmlFile, or place an XML reader on a chosen token
// and check the code that parseDetail or parseCustomizeItem returns from there.
const char kSource[] = "src/core/common/StandardConfigParse";

// Two customize_item sections and an info section inside dvktdoc, plus items
// that stand outside any section.
const char kDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<root>
  <customize_Info><item name="outsideDoc" value="x"/></customize_Info>
  <dvktdoc>
    <item name="bare" value="x"/>
    <customize_Info>
      <item name="operator" value="Kestrel"/>
      <item name="noValue"/>
    </customize_Info>
    <customize_item>
      <item name="betweenSections" value="x"/>
      <conditions><item name="mode" value="first"/><item name="shared" value="cond"/></conditions>
      <results><item name="shared" value="res"/><item name="menu" value="on"/></results>
    </customize_item>
    <customize_item>
      <results><item name="menu" value="off"/></results>
      <conditions><item name="mode" value="second"/></conditions>
    </customize_item>
  </dvktdoc>
  <dvktdoc>
    <customize_Info><item name="operator" value="Wren"/><item value="nameless"/></customize_Info>
  </dvktdoc>
</root>
)";

}

// Qt Test runs the private slots by itself and feeds the rows of a _data slot to the slot of the
// same name. init and cleanup run around each row as well, so no row sees the file of another.
class TestStandardConfigParse : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readsSections();
    void laterValueWins();
    void conditionsAndResultsApart();
    void itemsOutsideSectionsIgnored();
    void absentNames();
    void readsWindowsDocument_data();
    void readsWindowsDocument();
    void missingFile();
    void xmlError_data();
    void xmlError();
    void nullDevice();
    void parseDetailResults_data();
    void parseDetailResults();
    void parseCustomizeItemResults_data();
    void parseCustomizeItemResults();

private:
    // Writes a document into the scratch folder under the application
    // folder; returns its name relative to that folder.
    QString writeDocument(const QByteArray& content);

    // Declared before the folder, so that even without cleanup the folder is destroyed first and
    // the environment last.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestStandardConfigParse::init()
{
    m_env.reset(new TestEnv);
    // The folder has to lie below the application folder because the tests pass paths relative to
    // it. Qt replaces the X characters with a unique suffix, and deletes the folder with its
    // content when the object is destroyed.
    m_dir.reset(new QTemporaryDir(QCoreApplication::applicationDirPath() + "/configparse-XXXXXX"));
    QVERIFY(m_dir->isValid());
}

void TestStandardConfigParse::cleanup()
{
    // Reverse order of init: the folder goes while the environment still exists.
    m_dir.reset();
    m_env.reset();
}

QString TestStandardConfigParse::writeDocument(const QByteArray& content)
{
    // For a folder configparse-Ab12Cd this gives "/configparse-Ab12Cd/custom.xml". The leading
    // slash is needed because the name is appended directly to a folder path.
    const QString relative = "/" + QDir(QCoreApplication::applicationDirPath()).relativeFilePath(m_dir->path())
        + "/custom.xml";
    QFile f(CommonUtils::GetPluginLibraryPath() + relative);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    // The name is returned even when the open failed; the test then notices through the values it
    // reads.
    return relative;
}

void TestStandardConfigParse::readsSections()
{
    const QString name = writeDocument(kDocument);
    StandardConfigParse parse(name);
    // An empty value compares equal to an absent one here. That such an item really is stored
    // shows in the "b=" pair of parseDetailResults.
    QCOMPARE(parse.GetCustomInfoByName("noValue"), QString());
    // An item without a name is stored under the empty name.
    QCOMPARE(parse.GetCustomInfoByName(QString()), QString("nameless"));
    // Loading the same document again into a filled object still reports success.
    QCOMPARE(parse.loadFile(name), 0);
}

void TestStandardConfigParse::laterValueWins()
{
    StandardConfigParse parse(writeDocument(kDocument));
    // The second customize_item has its results before its conditions, so this also shows that the
    // order of the two inner sections does not matter.
    QCOMPARE(parse.GetConditionByName("mode"), QString("second"));
    QCOMPARE(parse.GetResultByName("menu"), QString("off"));
    // Also across document elements.
    QCOMPARE(parse.GetCustomInfoByName("operator"), QString("Wren"));
}

void TestStandardConfigParse::conditionsAndResultsApart()
{
    StandardConfigParse parse(writeDocument(kDocument));
    // One name is given in both inner sections of the same customize_item, and each getter must
    // return the value of its own section.
    QCOMPARE(parse.GetConditionByName("shared"), QString("cond"));
    QCOMPARE(parse.GetResultByName("shared"), QString("res"));
    QCOMPARE(parse.GetCustomInfoByName("shared"), QString());
    QCOMPARE(parse.GetResultByName("mode"), QString());
}

void TestStandardConfigParse::itemsOutsideSectionsIgnored()
{
    StandardConfigParse parse(writeDocument(kDocument));
    // The three names cover three levels: a customize_Info outside dvktdoc, an item directly in
    // dvktdoc, and an item directly in customize_item. All getters are asked, so a value filed in
    // the wrong place would show too.
    for (const char* name : {"outsideDoc", "bare", "betweenSections"}) {
        QCOMPARE(parse.GetCustomInfoByName(name), QString());
        QCOMPARE(parse.GetConditionByName(name), QString());
        QCOMPARE(parse.GetResultByName(name), QString());
    }
}

void TestStandardConfigParse::absentNames()
{
    StandardConfigParse parse(writeDocument(kDocument));
    QCOMPARE(parse.GetResultByName("notThere"), QString());
    // The repeat shows that a miss does not change the next answer, and the line after it that
    // stored values survive.
    QCOMPARE(parse.GetResultByName("notThere"), QString());
    QCOMPARE(parse.GetResultByName("menu"), QString("off"));
}

void TestStandardConfigParse::readsWindowsDocument_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::newRow("UTF-16LE with BOM and CRLF") << QByteArray("UTF-16LE");
    QTest::newRow("UTF-16BE with BOM and CRLF") << QByteArray("UTF-16BE");
    QTest::newRow("UTF-8 with CRLF") << QByteArray("UTF-8");
}

// A document as a Windows editor saves it: CRLF line ends and, in UTF-16, a
// byte-order mark (the codec writes it). č (U+010D) and 不 (U+4E0D) each
// hold a carriage-return byte in UTF-16.
void TestStandardConfigParse::readsWindowsDocument()
{
    QFETCH(QByteArray, codec);
    // The XML declaration names no encoding, so only the bytes tell which one is used. In UTF-16LE
    // č is 0D 01 and 不 is 0D 4E: dropping 0D bytes from the raw data would shift every later byte
    // pair. In UTF-8 they are C4 8D and E4 B8 8D, without such a byte.
    const QString document = QString::fromUtf8(
        "<?xml version=\"1.0\"?>\r\n<dvktdoc>\r\n  <customize_Info>\r\n"
        "    <item name=\"operator\" value=\"Počet 不\"/>\r\n  </customize_Info>\r\n  <customize_item>\r\n"
        "    <conditions><item name=\"mode\" value=\"č\"/></conditions>\r\n"
        "    <results><item name=\"menu\" value=\"不\"/></results>\r\n  </customize_item>\r\n</dvktdoc>\r\n");
    const QString name = writeDocument(TextCodec::encode(document, codec));
    StandardConfigParse parse(name);
    QCOMPARE(parse.GetCustomInfoByName("operator"), QString::fromUtf8("Počet 不"));
    QCOMPARE(parse.GetConditionByName("mode"), QString::fromUtf8("č"));
    QCOMPARE(parse.GetResultByName("menu"), QString::fromUtf8("不"));
    QCOMPARE(parse.loadFile(name), 0);
}

void TestStandardConfigParse::missingFile()
{
    // Must exist before the parser, since the message is logged during construction.
    LogCapture log;
    StandardConfigParse parse("/no-such-folder/custom.xml");
    QVERIFY(log.has(QtDebugMsg, "file not exist"));
    QCOMPARE(parse.loadFile("/no-such-folder/custom.xml"), -1);
    QCOMPARE(parse.GetConditionByName("mode"), QString());
    QCOMPARE(parse.GetResultByName("menu"), QString());
    QCOMPARE(parse.GetCustomInfoByName("operator"), QString());
    // A folder is no document either.
    const QString folder = "/" + QDir(QCoreApplication::applicationDirPath()).relativeFilePath(m_dir->path());
    QCOMPARE(parse.loadFile(folder), -1);
}

void TestStandardConfigParse::xmlError_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("functions");  // of the Read Error lines, in order

    // The mismatched end tag comes after both sections are complete, so only the outer function
    // reports it.
    QTest::newRow("in the document element")
        << QByteArray("<dvktdoc><customize_Info><item name=\"kept\" value=\"1\"/></customize_Info>"
                      "<customize_item><conditions><item name=\"mode\" value=\"a\"/></conditions></customize_item>"
                      "<oops></dvktdoc>")
        << QStringList({"readXmlFile"});
    // The error arises inside the section: the inner function logs first, then the outer one finds
    // the same reader in error and logs again.
    QTest::newRow("in a customize_item")
        << QByteArray("<dvktdoc><customize_Info><item name=\"kept\" value=\"1\"/></customize_Info>"
                      "<customize_item><conditions><item name=\"mode\" value=\"a\"/></conditions>"
                      "<bad></customize_item></dvktdoc>")
        << QStringList({"parseCustomizeItem", "readXmlFile"});
    // The text ends inside conditions, yet the lines come from the same two functions; parseDetail
    // adds none.
    QTest::newRow("truncated")
        << QByteArray("<dvktdoc><customize_Info><item name=\"kept\" value=\"1\"/></customize_Info>"
                      "<customize_item><conditions><item name=\"mode\" value=\"a\"/>")
        << QStringList({"parseCustomizeItem", "readXmlFile"});
}

void TestStandardConfigParse::xmlError()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, functions);

    const QString name = writeDocument(document);
    LogCapture log;
    StandardConfigParse parse(name);
    QStringList expected;
    for (const QString& f : functions)
        expected << LogCapture::expect("%s: %s: %s: Read Error: ", LogCapture::kTime, kSource, qPrintable(f));
    // Compares whole lists, so a missing, extra or swapped line fails.
    QCOMPARE(log.matching("Read Error"), expected);
    // Pairs read before the error remain.
    QCOMPARE(parse.GetCustomInfoByName("kept"), QString("1"));
    QCOMPARE(parse.GetConditionByName("mode"), QString("a"));
    // The constructor returns no code, so the file is loaded once more to get it.
    QCOMPARE(parse.loadFile(name), -1);
}

void TestStandardConfigParse::nullDevice()
{
    StandardConfigParse parse("/no-such-folder/custom.xml");
    // A null device is refused with -1, and the object stays usable for the reads below.
    QCOMPARE(parse.readXmlFile(nullptr), -1);

    QByteArray text("<dvktdoc><customize_Info><item name=\"a\" value=\"1\"/></customize_Info></dvktdoc>");
    // The buffer works on text itself, which therefore has to outlive it.
    QBuffer buffer(&text);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(parse.readXmlFile(&buffer), 0);
    QCOMPARE(parse.GetCustomInfoByName("a"), QString("1"));
}

void TestStandardConfigParse::parseDetailResults_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("startAt");  // the start element after which parseDetail runs
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("stored");  // name=value pairs in the target

    // parseDetail returns -2 at the end tag of the section it was given. The end tag of an item it
    // has stored does not stop it.
    QTest::newRow("section end") << QByteArray("<s><item name=\"a\" value=\"1\"></item><item name=\"b\"/></s>")
                                 << "s" << -2 << QStringList({"a=1", "b="});
    // The end tag of x lies inside an item and is skipped with it, so c is still reached.
    QTest::newRow("nested content of an item")
        << QByteArray("<s><item name=\"a\" value=\"1\"><x/></item><item name=\"c\" value=\"3\"/></s>") << "s"
        << -2 << QStringList({"a=1", "c=3"});
    // The reader already stands on the item's start tag, which is not looked at again. Nothing is
    // stored, and the lone item end tag gives -3.
    QTest::newRow("item end") << QByteArray("<r><item name=\"a\" value=\"1\"></item></r>") << "item" << -3
                              << QStringList();
    // The end tag of other stops the read with 0 before item a is reached.
    QTest::newRow("other end tag") << QByteArray("<s><other/><item name=\"a\" value=\"1\"/></s>") << "s" << 0
                                   << QStringList();
    // An empty startAt puts the reader on the end tag of s. parseDetail moves on before it looks,
    // so it meets the end of the document and returns 0, not -2.
    QTest::newRow("end of document") << QByteArray("<s/>") << "" << 0 << QStringList();
}

void TestStandardConfigParse::parseDetailResults()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, startAt);
    QFETCH(int, result);
    QFETCH(QStringList, stored);

    StandardConfigParse parse("/no-such-folder/custom.xml");
    QXmlStreamReader reader(document);
    if (startAt.isEmpty()) {
        while (!reader.atEnd() && !reader.isEndElement())
            reader.readNext();
    } else {
        while (!reader.atEnd() && !(reader.isStartElement() && reader.name() == startAt))
            reader.readNext();
    }
    // Both loops also end on an XML error, so this makes sure the start position was reached in
    // sound XML.
    QVERIFY(!reader.hasError());
    QMap<QString, QString> target;
    QCOMPARE(parse.parseDetail(reader, target, "s"), result);
    QStringList pairs;
    // QMap iterates by key, so the expected pairs are listed in name order, not document order.
    for (auto it = target.cbegin(); it != target.cend(); ++it)
        pairs << it.key() + "=" + it.value();
    QCOMPARE(pairs, stored);
}

void TestStandardConfigParse::parseCustomizeItemResults_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("result");

    QTest::newRow("inner section") << QByteArray("<customize_item><results><item name=\"m\"/></results></customize_item>")
                                   << -2;
    QTest::newRow("no inner section") << QByteArray("<customize_item><other/></customize_item>") << 0;
    // The end of conditions gives -2, but then the end tag of x inside results gives 0, and that
    // later result is returned.
    QTest::newRow("last inner section counts")
        << QByteArray("<customize_item><conditions></conditions><results><x/></results></customize_item>") << 0;
    QTest::newRow("xml error") << QByteArray("<customize_item><results></customize_item>") << -1;
}

void TestStandardConfigParse::parseCustomizeItemResults()
{
    QFETCH(QByteArray, document);
    QFETCH(int, result);

    StandardConfigParse parse("/no-such-folder/custom.xml");
    QXmlStreamReader reader(document);
    // Skips the start-of-document token, so that the reader stands on customize_item as
    // parseCustomizeItem expects.
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    QCOMPARE(parse.parseCustomizeItem(reader, "customize_item"), result);
}

// Creates a QCoreApplication without a GUI; applicationDirPath needs one to exist.
QTEST_GUILESS_MAIN(TestStandardConfigParse)
#include "tst_standardconfigparse.moc"
