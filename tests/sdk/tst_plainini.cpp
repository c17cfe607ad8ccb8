// The settings file format on byte buffers: every name and value reads back
// exactly, and a file written by hand keeps its meaning.
#include "AwkwardSettings.h"
#include "PlainIniFormat.h"

#include <QtTest>

using sdk::PlainIniFormat;

namespace {

// (section, key) -> value, as a map keyed the way the store looks values up.
using Entries = QList<QStringList>;

// The keys come from settingsKey, as in the store, and insert replaces: of two entries with the
// same section and key the later one stays. An entry must hold three texts, because at() has no
// fallback for a missing one.
QSettings::SettingsMap mapOf(const Entries& entries)
{
    QSettings::SettingsMap map;
    for (const QStringList& e : entries)
        map.insert(PlainIniFormat::settingsKey(e.at(0), e.at(1)), e.at(2));
    return map;
}

}

// The tests run in both directions: from names and values through encode and back, and from
// hand-written bytes through decode to the entries they should mean. The last one goes through
// QSettings itself.
class TestPlainIni : public QObject {
    Q_OBJECT

private slots:
    // tst_sdk takes its rows from the same function, so a name added there is tried on the bytes
    // alone here and on the whole store there.
    void awkwardNamesAndValuesReadBackExactly_data() { addAwkwardSettingsRows(); }

