// The operator list: lookups by MCC and MNC with the country fallback and
// translated names, the file's grammar, the reading's log lines and failures,
// and the life of the process-wide instance.
#include "AppFolder.h"
#include "Change.h"
#include "LogCapture.h"
#include "StatusBarOpListParse.h"
#include "TestEnv.h"
#include "TextCodec.h"

#include <QDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

namespace {
// Log lines name their source by this path, without a file extension; the expected lines below are
// built with it.
const char kSrc[] = "src/core/common/StatusBarOpListParse";
// Relative to the application folder, as m_files takes it; listPath() gives the absolute path of
// the same file.
const QString kListFile = QStringLiteral("plugins/StatusBarMgrPlugin/OperatorList.xml");

// The absolute path, as the log lines about a missing or unreadable file show it.
QString listPath(const QString& name = QStringLiteral("OperatorList.xml"))
{
    return AppFolder::path() + "/plugins/StatusBarMgrPlugin/" + name;
}

// Items before any region, a region end tag, two sections, a replaced entry,
// absent attributes, a second MccOnly and a section after MccOnly.
const char kList[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<OperatorList>
 <MccMnc>
  <Item mcc="204" mnc="04" shortdescr="Early" fulldescr="Early Bird"/>
  <Region descr="Germany">
   <Item mcc="262" mnc="01" shortdescr="Telekom" fulldescr="Telekom Deutschland" langid="IDS_T"/>
   <Item mcc="262" mnc="04" shortdescr="Vier" fulldescr="Vier Mobil" langid="IDS_MISSING"/>
   <Item mcc="262" mnc="07" shortdescr="Old" fulldescr="Old Name"/>
  </Region>
  <Item mcc="262" mnc="03" shortdescr="After" fulldescr="After End Tag"/>
  <Region descr="Austria">
   <Item mcc="232" mnc="01" shortdescr="A1" fulldescr="A1 Telekom Austria"/>
  </Region>
 </MccMnc>
 <MccMnc>
  <Item mcc="208" mnc="01" shortdescr="Orange" fulldescr="Orange France"/>
  <Region descr="Germany">
   <Item mcc="262" mnc="07" shortdescr="O2" fulldescr="Telefonica O2"/>
   <Item mcc="262" mnc="09"/>
   <Item mcc="26200000000000" mnc="000001" shortdescr="Long" fulldescr="Long Key"/>
  </Region>
 </MccMnc>
 <MccOnly>
  <Item mcc="262" shortdescr="Germany" fulldescr="Deutschland"/>
  <Item mcc="232" shortdescr="Austria" fulldescr="Republik Oesterreich" langid="IDS_AT"/>
 </MccOnly>
 <MccOnly>
  <Item mcc="208" shortdescr="France" fulldescr="France"/>
  <Item mcc="262" shortdescr="Second" fulldescr="Second"/>
 </MccOnly>
 <MccMnc>
  <Region descr="France"><Item mcc="208" mnc="10" shortdescr="SFR" fulldescr="SFR"/></Region>
 </MccMnc>
</OperatorList>
)";

// Only the text of IDS_T varies, so a lookup of 262/01 tells which language file was read.
// IDS_MISSING stands in kList but in no language file, which leaves 262/04 with the list's own
// short name.
QByteArray langFile(const QString& telekom)
{
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n"
            "<item name=\"IDS_T\">" + telekom + "</item>\n"
            "<item name=\"IDS_AT\">Österreich</item>\n"
            "</language>\n").toUtf8();
}

// Puts the four texts in the order of the "item" column, so that one QCOMPARE checks them together
// and a failure shows the first that differs.
QStringList fields(const _ST_MCCMNC_ITEM& item)
{
    return {item.strShortDescr, item.strFullDescr, item.strRegion, item.strLangId};
}

// Goes through GetInstance() each time, so the first lookup after DestroyInstance() also reads the
// list. A test that needs other file content has to write it before that.
_ST_MCCMNC_ITEM lookup(const QString& mcc, const QString& mnc)
{
    return StatusBarOpListParse::GetInstance()->GetOperatorData(mcc, mnc);
}

