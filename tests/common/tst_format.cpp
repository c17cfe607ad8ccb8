// Speed and data-volume formatting with caller-supplied unit tables.
#include "AppFolder.h"
#include "CommonUtils.h"
#include "LogCapture.h"
#include "TestEnv.h"

#include <QLocale>
#include <QtTest>

namespace {
// Checks how CommonUtils turns a number into text by means of a unit table. A row holds a unit
// text, a divisor, a bound and a language id. A row qualifies when the value is greater than its
// bound; the last qualifying row wins, and the first row serves when none does. The tests feed
// this ascending table, a reversed one, one with language ids and an empty one, and compare the
// exact text. The argument moves the KB bound: with 1023 the value 1024 becomes 1.00 KB, with 1024
// it stays in B.
QVector<TagUnits> bytes(unsigned long long kbBound = 1023)
{
    return {{"B", 1, 0, ""}, {"KB", 1024, kbBound, ""}, {"MB", 1048576, 1048575, ""}};
}
}

class TestFormat : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and each data row, so no row sees
    // the TestEnv of the one before.
    void init() { m_env.reset(new TestEnv); }
    void cleanup() { m_env.reset(); }

    void ascendingTable_data()
    {
        QTest::addColumn<unsigned long long>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero keeps the first row") << 0ULL << "0.00 B";
        QTest::newRow("at the KB bound") << 1023ULL << "1023.00 B";
        QTest::newRow("just above it") << 1024ULL << "1.00 KB";
        QTest::newRow("rounded to two decimals") << 1536ULL << "1.50 KB";
        QTest::newRow("one MB") << 1048576ULL << "1.00 MB";
        QTest::newRow("beyond the last bound") << 5ULL * 1073741824ULL << "5120.00 MB";
        // 2^64 - 1 divided by 1048576 is just under 17592186044416, and two decimals round it up.
        QTest::newRow("largest value") << 18446744073709551615ULL << "17592186044416.00 MB";
    }

    void ascendingTable()
    {
        QFETCH(unsigned long long, value);
        QFETCH(QString, text);
        QCOMPARE(CommonUtils::SpeedFluxToString(bytes(), value, "TstFormat"), text);
    }

    void boundEqualToTheValueDoesNotQualify()
    {
        QCOMPARE(CommonUtils::SpeedFluxToString(bytes(1024), 1024, "TstFormat"), QStringLiteral("1024.00 B"));
    }

    void descendingTableTakesTheLastQualifyingRow()
    {
        const QVector<TagUnits> down = {{"MB", 1048576, 1048575, ""}, {"KB", 1024, 1023, ""}, {"B", 1, 0, ""}};
        QCOMPARE(CommonUtils::SpeedFluxToString(down, 2097152, "TstFormat"), QStringLiteral("2097152.00 B"));
        // Zero is not greater than the B bound of 0 either, so the first row is used, here MB.
        QCOMPARE(CommonUtils::SpeedFluxToString(down, 0, "TstFormat"), QStringLiteral("0.00 MB"));
    }

    void decimalPointWhateverTheLocale()
    {
        // German writes a decimal comma, so formatting through the default locale would give 1,50
        // KB.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(CommonUtils::SpeedFluxToString(bytes(), 1536, "TstFormat"), QStringLiteral("1.50 KB"));
        QLocale::setDefault(QLocale::c());
    }

    void unitTextsFromTheLanguageFile()
    {
        AppFolder app;
        app.write("plugins/TstFormat/TstFormat_en-us.lang",
                  "<l><item name=\"IDS_KBPS\">kbit/s</item><item name=\"IDS_BPS\">bit/s</item></l>");
        const QVector<TagUnits> rates = {{"ignored", 1, 0, "IDS_BPS"}, {"", 1000, 999, "IDS_KBPS"},
                                         {"", 1000000, 999999, "IDS_MISSING"}};
        // 2500 exceeds 999 but not 999999, so the middle row divides by 1000.
        QCOMPARE(CommonUtils::SpeedFluxToString(rates, 2500, "TstFormat"), QStringLiteral("2.50 kbit/s"));
        QCOMPARE(CommonUtils::SpeedUnitToString(rates, "TstFormat"), QStringLiteral("bit/s"));
        // An id the file lacks leaves the number and one space.
        QCOMPARE(CommonUtils::SpeedFluxToString(rates, 3000000, "TstFormat"), QStringLiteral("3.00 "));
    }

    void emptyTable()
    {
        LogCapture log;
        QCOMPARE(CommonUtils::SpeedFluxToString({}, 5, "TstFormat"), QString());
        QCOMPARE(CommonUtils::SpeedUnitToString({}, "TstFormat"), QString());
        const char* src = "src/core/common/CommonUtils";
        // The whole list is compared: one line from SpeedFluxToString, none from
        // SpeedUnitToString.
        QCOMPARE(log.lines(), QStringList({LogCapture::expect("%s: %s: %s: Entered", LogCapture::kTime, src,
                                                              "SpeedFluxToString")}));
    }

    void unitOfTheFirstRow()
    {
        QCOMPARE(CommonUtils::SpeedUnitToString(bytes(), "TstFormat"), QStringLiteral("B"));
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