    void awkwardNamesAndValuesReadBackExactly()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // With a neighbour in a plain section before and after, so that a
        // name that breaks the syntax shows by moving either of them.
        const Entries entries = {{"aaa", "plain", "1"}, {section, key, value}, {"zzz", "plain", "2"}};
        const QSettings::SettingsMap map = mapOf(entries);
        const QByteArray bytes = PlainIniFormat::encode(map);
        // Comparing whole maps also catches an extra key or a lost neighbour, not just a wrong
        // value.
        QCOMPARE(PlainIniFormat::decode(bytes), map);
        // The escaped names stand for exactly the names given.
        QCOMPARE(PlainIniFormat::unescapeName(PlainIniFormat::escapeName(section)), section);
        QCOMPARE(PlainIniFormat::unescapeName(PlainIniFormat::escapeName(key)), key);
        QCOMPARE(PlainIniFormat::unescapeValue(PlainIniFormat::escapeValue(value)), value);
    }

    void allAwkwardNamesInOneFileStayApart()
    {
        // Every row, and every row with its section and key swapped, each
        // with a value of its own: no two names may meet in one.
        QSettings::SettingsMap map;
        // Counts the distinct pairs apart from the map. A row whose section equals its key gives
        // one pair twice, and both the set and the map then hold it once.
        QSet<QPair<QString, QString>> names;
        int n = 0;
        for (const AwkwardSetting& s : awkwardSettings()) {
            // The running number makes values differ even where two rows share one, so a mix-up
            // cannot pass unseen.
            map.insert(PlainIniFormat::settingsKey(s.section, s.key), s.value + QString::number(++n));
            map.insert(PlainIniFormat::settingsKey(s.key, s.section), s.value + QString::number(++n));
            names << qMakePair(s.section, s.key) << qMakePair(s.key, s.section);
        }
        // Distinct names give distinct map keys.
        QCOMPARE(map.size(), names.size());
        QCOMPARE(PlainIniFormat::decode(PlainIniFormat::encode(map)), map);
    }

    void handWrittenFileKeepsItsMeaning_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Entries>("entries");
        // The carriage return belongs to the line end: the value is "common", without a trailing
        // \r.
        QTest::newRow("plain, CRLF")
            << QByteArray("[customize]\r\noperator=common\r\nadaptertype=_de\r\n")
            << Entries{{"customize", "operator", "common"}, {"customize", "adaptertype", "_de"}};
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Startup]\ninit=true\n")
                                         << Entries{{"Startup", "init", "true"}};
        QTest::newRow("comments and blank lines")
            << QByteArray("; a comment\n# another\n\n  [language]  \n  ; indented comment\nactive=_en\n")
            << Entries{{"language", "active", "_en"}};
        // The key is trimmed but the value is not: "  key  = value " gives "key" and " value ".
        QTest::newRow("spaces around the key, the value as written")
            << QByteArray("[a]\n  key  = value \n") << Entries{{"a", "key", " value "}};
        QTest::newRow("keys before any section") << QByteArray("top=1\n[s]\nk=2\n")
                                                 << Entries{{"", "top", "1"}, {"s", "k", "2"}};
        // The value is all that follows the first equals sign. The INI format built into QSettings
        // would make a list of the text with a comma.
        QTest::newRow("comma, semicolon, quotes in values")
            << QByteArray("[SysConfig]\nlang1=German, Standard\nv=\"a;b\" # c\n")
            << Entries{{"SysConfig", "lang1", "German, Standard"}, {"SysConfig", "v", "\"a;b\" # c"}};
        QTest::newRow("windows path") << QByteArray("[p]\ndir=C:\\Users\\me\\udder\\Temp\n")
                                      << Entries{{"p", "dir", "C:\\Users\\me\\udder\\Temp"}};
        // A percent sign with no valid escape after it stands for itself: "zz" is not a pair of
        // hex digits.
        QTest::newRow("percent that is no escape") << QByteArray("[100%]\n50%=half%\n%zz=1\n")
                                                   << Entries{{"100%", "50%", "half%"}, {"100%", "%zz", "1"}};
        QTest::newRow("names with a slash") << QByteArray("[a/b]\nc/d=1\n") << Entries{{"a/b", "c/d", "1"}};
        QTest::newRow("UTF-8") << QByteArray("[SysConfig]\nlang1=Espa\xC3\xB1ol\n")
                               << Entries{{"SysConfig", "lang1", QString::fromUtf8("Español")}};
        const QString espanol = QString::fromUtf8("Español");
        // The byte F1 followed by "o" is not valid UTF-8, so the line is read as Latin-1. That
        // goes for the section line too.
        QTest::newRow("Latin-1") << QByteArray("[Espa\xF1ol]\nlang1=Espa\xF1ol\nx=\xFF\xFE\n")
                                 << Entries{{espanol, "lang1", espanol}, {espanol, "x", QString::fromLatin1("\xFF\xFE")}};
        // The encoding is chosen line by line. The "e" after \x9F and \xDF is written \x65 because
        // a C++ hex escape would take a plain "e" as one more digit.
        QTest::newRow("one Latin-1 line among UTF-8 lines")
            << QByteArray("[s]\na=Gr\xC3\xBC\xC3\x9F\x65\nb=Gr\xFC\xDF\x65\n")
            << Entries{{"s", "a", QString::fromUtf8("Grüße")}, {"s", "b", QString::fromUtf8("Grüße")}};
        QTest::newRow("UTF-8 cut short is Latin-1") << QByteArray("[s]\na=x\xC3\n")
                                                    << Entries{{"s", "a", QString::fromLatin1("x\xC3")}};
        // ED A0 80 would be the surrogate D800, which UTF-8 forbids, so the three bytes become
        // three Latin-1 characters.
        QTest::newRow("encoded surrogate is not UTF-8") << QByteArray("[s]\na=\xED\xA0\x80\n")
                                                        << Entries{{"s", "a", QString::fromLatin1("\xED\xA0\x80")}};
        QTest::newRow("lines without an equals sign are skipped") << QByteArray("[s]\njunk\n[broken\nk=v\n")
                                                                  << Entries{{"s", "k", "v"}};
    }

    void handWrittenFileKeepsItsMeaning()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Entries, entries);
        const QSettings::SettingsMap map = PlainIniFormat::decode(bytes);
        QCOMPARE(map, mapOf(entries));
        // Written back and read again: the same.
        QCOMPARE(PlainIniFormat::decode(PlainIniFormat::encode(map)), map);
    }

    void plainFileIsWrittenBackByteForByte()
    {
        // The bytes must already have the shape encode gives: keys without a section first, a
        // blank line before each section, sections and keys in sorted order, UTF-8 and plain line
        // feeds.
        const QByteArray bytes("top=1\n"
                               "\n[customize]\nadaptertype=_de\noperator=common\n"
                               "\n[language]\nactive=_en\nname=Espa\xC3\xB1ol, 100% \"x\"\n");
        QCOMPARE(PlainIniFormat::encode(PlainIniFormat::decode(bytes)), bytes);
    }

    void escapesOnlyWhatNeedsEscaping()
    {
        QCOMPARE(PlainIniFormat::escapeName(QStringLiteral("a b\\c\"d")), QStringLiteral("a b\\c\"d"));
        // Spaces at either end of a name must be escaped because decode trims them. The slash is
        // escaped as well.
        QCOMPARE(PlainIniFormat::escapeName(QStringLiteral(" a/b ")), QStringLiteral("%20a%2Fb%20"));
        // A lone surrogate has no UTF-8 form, so its code unit is written as four hex digits.
        QCOMPARE(PlainIniFormat::escapeName(QString(QChar(0xD800))), QStringLiteral("%uD800"));
        // The same characters stay plain in a value, which runs from the first equals sign to the
        // end of the line.
        QCOMPARE(PlainIniFormat::escapeValue(QStringLiteral(" a;b=c#d ")), QStringLiteral(" a;b=c#d "));
    }

    void theRegisteredFormatReadsThroughQSettings()
    {
        QTemporaryDir dir;
        QFile f(dir.path() + "/SysConfig.dat");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[SysConfig]\nlang1=Espa\xC3\xB1ol\nlang2=German, Standard\n");
        f.close();
        QSettings s(f.fileName(), PlainIniFormat::format());
        QCOMPARE(s.value(PlainIniFormat::settingsKey("SysConfig", "lang1")).toString(), QString::fromUtf8("Español"));
        // The comma must not split the text: a value read as a list of two would give an empty
        // toString().
        QCOMPARE(s.value(PlainIniFormat::settingsKey("SysConfig", "lang2")).toString(),
                 QStringLiteral("German, Standard"));
    }
};

QTEST_GUILESS_MAIN(TestPlainIni)
#include "tst_plainini.moc"
