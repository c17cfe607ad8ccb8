// The converter that the build runs: its rules on small provider databases
// (names, countries Qt has no locale for, pairs of several providers, bad
// network ids, language ids) and its failures, which leave no list behind.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
// What one run of the converter left behind. The default exit code of -1 stays when the process
// does not finish in time, so such a run passes neither a check for 0 nor one for 1.
struct Run {
    int exitCode = -1;
    QString output;  // standard output and error
    QByteArray list;
    // Kept apart from the bytes: an empty list file still counts as written, although list is
    // empty too.
    bool written = false;
};

// Items of the list: "mcc/mnc=short|full|region|langid" for MccMnc,
// "mcc=short|full" for MccOnly, in file order.
QStringList items(const QByteArray& list)
{
    // Flattens the XML in one pass. Nesting is not checked: an Item takes its meaning from the
    // MccOnly and Region start tags read before it.
    QStringList out;
    QXmlStreamReader xml(list);
    // The latest Region's descr, carried over to the items that follow. It is not cleared at the
    // end tag, so an item outside its region would show the previous country.
    QString region;
    // Set at the first MccOnly and not cleared again, so the MccMnc items have to come before it
    // to be read as pairs.
    bool mccOnly = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // An absent attribute reads as an empty string. A pair without a langid therefore ends in
        // a bare "|", as in "262/01=T|T|Germany|".
        const auto v = [&a](const char* name) { return a.value(QLatin1String(name)).toString(); };
        if (xml.name() == QLatin1String("MccOnly"))
            mccOnly = true;
        else if (xml.name() == QLatin1String("Region"))
            region = a.value("descr").toString();
        else if (xml.name() == QLatin1String("Item") && mccOnly)
            out << v("mcc") + "=" + v("shortdescr") + "|" + v("fulldescr");
        else if (xml.name() == QLatin1String("Item"))
            out << v("mcc") + "/" + v("mnc") + "=" + v("shortdescr") + "|" + v("fulldescr") + "|" + region + "|"
                    + v("langid");
    }
    // Broken XML, an empty list included, yields a single error item, so the comparison fails with
    // the parser's reason in view.
    return xml.hasError() ? QStringList{"XML error: " + xml.errorString()} : out;
}

// Puts the countries between the root tags as they are, without escaping or checking, which lets a
// test pass in deliberately broken XML.
QByteArray database(const QByteArray& countries)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<serviceproviders format=\"2.0\">\n" + countries
        + "</serviceproviders>\n";
}
}

