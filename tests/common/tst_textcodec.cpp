// Text in named encodings as the checker, the operator list generator and
// the tests' fixtures read and write it: the same bytes on Qt 5 and Qt 6.
#include "TextCodec.h"

#include <QtTest>

namespace {
// "a" and c with caron (U+010D).
const QString kText = QString::fromUtf8("a\xC4\x8D");
}

// Qt Test runs each slot that has a _data twin once per row, and QFETCH picks up the columns by
// name and type. encodes() holds both directions against the same fixed bytes, so an error in
// encode cannot be hidden by a matching one in decode.
class TestTextCodec : public QObject {
    Q_OBJECT

private slots:
    void encodes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8") << QByteArray("UTF-8") << QByteArray::fromHex("61c48d");
        // The mark ff fe comes first, then each unit with its low byte first: 0061 becomes 61 00
        // and 010d becomes 0d 01.
        QTest::newRow("UTF-16, marked, little-endian") << QByteArray("UTF-16") << QByteArray::fromHex("fffe61000d01");
        QTest::newRow("UTF-16LE, marked") << QByteArray("UTF-16LE") << QByteArray::fromHex("fffe61000d01");
        // The lower-case name has to be found too, so the lookup must not depend on case.
        QTest::newRow("UTF-16BE, marked") << QByteArray("utf-16be") << QByteArray::fromHex("feff0061010d");
        QTest::newRow("UTF-32, marked") << QByteArray("UTF-32") << QByteArray::fromHex("fffe0000610000000d010000");
        QTest::newRow("Latin-2") << QByteArray("ISO-8859-2") << QByteArray::fromHex("61e8");
    }
    void encodes()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, bytes);
        QVERIFY(TextCodec::isKnown(name));
        QCOMPARE(TextCodec::encode(kText, name), bytes);
        // Read back, the mark left out.
        QCOMPARE(TextCodec::decode(bytes, name), kText);
    }

    void unknownName()
    {
        QVERIFY(!TextCodec::isKnown("no-such-encoding"));
        // QByteArray's == treats null and empty alike, so this asks for no bytes without saying
        // which of the two comes back. For decode the difference matters: null means an unknown
        // name.
        QCOMPARE(TextCodec::encode(kText, "no-such-encoding"), QByteArray());
        QVERIFY(TextCodec::decode("abc", "no-such-encoding").isNull());
        // A known name and no bytes: an empty text, not a null one.
        QVERIFY(!TextCodec::decode(QByteArray(), "UTF-8").isNull());
    }

    void byteOrderMarks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("UTF-8") << QByteArray::fromHex("efbbbf3c") << QByteArray("UTF-8");
        QTest::newRow("UTF-16LE") << QByteArray::fromHex("fffe3c00") << QByteArray("UTF-16LE");
        QTest::newRow("UTF-16BE") << QByteArray::fromHex("feff003c") << QByteArray("UTF-16BE");
        // This mark begins with ff fe, the whole UTF-16LE mark, so the longer one must win;
        // otherwise these bytes would be taken for UTF-16LE.
        QTest::newRow("UTF-32LE") << QByteArray::fromHex("fffe00003c000000") << QByteArray("UTF-32LE");
        QTest::newRow("none") << QByteArray("<?xml") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void byteOrderMarks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, encoding);
        QCOMPARE(TextCodec::byteOrderMarkEncoding(bytes), encoding);
    }

    void strictUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ASCII") << QByteArray("abc") << true;
        QTest::newRow("two-byte letter") << QByteArray::fromHex("61c48d") << true;
        QTest::newRow("empty") << QByteArray() << true;
        // e8 opens a three-byte sequence, but 62 is no continuation byte.
        QTest::newRow("Latin-1 byte") << QByteArray::fromHex("61e862") << false;
        QTest::newRow("cut off at the end") << QByteArray::fromHex("61c4") << false;
        QTest::newRow("three-byte sequence cut off") << QByteArray::fromHex("e282") << false;
    }
    void strictUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QCOMPARE(TextCodec::isUtf8(bytes), utf8);
    }

    void streamReadsUtf8()
    {
        QByteArray bytes = QByteArray::fromHex("61c48d0a");
        // The stream reads through the pointer, so bytes must outlive it. The encoding is set
        // before the first read; readLine() drops the 0a.
        QTextStream in(&bytes);
        TextCodec::useUtf8(in);
        QCOMPARE(in.readLine(), kText);
    }
};

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
