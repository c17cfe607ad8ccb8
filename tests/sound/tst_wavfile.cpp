/*
 * Builds small WAV files in memory and compares what WavFile::Parse reads from their headers with
 * fixed expectations. Each test slot has a slot of the same name ending in _data that fills a
 * table, and Qt Test runs the test once per row. The rows fall into three groups: headers that are
 * taken, bytes that are refused, and data chunks whose claimed size differs from what the file
 * holds. Parse gets the bytes at hand and the file's size separately, so a header can be read
 * before the rest of the file.
 */
#include "WavBytes.h"
#include "WavFile.h"

#include <QtTest>

using WavBytes::chunk;
using WavBytes::format;
using WavBytes::riff;

// A column of a type of one's own needs a Qt metatype. The macro has to stand outside any
// namespace and before the first addColumn of the type.
Q_DECLARE_METATYPE(WavFormat::Encoding)

namespace {
// 64 bytes divide evenly into frames of 1, 2, 4, 8 and 32 bytes but not of 6, so just the 24-bit
// stereo row loses a rest.
const QByteArray kSamples(64, '\x11');
}

class TestWavFile : public QObject {
    Q_OBJECT
private slots:
    void taken_data();
    void taken();
    void refused_data();
    void refused();
    void dataCutToTheFile_data();
    void dataCutToTheFile();
};

// Files of the layouts a sound output takes: what their header says.
void TestWavFile::taken_data()
{
    // The values streamed into a row must follow the order and the exact types of these columns.
    // The usual dataOffset of 44 is 12 bytes of RIFF header, 8 + 16 of the format chunk and 8 of
    // the data chunk's header.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<WavFormat::Encoding>("encoding");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("frameBytes");
    QTest::addColumn<int>("dataOffset");
    QTest::addColumn<int>("dataBytes");
    const QByteArray data = chunk("data", kSamples);
    QTest::newRow("16-bit mono") << riff({chunk("fmt ", format(1, 1, 8000, 16)), data})
                                 << WavFormat::Signed16 << 1 << 8000 << 2 << 44 << 64;
    QTest::newRow("8-bit stereo") << riff({chunk("fmt ", format(1, 2, 22050, 8)), data})
                                  << WavFormat::Unsigned8 << 2 << 22050 << 2 << 44 << 64;
    // A frame is 2 channels of 3 bytes, so 64 bytes hold 10 whole frames, 60 bytes, and the last 4
    // are left out.
    QTest::newRow("24-bit stereo, whole frames only") << riff({chunk("fmt ", format(1, 2, 48000, 24)), data})
                                                      << WavFormat::Signed24 << 2 << 48000 << 6 << 44 << 60;
    QTest::newRow("32-bit") << riff({chunk("fmt ", format(1, 1, 44100, 32)), data})
                            << WavFormat::Signed32 << 1 << 44100 << 4 << 44 << 64;
    QTest::newRow("float") << riff({chunk("fmt ", format(3, 2, 44100, 32)), data})
                           << WavFormat::Float32 << 2 << 44100 << 8 << 44 << 64;
    QTest::newRow("A-law") << riff({chunk("fmt ", format(6, 1, 8000, 8)), data})
                           << WavFormat::ALaw << 1 << 8000 << 1 << 44 << 64;
    QTest::newRow("mu-law") << riff({chunk("fmt ", format(7, 1, 8000, 8)), data})
                            << WavFormat::MuLaw << 1 << 8000 << 1 << 44 << 64;
    // The extensible format chunk has 40 bytes instead of 16, which moves the samples from 44 to
    // 68. The encoding then comes from the subformat inside it.
    QTest::newRow("extensible PCM") << riff({chunk("fmt ", WavBytes::extensible(1, 2, 48000, 16)), data})
                                    << WavFormat::Signed16 << 2 << 48000 << 4 << 68 << 64;
    QTest::newRow("extensible float") << riff({chunk("fmt ", WavBytes::extensible(3, 1, 96000, 32)), data})
                                      << WavFormat::Float32 << 1 << 96000 << 4 << 68 << 64;
    // Chunks of other kinds are stepped over, with the pad byte of an odd size.
    QTest::newRow("odd chunk before the format")
        << riff({chunk("LIST", "abc"), chunk("fmt ", format(1, 1, 8000, 16)), chunk("fact", "1234"), data})
        << WavFormat::Signed16 << 1 << 8000 << 2 << 68 << 64;
    QTest::newRow("empty data") << riff({chunk("fmt ", format(1, 1, 8000, 16)), chunk("data", QByteArray())})
                                << WavFormat::Signed16 << 1 << 8000 << 2 << 44 << 0;
    // This row and the next sit on the upper limits, 32 channels and a rate of 384000; the refused
    // rows go one past each.
    QTest::newRow("most channels") << riff({chunk("fmt ", format(1, 32, 8000, 8)), data})
                                   << WavFormat::Unsigned8 << 32 << 8000 << 32 << 44 << 64;
    QTest::newRow("highest rate") << riff({chunk("fmt ", format(1, 1, 384000, 16)), data})
                                  << WavFormat::Signed16 << 1 << 384000 << 2 << 44 << 64;
}