// Each test feeds a database and a language id file to convert(), which runs the real converter
// process and returns a Run. The rule tests need exit code 0 and compare the list, the failure
// tests need 1, a telling message and no list file.
class TestOperatorListConverter : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the country elements, the language id file and the expected items. The
    // expected pairs stand first, grouped by country in database order, and the mcc items follow.
    void rules_data()
    {
        QTest::addColumn<QByteArray>("countries");
        QTest::addColumn<QByteArray>("langIds");
        QTest::addColumn<QStringList>("items");

        // The database says "Deutschland" but "Germany" is expected in both kinds of item: for a
        // code Qt knows, the database's name is not used.
        QTest::newRow("Qt's English name for the code")
            << QByteArray(R"(<country code="de"><name>Deutschland</name>
                <provider><name>T</name><gsm><network-id mcc="262" mnc="01"/></gsm></provider></country>)")
            << QByteArray() << QStringList{"262/01=T|T|Germany|", "262=Germany|Germany"};
        // The French name comes first in the file, yet the one without xml:lang wins.
        QTest::newRow("code Qt lacks: the database's name")
            << QByteArray(R"(<country code="zz"><name xml:lang="fr">Atlantide</name><name>Atlantis</name>
                <provider><name>Sea</name><gsm><network-id mcc="901" mnc="70"/></gsm></provider></country>)")
            << QByteArray() << QStringList{"901/70=Sea|Sea|Atlantis|", "901=Atlantis|Atlantis"};
        // With neither source of a name, the code stands in for it in upper case: zz becomes ZZ.
        QTest::newRow("code Qt lacks, no name: the code")
            << QByteArray(R"(<country code="zz">
                <provider><name>Sea</name><gsm><network-id mcc="901" mnc="70"/></gsm></provider></country>)")
            << QByteArray() << QStringList{"901/70=Sea|Sea|ZZ|", "901=ZZ|ZZ"};
        // The short name is "Drei", the first without xml:lang. The full name is "Drei (Three)",
        // so English names compete for it, while the German one is longer still and loses. A
        // provider with nothing but a German name uses that for both.
        QTest::newRow("names: first default-language one, the longest as full name")
            << QByteArray(R"(<country code="at"><name>Austria</name>
                <provider><name xml:lang="de">Drei Österreich GmbH</name><name>Drei</name>
                  <name xml:lang="en">Drei (Three)</name>
                  <gsm><network-id mcc="232" mnc="05"/></gsm></provider>
                <provider><name xml:lang="de">Nur Deutsch</name>
                  <gsm><network-id mcc="232" mnc="07"/></gsm></provider></country>)")
            << QByteArray()
            << QStringList{"232/05=Drei|Drei (Three)|Austria|", "232/07=Nur Deutsch|Nur Deutsch|Austria|",
                           "232=Austria|Austria"};
        // For 262/03 the primary Owner displaces the earlier Reseller, but a second primary does
        // not displace the first. No primary claims 262/07, so Reseller keeps it against Later.
        QTest::newRow("pair of several providers: the first, the primary one before it")
            << QByteArray(R"(<country code="de"><name>Germany</name>
                <provider><name>Reseller</name><gsm><network-id mcc="262" mnc="03"/>
                  <network-id mcc="262" mnc="07"/></gsm></provider>
                <provider primary="true"><name>Owner</name><gsm><network-id mcc="262" mnc="03"/></gsm></provider>
                <provider primary="true"><name>Second owner</name><gsm><network-id mcc="262" mnc="03"/></gsm></provider>
                <provider><name>Later</name><gsm><network-id mcc="262" mnc="07"/></gsm></provider></country>)")
            << QByteArray()
            << QStringList{"262/03=Owner|Owner|Germany|", "262/07=Reseller|Reseller|Germany|",
                           "262=Germany|Germany"};
        // 234/50 appears once, under Guernsey, whose provider comes first. It still counts for
        // both countries when the mcc is named: Jersey lists two networks against one, so 234 is
        // Jersey. Counting just the chosen pairs would give a tie and Guernsey.
        QTest::newRow("pair of two countries: in the chosen provider's")
            << QByteArray(R"(<country code="gg"><name>Guernsey</name>
                <provider><name>Wave</name><gsm><network-id mcc="234" mnc="50"/></gsm></provider></country>
                <country code="je"><name>Jersey</name>
                <provider><name>JT</name><gsm><network-id mcc="234" mnc="50"/></gsm></provider>
                <provider><name>Sure</name><gsm><network-id mcc="234" mnc="55"/></gsm></provider></country>)")
            << QByteArray()
            << QStringList{"234/50=Wave|Wave|Guernsey|", "234/55=Sure|Sure|Jersey|", "234=Jersey|Jersey"};
        // In 234 Britain has two networks against one and wins. In 235 each country has one, so
        // Guernsey wins by coming first in the database.
        QTest::newRow("mcc named after the country with most networks, ties to the first")
            << QByteArray(R"(<country code="gg"><name>Guernsey</name>
                <provider><name>A</name><gsm><network-id mcc="234" mnc="01"/></gsm></provider>
                <provider><name>C</name><gsm><network-id mcc="235" mnc="01"/></gsm></provider></country>
                <country code="gb"><name>Britain</name>
                <provider><name>B</name><gsm><network-id mcc="234" mnc="02"/><network-id mcc="234" mnc="03"/>
                  <network-id mcc="235" mnc="02"/></gsm></provider></country>)")
            << QByteArray()
            << QStringList{"234/01=A|A|Guernsey|", "235/01=C|C|Guernsey|", "234/02=B|B|United Kingdom|",
                           "234/03=B|B|United Kingdom|", "235/02=B|B|United Kingdom|",
                           "234=United Kingdom|United Kingdom", "235=Guernsey|Guernsey"};
        // 090 and 90 stay two different pairs, so the mnc must not be handled as a number. Skipped
        // are a one-digit mnc, a two-digit mcc, the non-decimal 0x1 and an id without mnc.
        // Greenland has no gsm network and so adds no item.
        QTest::newRow("mnc kept as written, bad network ids skipped, cdma ignored")
            << QByteArray(R"(<country code="us"><name>United States</name>
                <provider><name>P</name><gsm><network-id mcc="310" mnc="090"/><network-id mcc="310" mnc="90"/>
                  <network-id mcc="310" mnc="9"/><network-id mcc="31" mnc="01"/><network-id mcc="310" mnc="0x1"/>
                  <network-id mcc="310"/></gsm><cdma><name>CDMA</name><sid value="1"/></cdma></provider>
                </country><country code="gl"><name>Greenland</name>
                <provider><name>Only CDMA</name><cdma><sid value="2"/></cdma></provider></country>)")
            << QByteArray()
            << QStringList{"310/090=P|P|United States|", "310/90=P|P|United States|",
                           "310=United States|United States"};
        // Comment lines, blank lines, runs of spaces and trailing comments must not disturb the
        // parsing. 262/01 has no line of its own and keeps an empty language id.
        QTest::newRow("language ids")
            << QByteArray(R"(<country code="de"><name>Germany</name>
                <provider><name>T</name><gsm><network-id mcc="262" mnc="01"/></gsm></provider>
                <provider><name>V</name><gsm><network-id mcc="262" mnc="02"/></gsm></provider></country>)")
            << QByteArray("# comment line\n\n262 02   IDS_V  # trailing comment\n")
            << QStringList{"262/01=T|T|Germany|", "262/02=V|V|Germany|IDS_V", "262=Germany|Germany"};
    }

    void rules()
    {
        QFETCH(QByteArray, countries);
        QFETCH(QByteArray, langIds);
        QFETCH(QStringList, items);
        const Run run = convert(database(countries), langIds);
        // Checked before the list, so that a failed run shows the converter's own message instead
        // of an XML error.
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        // The fetched variable hides the helper of the same name, hence the leading "::".
        QCOMPARE(::items(run.list), items);
    }

    // Covers what items() cannot show: sections without items, and the summary line. The three
    // network ids are 01, 1x and 01 again; 1x is skipped and the other two are the same pair,
    // which leaves one distinct pair.
    void sectionPerCountryAndCounts()
    {
        const Run run = convert(database(R"(<country code="de"><name>Germany</name>
            <provider><name>T</name><gsm><network-id mcc="262" mnc="01"/><network-id mcc="262" mnc="1x"/>
            </gsm></provider><provider><name>C</name><gsm><network-id mcc="262" mnc="01"/></gsm></provider>
            </country><country code="gl"><name>Greenland</name></country>)"),
                                "262 01 IDS_T\n");
        QCOMPARE(run.exitCode, 0);
        // Counted in the raw text, because a country without networks still gets its MccMnc
        // section, here with an empty Region.
        QCOMPARE(run.list.count("<MccMnc>"), 2);
        QVERIFY(run.list.contains("<Region descr=\"Greenland\"/>"));
        QVERIFY2(run.output.contains("oplistgen: 3 network ids (1 skipped), 1 distinct pairs, 2 countries, 1 MCCs, "
                                     "1 language ids"),
                 qPrintable(run.output));
    }

    // Each row names a piece of the message rather than the whole of it, which leaves the rest of
    // the wording free.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("db");
        QTest::addColumn<QByteArray>("langIds");
        QTest::addColumn<QString>("message");

        // A valid database holding just 262 01, so that in the rows using it the language id file
        // is what fails.
        const QByteArray good = database(R"(<country code="de"><name>Germany</name>
            <provider><name>T</name><gsm><network-id mcc="262" mnc="01"/></gsm></provider></country>)");
        // The country is left open, so the closing root tag that database() appends does not
        // match.
        QTest::newRow("broken database")
            << database("<country code=\"de\"><name>Germany</name>") << QByteArray() << "at line";
        // Well-formed XML with another root element, passed without database(), which would have
        // added the right root.
        QTest::newRow("not a provider database") << QByteArray("<other/>") << QByteArray()
                                                << "not a provider database";
        QTest::newRow("no network ids") << database("<country code=\"de\"><name>Germany</name></country>")
                                       << QByteArray() << "lists no network ids";
        QTest::newRow("language id of an unknown pair") << good << QByteArray("262 02 IDS_X\n")
                                                       << "line 1: 262 02 is not in the database";
        QTest::newRow("language id line without an id") << good << QByteArray("\n262 01\n")
                                                       << "line 2: expected \"mcc mnc id\"";
    }

    void failures()
    {
        QFETCH(QByteArray, db);
        QFETCH(QByteArray, langIds);
        QFETCH(QString, message);
        const Run run = convert(db, langIds);
        // Exactly 1, so a run that timed out and kept -1 does not pass for a reported failure.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(message), qPrintable(run.output));
        QVERIFY(!run.written);
    }

    void missingInput()
    {
        // The language id file is still written, though empty, so the database is the one input
        // that is absent.
        const Run run = convert(QByteArray(), QByteArray(), false);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains("cannot open"), qPrintable(run.output));
        QVERIFY(!run.written);
    }

    // Starts the process directly, since convert() passes all three paths each time. The channels
    // stay separate here, which pins the usage text to standard error.
    void wrongArguments()
    {
        QProcess process;
        process.start(QStringLiteral(CANOPY_OPLISTGEN), {"one"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardError().contains("usage: oplistgen"));
    }

private:
    // Runs the converter in a scratch folder; without writeDb the database is absent.
    static Run convert(const QByteArray& db, const QByteArray& langIds, bool writeDb = true)
    {
        // Everything needed is copied into the Run before returning, because the folder and the
        // list in it are deleted with dir.
        Run run;
        QTemporaryDir dir;
        const QString dbPath = dir.filePath("serviceproviders.xml");
        const QString idsPath = dir.filePath("langids.txt");
        const QString listPath = dir.filePath("OperatorList.xml");
        if (writeDb)
            write(dbPath, db);
        write(idsPath, langIds);
        QProcess process;
        // Has to be set before the start. Messages are then found in output whichever stream they
        // were printed to.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(CANOPY_OPLISTGEN), {dbPath, idsPath, listPath});
        // Also false when the program could not be started. The Run goes back with its defaults,
        // and its exit code of -1 fails the test.
        if (!process.waitForFinished(30000))
            return run;
        run.exitCode = process.exitCode();
        run.output = QString::fromLocal8Bit(process.readAll());
        QFile list(listPath);
        run.written = list.exists();
        if (list.open(QIODevice::ReadOnly))
            run.list = list.readAll();
        return run;
    }

    static void write(const QString& path, const QByteArray& content)
    {
        // The file is closed when this object goes out of scope, so the content is on disk before
        // the converter starts.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
};

// No GUI application is needed: the tests work with processes, files and XML.
QTEST_GUILESS_MAIN(TestOperatorListConverter)
#include "tst_oplistgen.moc"
