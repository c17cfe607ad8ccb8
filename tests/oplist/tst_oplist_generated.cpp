// The operator list the build converts from the provider database: read
// through StatusBarOpListParse, it answers every network id of the database
// on this machine, keeps MNCs as written, and names known operators and
// countries; the shipped language files translate the annotated operators.
#include "AppFolder.h"
#include "Change.h"
#include "StatusBarOpListParse.h"
#include "TestEnv.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

namespace {
// Relative to the application folder and ending in a slash, so that a file name can be added
// directly.
const QString kFolder = QStringLiteral("plugins/StatusBarMgrPlugin/");

// A file that cannot be read gives empty bytes, the same as an empty file, so callers check for
// emptiness.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One network id of the database: the pair and who lists it.
struct Listing {
    // Kept as text, since the leading zeros of a code are part of it.
    QString mcc;
    QString mnc;
    QStringList providerNames;  // every language
    QString countryCode;
};

// The separator keeps pairs apart that would otherwise run together: "31/0410" and "310/410"
// differ, while both join to "310410".
QString key(const QString& mcc, const QString& mnc)
{
    return mcc + '/' + mnc;
}

// serviceproviders.xml read on its own, independently of the converter.
QVector<Listing> readDatabase(const QByteArray& content)
{
    // One pass that carries the current country and the current provider's names along, and
    // appends a listing at each network id. The names must therefore come before the ids within a
    // provider.
    QVector<Listing> listings;
    QXmlStreamReader xml(content);
    // The open elements from the root inwards, needed to tell a provider's name from another
    // element's name.
    QStringList path;
    QString country;
    QStringList names;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            path.removeLast();
        if (!xml.isStartElement())
            continue;
        // Taken before the element itself is pushed. For the root the index is -1, for which
        // value() returns an empty string.
        const QString parent = path.value(path.size() - 1);
        path << xml.name().toString();
        if (xml.name() == QLatin1String("country")) {
            country = xml.attributes().value("code").toString();
        } else if (xml.name() == QLatin1String("provider")) {
            // A new provider starts without the names of the one before.
            names.clear();
        } else if (xml.name() == QLatin1String("name") && parent == QLatin1String("provider")) {
            // This reads on past </name>, so the loop never sees that end tag and the path has to
            // be shortened by hand. Otherwise it would grow with each name and later parents would
            // be wrong.
            names << xml.readElementText().trimmed();
            path.removeLast();
        } else if (xml.name() == QLatin1String("network-id")) {
            listings.append({xml.attributes().value("mcc").toString(), xml.attributes().value("mnc").toString(),
                             names, country});
        }
    }
    // A database read halfway counts as unread, so that the check in initTestCase() fails and no
    // test runs on part of the pairs.
    return xml.hasError() ? QVector<Listing>() : listings;
}

// The MccMnc items (as "mcc/mnc"), section count and MccOnly MCCs of the generated file.
struct ListContent {
    // A list and not a set, so that a pair written twice shows up in the count.
    QStringList pairs;
    int sections = 0;
    int regionsWithoutName = 0;
    QSet<QString> mccOnly;
    QStringList langIds;
};

ListContent readList(const QByteArray& content)
{
    ListContent list;
    QXmlStreamReader xml(content);
    // Both kinds of section hold elements called Item, so this flag decides where one belongs.
    bool inMccOnly = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("MccOnly"))
            inMccOnly = false;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("MccMnc")) {
            ++list.sections;
        } else if (xml.name() == QLatin1String("MccOnly")) {
            inMccOnly = true;
        } else if (xml.name() == QLatin1String("Region") && a.value("descr").isEmpty()) {
            // Counts an absent descr too, since value() is empty for both.
            ++list.regionsWithoutName;
        } else if (xml.name() == QLatin1String("Item") && inMccOnly) {
            list.mccOnly.insert(a.value("mcc").toString());
        } else if (xml.name() == QLatin1String("Item")) {
            // Reached outside MccOnly alone, because the branch above has taken the items in
            // there.
            list.pairs << key(a.value("mcc").toString(), a.value("mnc").toString());
            if (!a.value("langid").isEmpty())
                list.langIds << a.value("langid").toString();
        }
    }
    // On an error all counts are zero and the lists empty, which the comparisons with the database
    // then reject.
    return xml.hasError() ? ListContent() : list;
}

