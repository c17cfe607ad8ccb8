// The connection-settings plug-in's reading of the provider database: which
// provider and APN a network, or a SIM's IMSI, gets.
#include "ProviderDatabase.h"
#include "TestEnv.h"

#include <QtTest>

namespace {
// Looks up networks and IMSIs in a fixed provider file and compares the provider, APN and login
// that come back. The table-driven tests pair each input with the expected result, where an empty
// text means that nothing is found. The last test turns to a path without a file and to XML that
// breaks off.
QString fixture()
{
    return QStringLiteral(CANOPY_PROVIDERS_FILE);
}
}

class TestProviders : public QObject {
    Q_OBJECT

private slots:
    void networkGetsItsInternetApn_data();
    void networkGetsItsInternetApn();
    void imsiTriesThreeDigitsThenTwo_data();
    void imsiTriesThreeDigitsThenTwo();
    void missingOrBrokenDatabaseGivesNone();
};

void TestProviders::networkGetsItsInternetApn_data()
{
    QTest::addColumn<QString>("mcc");
    QTest::addColumn<QString>("mnc");
    QTest::addColumn<QString>("provider");  // empty: none found
    QTest::addColumn<QString>("apn");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("the primary provider before an earlier one, its first internet APN, trimmed")
        << "262" << "01" << "Home Operator" << "home.internet" << "home" << "secret";
    QTest::newRow("an APN with several usages") << "262" << "02" << "Only Brand" << "only.internet" << "" << "";
    QTest::newRow("no APN for the internet") << "262" << "03" << "" << "" << "" << "";
    QTest::newRow("the MNC as written: 2 is not 02") << "262" << "2" << "" << "" << "" << "";
    QTest::newRow("a three-digit MNC") << "310" << "410" << "Three Digits" << "three.internet" << "" << "";
    QTest::newRow("an unknown network") << "999" << "99" << "" << "" << "" << "";
}

void TestProviders::networkGetsItsInternetApn()
{
    QFETCH(QString, mcc);
    QFETCH(QString, mnc);
    QFETCH(QString, provider);
    QFETCH(QString, apn);
    QFETCH(QString, user);
    QFETCH(QString, password);
    ProviderApn found;
    // An empty provider column means the lookup must fail. The four comparisons below then want
    // empty fields, so a failed lookup may not leave part of a result behind.
    QCOMPARE(ProviderDatabase::find(fixture(), mcc, mnc, &found), !provider.isEmpty());
    QCOMPARE(found.provider, provider);
    QCOMPARE(found.apn, apn);
    QCOMPARE(found.user, user);
    QCOMPARE(found.password, password);
}

void TestProviders::imsiTriesThreeDigitsThenTwo_data()
{
    QTest::addColumn<QString>("imsi");
    QTest::addColumn<QString>("apn");
    // 262021234567890 is tried as 262/021 first and then as 262/02, whose APN is only.internet.
    // The next row already matches with three digits, as 310/410.
    QTest::newRow("two-digit MNC") << "262021234567890" << "only.internet";
    QTest::newRow("three-digit MNC") << "310410123456789" << "three.internet";
    // 26202 holds the digits of a known network but no subscriber number, and that is not enough
    // for a match.
    QTest::newRow("too short") << "26202" << "";
    QTest::newRow("no IMSI") << "" << "";
}

void TestProviders::imsiTriesThreeDigitsThenTwo()
{
    QFETCH(QString, imsi);
    QFETCH(QString, apn);
    ProviderApn found;
    QCOMPARE(ProviderDatabase::findForImsi(fixture(), imsi, &found), !apn.isEmpty());
    QCOMPARE(found.apn, apn);
}

void TestProviders::missingOrBrokenDatabaseGivesNone()
{
    TestEnv env;
    ProviderApn found;
    QVERIFY(!ProviderDatabase::find(env.userData() + QStringLiteral("none.xml"), QStringLiteral("262"),
                                    QStringLiteral("01"), &found));
    // The text ends inside the apn element, after a matching network and an APN value. The lookup
    // must still fail, and the value "a" must not show up in the result.
    env.writeFile(QStringLiteral("broken.xml"), "<serviceproviders><country><provider><name>A</name><gsm>"
                                                "<network-id mcc=\"262\" mnc=\"01\"/><apn value=\"a\">");
    QVERIFY(!ProviderDatabase::find(env.userData() + QStringLiteral("broken.xml"), QStringLiteral("262"),
                                    QStringLiteral("01"), &found));
    QVERIFY(found.apn.isEmpty());
}

QTEST_GUILESS_MAIN(TestProviders)
#include "tst_providers.moc"