void TestWavFile::taken()
{
    QFETCH(QByteArray, bytes);
    WavFormat parsed;
    QVERIFY(WavFile::Parse(bytes, bytes.size(), &parsed));
    QTEST(parsed.encoding, "encoding");
    QTEST(parsed.channels, "channels");
    // QTEST needs the very type of the column, so fields of another integer type are cast to int.
    QTEST(int(parsed.rate), "rate");
    QTEST(parsed.frameBytes, "frameBytes");
    QTEST(int(parsed.dataOffset), "dataOffset");
    QTEST(int(parsed.dataBytes), "dataBytes");
}

// Bytes that are no WAV, or one of a layout no sound output takes as it is.
void TestWavFile::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray fmt = chunk("fmt ", format(1, 1, 8000, 16));
    const QByteArray data = chunk("data", kSamples);
    const QByteArray good = riff({fmt, data});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("RIFF alone") << QByteArray("RIFF");
    QTest::newRow("text") << QByteArray("RIFF but not really a sound file\n");
    // The replacement works on a copy, since later rows still cut pieces from the good file. Bytes
    // 8 to 11 hold the form type.
    QTest::newRow("other RIFF form") << QByteArray(good).replace(8, 4, "AVI ");
    QTest::newRow("no data chunk") << riff({fmt});
    QTest::newRow("data before format") << riff({data, fmt});
    QTest::newRow("no format") << riff({data});
    // The format's 16 bytes start at offset 20, so 30 bytes keep 10 of them. The next row's 40
    // bytes end inside the data chunk's header, after its name and before its size.
    QTest::newRow("header cut in the format") << good.left(30);
    QTest::newRow("header cut before the data") << good.left(40);
    QTest::newRow("short format") << riff({chunk("fmt ", format(1, 1, 8000, 16).left(14)), data});
    QTest::newRow("format larger than the file") << riff({chunk("fmt ", format(1, 1, 8000, 16), 4000)});
    // The format's body starts at 20, and 20 + 0xFFFFFFF0 wraps to 4 in 32 bits. An end computed
    // that way would seem to lie within the file.
    QTest::newRow("format past the end of the size field") << riff({chunk("fmt ", format(1, 1, 8000, 16), 0xFFFFFFF0)});
    QTest::newRow("two formats") << riff({fmt, fmt, data});
    QTest::newRow("ADPCM") << riff({chunk("fmt ", format(2, 1, 8000, 4, 256)), data});
    QTest::newRow("64-bit float") << riff({chunk("fmt ", format(3, 1, 8000, 64)), data});
    QTest::newRow("12-bit PCM") << riff({chunk("fmt ", format(1, 1, 8000, 12, 2)), data});
    QTest::newRow("16-bit A-law") << riff({chunk("fmt ", format(6, 1, 8000, 16)), data});
    // The block align of 2 is given outright, so that the missing channels are the reason for the
    // refusal and not a frame size of 0.
    QTest::newRow("no channels") << riff({chunk("fmt ", format(1, 0, 8000, 16, 2)), data});
    QTest::newRow("too many channels") << riff({chunk("fmt ", format(1, 33, 8000, 8)), data});
    QTest::newRow("rate 0") << riff({chunk("fmt ", format(1, 1, 0, 16)), data});
    QTest::newRow("rate too high") << riff({chunk("fmt ", format(1, 1, 384001, 16)), data});
    // Two channels of 2 bytes make a frame of 4, which a block align of 3 contradicts.
    QTest::newRow("frame size that is no frame") << riff({chunk("fmt ", format(1, 2, 8000, 16, 3)), data});
    QTest::newRow("block align 0") << riff({chunk("fmt ", format(1, 1, 8000, 16, 0)), data});
    QTest::newRow("extensible, unknown GUID")
        << riff({chunk("fmt ", WavBytes::extensible(1, 1, 8000, 16, QByteArray(14, 'x'))), data});
    // Of the 40 bytes 30 are left, which ends the chunk within the subformat GUID that starts at
    // byte 24.
    QTest::newRow("extensible, cut short") << riff({chunk("fmt ", WavBytes::extensible(1, 1, 8000, 16).left(30)), data});
    QTest::newRow("extensible of ADPCM") << riff({chunk("fmt ", WavBytes::extensible(2, 1, 8000, 16)), data});
    QTest::newRow("chunk size running past everything") << riff({chunk("LIST", "ab", 0xFFFFFFFF), fmt, data});
}