_ST_MCCMNC_ITEM lookup(const QString& mcc, const QString& mnc)
{
    return StatusBarOpListParse::GetInstance()->GetOperatorData(mcc, mnc);
}
}

// Compares three views of the same networks: the database parsed here, the generated XML parsed
// here and the answers of the reader. The first two are loaded once, the reader is started anew
// for each test.
class TestGeneratedOperatorList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_listings = readDatabase(readAll(QStringLiteral(CANOPY_PROVIDER_DB)));
        QVERIFY(!m_listings.isEmpty());
        // A pair several providers list collects them in database order. Their mcc and mnc are
        // equal, so tests take those from the first.
        for (const Listing& l : qAsConst(m_listings))
            m_byPair[key(l.mcc, l.mnc)].append(l);
        m_list = readAll(QStringLiteral(CANOPY_OPERATOR_LIST));
        QVERIFY(!m_list.isEmpty());
    }

    void init()
    {
        // Writes the generated list and no language file, so names come back as the converter
        // wrote them until shipLanguageFiles() is called.
        m_env.reset(new TestEnv);
        m_files.reset(new AppFolder);
        m_files->write(kFolder + "OperatorList.xml", m_list);
        StatusBarOpListParse::DestroyInstance();
        // Static texts of an earlier test would otherwise still translate names here.
        Change::m_languageHash.clear();
        Change::SetLangName("en-us");
    }

    void cleanup()
    {
        StatusBarOpListParse::DestroyInstance();
        m_files.reset();
        m_env.reset();
    }

    void readsWithoutError()
    {
        // The reader sets this name once the whole file has been read without an XML error, so the
        // comparison stands for success.
        QCOMPARE(StatusBarOpListParse::GetInstance()->GetLoadFileName(), QStringLiteral("OperatorList.xml"));
    }

    // Names untranslated here: no language file is in the folder.
    void everyDatabasePairNamesOneOfItsProviders()
    {
        for (auto it = m_byPair.cbegin(); it != m_byPair.cend(); ++it) {
            const Listing& first = it.value().first();
            const _ST_MCCMNC_ITEM item = lookup(first.mcc, first.mnc);
            QStringList names;
            // Any name in any language by any provider of the pair will do; which of them is
            // chosen is the matter of knownPairs().
            for (const Listing& l : it.value())
                names << l.providerNames;
            QVERIFY2(names.contains(item.strShortDescr), qPrintable(it.key() + ": " + item.strShortDescr));
            QVERIFY2(names.contains(item.strFullDescr), qPrintable(it.key() + ": " + item.strFullDescr));
            // The country fallback answers with an empty region, so a region proves that the pair
            // has an entry of its own.
            QVERIFY2(!item.strRegion.isEmpty(), qPrintable(it.key()));
        }
    }

    void listHoldsExactlyTheDatabasesPairs()
    {
        const ListContent list = readList(m_list);
        const QSet<QString> pairs(list.pairs.cbegin(), list.pairs.cend());
        // The set drops repeats: were 262/01 listed twice, the list would be one longer than the
        // set.
        QCOMPARE(list.pairs.size(), pairs.size());  // one item per pair
        const QStringList expected = m_byPair.keys();
        QCOMPARE(pairs, QSet<QString>(expected.cbegin(), expected.cend()));
    }

    void oneSectionPerCountryAndAnMccOnlyPerMcc()
    {
        const ListContent list = readList(m_list);
        // Counted in a pass of its own, since m_listings knows nothing of a country without a
        // network id, and such a country has a section too.
        int databaseCountries = 0;
        QXmlStreamReader xml(readAll(QStringLiteral(CANOPY_PROVIDER_DB)));
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("country"))
                ++databaseCountries;
        }
        QCOMPARE(list.sections, databaseCountries);
        QCOMPARE(list.regionsWithoutName, 0);
        QSet<QString> mccs;
        for (const Listing& l : qAsConst(m_listings))
            mccs.insert(l.mcc);
        QCOMPARE(list.mccOnly, mccs);
    }

    // The MCC-only answer names a country that has networks under that MCC.
    void everyMccNamesOneOfItsCountries()
    {
        QHash<QString, QSet<QString>> regions;  // mcc -> regions of its pairs
        // Asks the reader for the country names, because the database pass keeps codes alone.
        for (const Listing& l : qAsConst(m_listings))
            regions[l.mcc].insert(lookup(l.mcc, l.mnc).strRegion);
        for (auto it = regions.cbegin(); it != regions.cend(); ++it) {
            // An mnc of 9999 stands for one without an entry, so the answer comes from the
            // MCC-only table: for 262, "Germany" in full and "Germany9999" in short.
            const _ST_MCCMNC_ITEM item = lookup(it.key(), "9999");
            QVERIFY2(it.value().contains(item.strFullDescr), qPrintable(it.key() + ": " + item.strFullDescr));
            QCOMPARE(item.strShortDescr, item.strFullDescr + "9999");
            QCOMPARE(item.strRegion, QString());
        }
    }

    // "262"+"01" is not "262"+"1": an MNC without its zeros is not the entry.
    void leadingZerosKept()
    {
        int checked = 0;
        for (auto it = m_byPair.cbegin(); it != m_byPair.cend(); ++it) {
            const Listing& l = it.value().first();
            QString bare = l.mnc;
            // Keeps the last digit: "01" becomes "1", "090" becomes "90" and "00" becomes "0".
            while (bare.size() > 1 && bare.startsWith('0'))
                bare.remove(0, 1);
            // Skips codes without leading zeros, and those whose bare form is a network of its own
            // and so rightly has an entry.
            if (bare == l.mnc || m_byPair.contains(key(l.mcc, bare)))
                continue;
            ++checked;
            QVERIFY(!lookup(l.mcc, l.mnc).strRegion.isEmpty());
            const _ST_MCCMNC_ITEM item = lookup(l.mcc, bare);
            // No region means that the bare code missed the entry and fell back to the country.
            QVERIFY2(item.strRegion.isEmpty(), qPrintable(it.key()));
            QCOMPARE(item.strShortDescr, item.strFullDescr + bare);
        }
        // Without this the test would pass even if the database had no code to try.
        QVERIFY(checked > 0);
    }

    // As serviceproviders.xml of this machine lists them.
    void knownPairs_data()
    {
        QTest::addColumn<QString>("mcc");
        QTest::addColumn<QString>("mnc");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("region");

        QTest::newRow("one provider") << "213" << "03" << "Andorra Telecom (Mobiland)" << "Andorra";
        // The provider listed first gives the name unless one of them is marked primary, which is
        // what the next rows vary.
        QTest::newRow("first of two") << "262" << "01" << "T-Mobile(Telekom)" << "Germany";
        QTest::newRow("first of three, none primary") << "262" << "02" << "Bild Mobil" << "Germany";
        // The primary mark outweighs the order: two providers come before this one.
        QTest::newRow("primary, listed third") << "262" << "03" << "E-Plus" << "Germany";
        QTest::newRow("two primaries: the first") << "440" << "11" << "NTTdocomo" << "Japan";
        QTest::newRow("three-digit mnc") << "310" << "410" << "AT&T" << "United States";
        // Three digits with the zero in front; written as "90" it would be another key.
        QTest::newRow("three-digit mnc with a zero") << "310" << "090" << "AT&T" << "United States";
        // Name and region must come from the same listing, since each of the two countries has its
        // own.
        QTest::newRow("listed by two countries") << "234" << "50" << "Wave Telecom" << "Guernsey";
        QTest::newRow("default-language name") << "250" << "02" << "Megafon" << "Russia";
        QTest::newRow("name without xml:lang, not the German one") << "232" << "10" << "Drei (3)" << "Austria";
    }

    void knownPairs()
    {
        QFETCH(QString, mcc);
        QFETCH(QString, mnc);
        QFETCH(QString, name);
        QFETCH(QString, region);
        const _ST_MCCMNC_ITEM item = lookup(mcc, mnc);
        QCOMPARE(item.strShortDescr, name);
        // Without a language file, short and full name are the same text.
        QCOMPARE(item.strFullDescr, name);
        QCOMPARE(item.strRegion, region);
    }

    void knownCountries_data()
    {
        QTest::addColumn<QString>("mcc");
        QTest::addColumn<QString>("country");
        QTest::newRow("one country") << "262" << "Germany";
        // Several countries use this mcc; the one with the most networks under it gives the name.
        QTest::newRow("shared by four, most networks") << "234" << "United Kingdom";
        QTest::newRow("shared by two, most networks") << "250" << "Russia";
        QTest::newRow("several mccs, one country") << "311" << "United States";
    }

    void knownCountries()
    {
        QFETCH(QString, mcc);
        QFETCH(QString, country);
        // The full name is compared because the short one has "9999" after it.
        QCOMPARE(lookup(mcc, "9999").strFullDescr, country);
    }

    void translatedNames_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("mcc");
        QTest::addColumn<QString>("mnc");
        QTest::addColumn<QString>("name");

        QTest::newRow("en-us") << "en-us" << "262" << "01" << "Telekom";
        QTest::newRow("de-de") << "de-de" << "262" << "01" << "Telekom Deutschland";
        QTest::newRow("ar-sa") << "ar-sa" << "420" << "01" << QString::fromUtf8("الاتصالات السعودية");
        // The en-us file has no text for this id, so the name from the list remains.
        QTest::newRow("text missing in en-us") << "en-us" << "420" << "01" << "STC";
        // Without a language id there is nothing to look up, so ar-sa changes nothing.
        QTest::newRow("pair without a language id") << "ar-sa" << "420" << "03" << "Mobily";
    }

    void translatedNames()
    {
        QFETCH(QString, lang);
        QFETCH(QString, mcc);
        QFETCH(QString, mnc);
        QFETCH(QString, name);
        // The files must be in place before the language is chosen and the first name looked up.
        shipLanguageFiles();
        Change::SetLangName(lang);
        QCOMPARE(lookup(mcc, mnc).strShortDescr, name);
    }

    // Every language id of the list has a text in some shipped language.
    void languageIdsHaveTexts()
    {
        const QStringList ids = readList(m_list).langIds;
        QVERIFY(!ids.isEmpty());
        // The files are joined because a text in one of the languages is enough.
        QString shipped;
        for (const char* lang : {"en-us", "de-de", "ar-sa"})
            shipped += QString::fromUtf8(readAll(shippedFile(lang)));
        // The quotes make the match exact: IDS_T would otherwise be found inside IDS_TX.
        for (const QString& id : ids)
            QVERIFY2(shipped.contains("\"" + id + "\""), qPrintable(id));
    }

private:
    // The file in the application's own tree, from which shipLanguageFiles() copies into the
    // test's folder.
    static QString shippedFile(const char* lang)
    {
        return QStringLiteral(CANOPY_APP_DIR "/plugins/StatusBarMgrPlugin/StatusBarMgrPlugin_%1.lang").arg(lang);
    }

    void shipLanguageFiles()
    {
        for (const char* lang : {"en-us", "de-de", "ar-sa"})
            m_files->write(kFolder + QStringLiteral("StatusBarMgrPlugin_%1.lang").arg(lang), readAll(shippedFile(lang)));
    }

    // This, m_byPair and m_list are filled once and then only read; the two pointers below are
    // renewed for each test.
    QVector<Listing> m_listings;
    QHash<QString, QVector<Listing>> m_byPair;
    QByteArray m_list;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppFolder> m_files;
};

QTEST_GUILESS_MAIN(TestGeneratedOperatorList)
#include "tst_oplist_generated.moc"