QString calledLine(const char* function)
{
    return LogCapture::expect("%s: %s: called", kSrc, function);
}

// The section readers' lines carry the time in front of the source path, unlike those that
// calledLine() matches.
QString timedCalledLine(const char* function)
{
    return LogCapture::expect("%s: %s: %s: called", LogCapture::kTime, kSrc, function);
}

// The reader's own account of the first error in the bytes, in the form of
// the list's error lines ("Error:" or "Error: " in front).
QString errorLine(const QByteArray& content, const char* prefix)
{
    // Parsing the same bytes again gives the message and position without fixed texts that depend
    // on the Qt version. atEnd() also turns true at an error, so the loop stops there and the
    // reader still holds the position of the error.
    QXmlStreamReader reader(content);
    while (!reader.atEnd())
        reader.readNext();
    return QString::fromLatin1(prefix) + reader.errorString()
        + QStringLiteral(" at line %1, column %2").arg(reader.lineNumber()).arg(reader.columnNumber());
}
}

// Each test works on files it can change freely: the list is read only when the instance is first
// asked for, and init() and cleanup() both destroy the instance so that no table passes from one
// test to the next.
class TestOperatorList : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row too, so every row reads the list afresh.
    void init()
    {
        m_env.reset(new TestEnv);
        m_files.reset(new AppFolder);
        StatusBarOpListParse::DestroyInstance();
        // Texts read earlier stay in use when a language has no file, so those of a previous test
        // would otherwise answer in noLanguageFileKeepsTheListsNames().
        Change::m_languageHash.clear();
        // The language files are written only after this call; the lookups still find their texts,
        // so these are read later than the name is set.
        Change::SetLangName("en-us");
        m_files->write(kListFile, kList);
        m_files->write("plugins/StatusBarMgrPlugin/StatusBarMgrPlugin_en-us.lang", langFile("Telekom (en)"));
        m_files->write("plugins/StatusBarMgrPlugin/StatusBarMgrPlugin_de-de.lang", langFile("Telekom (de)"));
    }

    void cleanup()
    {
        StatusBarOpListParse::DestroyInstance();
        m_files.reset();
        // Without a directory at that path this does nothing, so it can run after every test.
        QDir(listPath()).removeRecursively();  // the folder of openFailure
        m_env.reset();
    }

    // ---- lookups ----

    void lookups_data()
    {
        QTest::addColumn<QString>("mcc");
        QTest::addColumn<QString>("mnc");
        QTest::addColumn<QStringList>("item");  // short, full, region, language id

        QTest::newRow("entry with a translated name")
            << "262" << "01" << QStringList{"Telekom (en)", "Telekom Deutschland", "Germany", "IDS_T"};
        QTest::newRow("translation missing: the list's name")
            << "262" << "04" << QStringList{"Vier", "Vier Mobil", "Germany", "IDS_MISSING"};
        // 99 is not listed under 262, so the country entry answers: the short name is its
        // shortdescr with the mnc behind it, "Germany" + "99", and the full name is the shortdescr
        // again, not the fulldescr "Deutschland".
        QTest::newRow("mcc only: country and mnc") << "262" << "99" << QStringList{"Germany99", "Germany", "", ""};
        // Codes are compared as text, so "1" misses the entry "01" and falls back to the country,
        // with the mnc appended as it was given.
        QTest::newRow("mnc 1 is not mnc 01") << "262" << "1" << QStringList{"Germany1", "Germany", "", ""};
        // A translated country name replaces the short name whole, with no mnc behind it; the full
        // name stays the untranslated shortdescr "Austria".
        QTest::newRow("mcc only with a language id: the translation")
            << "232" << "99" << QStringList{"Österreich", "Austria", "", "IDS_AT"};
        QTest::newRow("unknown mcc") << "999" << "01" << QStringList{"", "", "", ""};
        QTest::newRow("item before any region") << "204" << "04" << QStringList{"Early", "Early Bird", "", ""};
        // The region holds until the next Region start tag, so an item after the end tag of
        // Germany still belongs to Germany.
        QTest::newRow("region end tag changes nothing")
            << "262" << "03" << QStringList{"After", "After End Tag", "Germany", ""};
        QTest::newRow("next region") << "232" << "01" << QStringList{"A1", "A1 Telekom Austria", "Austria", ""};
        // Austria was the last region of the first section, but 208/01 comes before any region in
        // the second and gets none.
        QTest::newRow("each section starts without a region")
            << "208" << "01" << QStringList{"Orange", "Orange France", "", ""};
        // 262/07 is "Old" in the first section and "O2" in the second; the last one read counts.
        QTest::newRow("later item replaces the earlier")
            << "262" << "07" << QStringList{"O2", "Telefonica O2", "Germany", ""};
        // The entry exists, so there is no fallback to the country even though its names are
        // empty: the short name is not "Germany09".
        QTest::newRow("absent attributes are empty") << "262" << "09" << QStringList{"", "", "Germany", ""};
        QTest::newRow("codes longer than usual")
            << "26200000000000" << "000001" << QStringList{"Long", "Long Key", "Germany", ""};
        // Reading a list stops after its first MccOnly section, and France is only in the second,
        // so 208 has no country entry to fall back to.
        QTest::newRow("second MccOnly not read") << "208" << "99" << QStringList{"", "", "", ""};
        // The operator itself is listed, but in a MccMnc section behind the MccOnly ones.
        QTest::newRow("section after MccOnly not read") << "208" << "10" << QStringList{"", "", "", ""};
    }

    void lookups()
    {
        QFETCH(QString, mcc);
        QFETCH(QString, mnc);
        QFETCH(QStringList, item);
        QCOMPARE(fields(lookup(mcc, mnc)), item);
    }

    void translationFollowsTheLanguage()
    {
        QCOMPARE(lookup("262", "01").strShortDescr, QStringLiteral("Telekom (en)"));
        // The instance stays the same, so the translation is chosen at each lookup and not stored
        // with the entry when the list is read.
        Change::SetLangName("de-de");
        QCOMPARE(lookup("262", "01").strShortDescr, QStringLiteral("Telekom (de)"));
        Change::SetLangName("ar-sa");  // no file: the texts read before stay
        QCOMPARE(lookup("262", "01").strShortDescr, QStringLiteral("Telekom (de)"));
    }

    void noLanguageFileKeepsTheListsNames()
    {
        // Must come before the first lookup, as texts already read would outlive the file.
        m_files->remove("plugins/StatusBarMgrPlugin/StatusBarMgrPlugin_en-us.lang");
        QCOMPARE(fields(lookup("262", "01")), (QStringList{"Telekom", "Telekom Deutschland", "Germany", "IDS_T"}));
    }

    // ---- reading ----

    void readsOnceWithItsLines()
    {
        LogCapture log;
        StatusBarOpListParse* list = StatusBarOpListParse::GetInstance();
        QCOMPARE(StatusBarOpListParse::m_spInstance, list);
        QCOMPARE(list->GetLoadFileName(), QStringLiteral("OperatorList.xml"));
        QCOMPARE(log.count(calledLine("LoadFile")), 1);
        QCOMPARE(log.count(calledLine("readFile")), 1);
        QCOMPARE(log.count(calledLine("readOperatorList")), 1);
        // kList has three MccMnc sections; the third follows MccOnly and is not entered, hence two
        // calls.
        QCOMPARE(log.count(timedCalledLine("readMccMncInfo")), 2);
        QCOMPARE(log.count(timedCalledLine("readMccOnlyInfo")), 1);
        QVERIFY(log.lines(QtWarningMsg).isEmpty());

        // The file on disk now has no operators. That 262/07 still answers "O2" below shows that
        // the tables come from the first reading.
        m_files->write(kListFile, "<OperatorList><MccOnly/></OperatorList>");
        QCOMPARE(StatusBarOpListParse::GetInstance(), list);
        QCOMPARE(log.count(calledLine("LoadFile")), 1);
        QCOMPARE(lookup("262", "07").strShortDescr, QStringLiteral("O2"));
    }

    void destroyedInstanceReadsAgain()
    {
        QCOMPARE(lookup("262", "07").strShortDescr, QStringLiteral("O2"));
        // The new list has 262/07 only and no countries, so 262/01 must come back empty; any name
        // there would be left over from the old tables.
        m_files->write(kListFile, R"(<OperatorList><MccMnc><Region descr="X"/>
            <Item mcc="262" mnc="07" shortdescr="New"/></MccMnc><MccOnly/></OperatorList>)");
        LogCapture log;
        StatusBarOpListParse::DestroyInstance();
        QVERIFY(!StatusBarOpListParse::m_spInstance);
        QVERIFY(log.has(calledLine("ReleaseData")));
        // This lookup creates the new instance, which reads the file written above.
        QCOMPARE(lookup("262", "07").strShortDescr, QStringLiteral("New"));
        QCOMPARE(lookup("262", "01").strShortDescr, QString());
    }

    // LoadFile() on a living instance adds to its tables: new keys are added, equal keys replaced
    // and the rest kept.
    void laterFileAddsAndReplaces()
    {
        StatusBarOpListParse* list = StatusBarOpListParse::GetInstance();
        m_files->write("plugins/StatusBarMgrPlugin/Extra.xml", R"(<OperatorList><MccMnc>
            <Region descr="Italy"><Item mcc="222" mnc="01" shortdescr="TIM"/></Region>
            <Region descr="Germany"><Item mcc="262" mnc="07" shortdescr="O2 Extra"/></Region>
            </MccMnc><MccOnly/></OperatorList>)");
        // Takes a bare file name, looked up in the folder of the plugin.
        QVERIFY(list->LoadFile("Extra.xml"));
        QCOMPARE(list->GetLoadFileName(), QStringLiteral("Extra.xml"));
        QCOMPARE(lookup("222", "01").strShortDescr, QStringLiteral("TIM"));
        QCOMPARE(lookup("262", "07").strShortDescr, QStringLiteral("O2 Extra"));
        QCOMPARE(lookup("232", "01").strShortDescr, QStringLiteral("A1"));
        // Extra.xml has an empty MccOnly section, which leaves the countries of the first file in
        // place.
        QCOMPARE(lookup("262", "99").strShortDescr, QStringLiteral("Germany99"));
    }

    void furtherListsAreRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The end of MccOnly ends one list, not the document: a further OperatorList element is
        // read as well. The country comes from the first list and the operator from the second, so
        // both must have been read into the same tables.
        QTest::newRow("list after list") << QByteArray(R"(<root>
            <OperatorList><MccOnly><Item mcc="262" shortdescr="Germany"/></MccOnly></OperatorList>
            <OperatorList><MccMnc><Item mcc="262" mnc="01" shortdescr="T"/></MccMnc><MccOnly/></OperatorList>
            </root>)");
        // Here the second list is nested in the first, directly behind its MccOnly section.
        QTest::newRow("list right after MccOnly") << QByteArray(
            R"(<OperatorList><MccOnly><Item mcc="262" shortdescr="Germany"/></MccOnly><OperatorList>)"
            R"(<MccMnc><Item mcc="262" mnc="01" shortdescr="T"/></MccMnc><MccOnly/></OperatorList></OperatorList>)");
    }

    void furtherListsAreRead()
    {
        QFETCH(QByteArray, content);
        m_files->write(kListFile, content);
        QCOMPARE(lookup("262", "01").strShortDescr, QStringLiteral("T"));
        // 02 is in neither list, so "Germany" + "02" proves that the country of the first list
        // survived the second.
        QCOMPARE(lookup("262", "02").strShortDescr, QStringLiteral("Germany02"));
        QCOMPARE(StatusBarOpListParse::GetInstance()->GetLoadFileName(), QStringLiteral("OperatorList.xml"));
    }

    // A UTF-16 file whose text holds a carriage-return byte (U+010D is 0D 01).
    void utf16File()
    {
        const QString doc = QString::fromUtf8(R"(<?xml version="1.0" encoding="UTF-16"?>)"
                                              "\r\n<OperatorList><MccMnc><Region descr=\"Hrvatska\">\r\n"
                                              R"(<Item mcc="219" mnc="01" shortdescr="Hrvatski Telekom č"/>)"
                                              "</Region></MccMnc><MccOnly/></OperatorList>\r\n");
        // The codec writes the byte-order mark.
        m_files->write(kListFile, TextCodec::encode(doc, "UTF-16LE"));
        // The item has no fulldescr, so the full name is empty, while the č of the short name must
        // come through whole.
        QCOMPARE(fields(lookup("219", "01")), (QStringList{"Hrvatski Telekom č", "", "Hrvatska", ""}));
        QCOMPARE(StatusBarOpListParse::GetInstance()->GetLoadFileName(), QStringLiteral("OperatorList.xml"));
    }

    // ---- failures ----

    void missingFile()
    {
        m_files->remove(kListFile);
        LogCapture log;
        StatusBarOpListParse* list = StatusBarOpListParse::GetInstance();
        QVERIFY(log.has(QtDebugMsg, LogCapture::expect("%s: %s: File %s does not exist", kSrc, "LoadFile",
                                                       qPrintable(listPath()))));
        // The check for existence comes before any parsing, so the reader is never started.
        QVERIFY(!log.has(calledLine("readFile")));
        QCOMPARE(list->GetLoadFileName(), QString());
        QCOMPARE(fields(lookup("262", "01")), (QStringList{"", "", "", ""}));
        // No country table was filled either, so the fallback has nothing to give and the mnc
        // alone is not returned.
        QCOMPARE(fields(lookup("262", "99")), (QStringList{"", "", "", ""}));
        QVERIFY(!list->LoadFile("Absent.xml"));
    }

    void openFailure()
    {
        m_files->remove(kListFile);
        // A directory at the file's path passes the check for existence but cannot be opened for
        // reading, which leads to the second kind of failure.
        QVERIFY(QDir().mkpath(listPath()));
        LogCapture log;
        StatusBarOpListParse* list = StatusBarOpListParse::GetInstance();
        QVERIFY(log.has(QtDebugMsg, LogCapture::expect("%s: %s: Error open file:%s", kSrc, "LoadFile",
                                                       qPrintable(listPath()))));
        QCOMPARE(list->GetLoadFileName(), QString());
        QVERIFY(!list->LoadFile("OperatorList.xml"));
        QCOMPARE(lookup("262", "99").strShortDescr, QString());
    }

    void xmlErrors_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Also decides the form of the line: "Error:" with no space as a warning, or "Error: "
        // with a space as a debug message.
        QTest::addColumn<bool>("inSection");  // reported by a section's reader (warning)
        QTest::addColumn<QString>("before");  // short name of 262/01, read before the error

        // The wrong end tag comes before the first OperatorList, so nothing is read and the lookup
        // is empty.
        QTest::newRow("before the list") << QByteArray("<root><x></y><OperatorList><MccOnly/></OperatorList></root>")
                                         << false << "";
        // The item is complete before the wrong end tag, so it is already in the table when the
        // reader stops.
        QTest::newRow("in a MccMnc section") << QByteArray(R"(<OperatorList><MccMnc><Region descr="G">
            <Item mcc="262" mnc="01" shortdescr="T"/></Oops></MccMnc><MccOnly/></OperatorList>)")
                                            << true << "T";
        // The tag of 262/02 is never closed, so the error falls in the second section; 262/01 from
        // the first is kept.
        QTest::newRow("in a later MccMnc section") << QByteArray(R"(<OperatorList>
            <MccMnc><Item mcc="262" mnc="01" shortdescr="T"/></MccMnc>
            <MccMnc><Item mcc="262" mnc="02" shortdescr="V"</MccMnc><MccOnly/></OperatorList>)")
                                                  << true << "T";
        // The undeclared entity stands outside both sections, yet the error is still expected as a
        // warning, as from within a section.
        QTest::newRow("between sections") << QByteArray(R"(<OperatorList>
            <MccMnc><Item mcc="262" mnc="01" shortdescr="T"/></MccMnc>&bad;<MccOnly/></OperatorList>)")
                                         << true << "T";
        // The Item start tag has no end tag, so </MccOnly> does not match and the error falls
        // inside the country section.
        QTest::newRow("in the MccOnly section") << QByteArray(R"(<OperatorList>
            <MccMnc><Item mcc="262" mnc="01" shortdescr="T"/></MccMnc>
            <MccOnly><Item mcc="262" shortdescr="G"></MccOnly></OperatorList>)")
                                               << true << "T";
        // The list itself is complete; the unclosed <x> is found only at </root>, outside the
        // sections, hence a debug message.
        QTest::newRow("after the list") << QByteArray(R"(<root><OperatorList>
            <MccMnc><Item mcc="262" mnc="01" shortdescr="T"/></MccMnc><MccOnly/></OperatorList><x></root>)")
                                       << false << "T";
        // The root element is never closed, so the error is the early end of the document.
        QTest::newRow("unfinished document") << QByteArray(R"(<root><OperatorList>
            <MccMnc><Item mcc="262" mnc="01" shortdescr="T"/></MccMnc><MccOnly/></OperatorList>)")
                                            << false << "T";
    }

    void xmlErrors()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, inSection);
        QFETCH(QString, before);
        m_files->write(kListFile, content);
        LogCapture log;
        StatusBarOpListParse* list = StatusBarOpListParse::GetInstance();
        const QtMsgType type = inSection ? QtWarningMsg : QtDebugMsg;
        // Worked out from the same bytes the list reads, so message, line and column must agree
        // exactly.
        const QString line = errorLine(content, inSection ? "Error:" : "Error: ");
        QVERIFY2(log.has(type, line), qPrintable(line + "\nlogged:\n" + log.lines().join('\n')));
        // "Error:" is part of both forms, so this also rules out a second report of the same error
        // by the outer reader.
        QCOMPARE(log.matching("Error:").size(), 1);
        // The name is set only by a reading that ends without error, though entries read before
        // the error stay usable.
        QCOMPARE(list->GetLoadFileName(), QString());
        QCOMPARE(lookup("262", "01").strShortDescr, before);
        // The file has not changed, so a second reading meets the same error and fails again.
        QVERIFY(!list->LoadFile("OperatorList.xml"));
    }

    // ReleaseData() empties a living instance for good: lookups still answer, with empty items,
    // but a later LoadFile() has no tables to fill.
    void releasedTablesAnswerEmpty()
    {
        StatusBarOpListParse* list = StatusBarOpListParse::GetInstance();
        LogCapture log;
        list->ReleaseData();
        QVERIFY(log.has(QtDebugMsg, calledLine("ReleaseData")));
        QCOMPARE(fields(list->GetOperatorData("262", "01")), (QStringList{"", "", "", ""}));
        QCOMPARE(fields(list->GetOperatorData("262", "99")), (QStringList{"", "", "", ""}));
        // The file is intact; the load fails because the section reader finds its tables gone and
        // gives up with the warning checked next.
        QVERIFY(!list->LoadFile("OperatorList.xml"));
        QVERIFY(log.has(QtWarningMsg, LogCapture::expect("%s: %s: %s: pre condition failed", LogCapture::kTime, kSrc,
                                                         "readMccMncInfo")));
        QCOMPARE(fields(list->GetOperatorData("262", "01")), (QStringList{"", "", "", ""}));
        list->ReleaseData();  // twice is harmless
    }

private:
    // Created before m_files and released after it, so the application folder lives entirely
    // within the test environment.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppFolder> m_files;
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestOperatorList)
#include "tst_oplist.moc"
