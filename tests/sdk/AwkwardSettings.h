// Section names, key names and values that a settings file could mistake for
// its own syntax or fail to hold, for the format's and the store's tests.
#ifndef CANOPY_TEST_AWKWARDSETTINGS_H
#define CANOPY_TEST_AWKWARDSETTINGS_H

#include <QList>
#include <QString>
#include <QtTest>

// Supplies section, key and value texts that strain a settings file's syntax or encoding, as a
// list for direct loops or as rows of a data-driven test. Both forms come from one table, so a
// case added there reaches the tests that use either.
struct AwkwardSetting {
    // Becomes the row's name in the test output. It points to a string literal, so copies of the
    // struct can share it.
    const char* tag;
    QString section;
    QString key;
    QString value;
};

inline QList<AwkwardSetting> awkwardSettings()
{
    // Each is half of a surrogate pair. QString can hold one alone, but it has no valid UTF-8
    // form, so plain conversion to UTF-8 and back would lose it.
    const QChar loneHigh(0xD800), loneLow(0xDC00);
    return {
        {"slash", "a/b", "c/d/", "/"},
        {"backslash", "a\\b", "\\k\\", "\\"},
        {"equals", "a=b", "=k=", "=v="},
        {"open bracket", "[a", "[k", "["},
        {"close bracket", "a]", "k]", "]"},
        {"in brackets", "[a]", "[k]", "[v]"},
        {"semicolon", ";a", ";k", ";v"},
        {"hash", "#a", "#k", "#v"},
        {"percent", "100%", "%41", "%"},
        {"escape look-alikes", "%uD800", "%25%", "\\uD800\\n\\"},
        {"leading and trailing spaces", "  a ", " k  ", "  v  "},
        {"white space at the ends", QString("\ta") + QChar(0x00A0), QChar(0x3000) + QString("k\t"), "\tv\t"},
        {"only spaces", " ", "  ", " "},
        {"double quote", "\"a\"", "k\"", "\"v"},
        {"line breaks", "a\nb", "k\r\n", "v\r\nw\n\r"},
        {"empty section", "", "k", "v"},
        {"empty key", "s", "", "v"},
        {"both names empty", "", "", "v"},
        {"empty value", "s", "k", ""},
        {"lone surrogates", loneHigh + QString("a"), "k" + QString(loneLow), loneLow + QString("v") + loneHigh},
        {"byte-order marks first", QChar(0xFEFF) + QString("a"), QChar(0xFEFF) + QString("k"), QChar(0xFEFF) + QString("v")},
        {"swapped byte-order marks first", QChar(0xFFFE) + QString("a"), QChar(0xFFFE) + QString("k"),
         QChar(0xFFFE) + QString("v")},
        {"non-ASCII", QString::fromUtf8("Grüße"), QString::fromUtf8("日本"), QString::fromUtf8("مرحبا 😀 Español")},
    };
}

// The same as a QTest table with the columns section, key and value.
inline void addAwkwardSettingsRows()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The values are streamed in the order in which the columns were added.
    for (const AwkwardSetting& s : awkwardSettings())
        QTest::newRow(s.tag) << s.section << s.key << s.value;
}

#endif