void TestWavFile::refused()
{
    QFETCH(QByteArray, bytes);
    WavFormat parsed;
    // A mark that no valid header could give, as 32 channels are the most. It must survive,
    // because a refused parse leaves the caller's channel count as it was.
    parsed.channels = 99;
    QVERIFY(!WavFile::Parse(bytes, bytes.size(), &parsed));
    QCOMPARE(parsed.channels, 99);
}

// A data chunk that claims more than the file holds, up to the largest size
// there is, plays what the file has: the header's fields are used only
// within the file.
void TestWavFile::dataCutToTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("fileBytes");
    QTest::addColumn<int>("dataBytes");
    const QByteArray fmt = chunk("fmt ", format(1, 1, 8000, 16));
    const QByteArray head = riff({fmt, chunk("data", kSamples, 0xFFFFFFFF)});
    QTest::newRow("largest size") << head << qint64(head.size()) << 64;
    // One byte less leaves 63 bytes of samples; with frames of 2 bytes, 62 of them count.
    QTest::newRow("odd rest") << head.left(head.size() - 1) << qint64(head.size() - 1) << 62;
    QTest::newRow("no samples yet") << head.left(44) << qint64(44) << 0;
    // Only the first bytes were read; the rest of the file is there.
    QTest::newRow("longer file than its head") << head.left(44) << qint64(10044) << 10000;
    // Here the chunk's own size is the smaller bound: the 100 bytes after it are in the file but
    // are no samples.
    QTest::newRow("file longer than the chunk") << riff({fmt, chunk("data", kSamples)}) + QByteArray(100, 'x')
                                               << qint64(44 + 64 + 100) << 64;
}

void TestWavFile::dataCutToTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, fileBytes);
    WavFormat parsed;
    QVERIFY(WavFile::Parse(bytes, fileBytes, &parsed));
    QCOMPARE(int(parsed.dataOffset), 44);
    QTEST(int(parsed.dataBytes), "dataBytes");
}

// Parsing needs no application object or event loop, so none is created.
QTEST_APPLESS_MAIN(TestWavFile)
#include "tst_wavfile.moc"
