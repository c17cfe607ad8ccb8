// Hashing, ciphers and encodings: known-answer vectors of the standards
// (FIPS 180-4, SP 800-67, SP 800-20, RFC 4648), the string cipher's text
// format, its helpers, the identity hash and the Base64 result codes.
#include "Base64.h"
#include "CommonUtils.h"
#include "CryptoCipher.h"
#include "CryptoText.h"
#include "LogCapture.h"
#include "Sha256.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Chosen for const arrays. It makes no copy, so the pointer is valid only while the array lives
// unchanged.
const unsigned char* u8(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

// Chosen for non-const arrays. data() first detaches the array from any copy sharing its bytes, so
// writing through this pointer leaves a const original such as plain intact.
unsigned char* u8(QByteArray& b)
{
    return reinterpret_cast<unsigned char*>(b.data());
}

std::string bytes(const QByteArray& b)
{
    // The length is passed explicitly, because keys, IVs and ciphertext may contain zero bytes
    // that would otherwise end the string early.
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QByteArray qbytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<int>(s.size()));
}

QByteArray unhex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

QByteArray xorBlocks(const QByteArray& x, const QByteArray& y)
{
    // The result is as long as x, and y must be at least that long because it is read at the same
    // indexes.
    QByteArray out(x.size(), '\0');
    for (int i = 0; i < x.size(); ++i)
        out[i] = static_cast<char>(x[i] ^ y[i]);
    return out;
}

// SP 800-67 example: three independent keys, "The qufck brown fox jump".
const QByteArray kKey = unhex("0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
// 24 characters make exactly three 8-byte blocks, so no padding enters the vectors. Each block of
// kCipherEcb is the matching plaintext block enciphered on its own.
const QByteArray kPlain = QByteArrayLiteral("The qufck brown fox jump");
const QByteArray kCipherEcb = unhex("A826FD8CE53B855FCCE21C8112256FE668D5C05DD9B6B900");

QByteArray block(const QByteArray& b, int i)
{
    // i counts from zero: block 2 is bytes 16 to 23.
    return b.mid(8 * i, 8);
}

// A CBC vector from the block vector: with plaintext blocks P1^IV, P2^C1,
// P3^C2 the CBC ciphertext is C1 C2 C3.
QByteArray cbcPlainFor(const QByteArray& iv)
{
    // CBC XORs each plaintext block with the previous ciphertext block, or the IV for the first,
    // before enciphering it. XORing the same value in beforehand cancels that: (P1^IV)^IV is P1,
    // which enciphers to C1. The expected ciphertext is therefore kCipherEcb whatever IV a test
    // picks.
    return xorBlocks(block(kPlain, 0), iv) + xorBlocks(block(kPlain, 1), block(kCipherEcb, 0))
        + xorBlocks(block(kPlain, 2), block(kCipherEcb, 1));
}

QString hexOf(const unsigned char* digest)
{
    // Reads exactly SHA256_DIGEST_BYTES bytes and gives lower-case digits, the form used in the
    // expected digests.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), SHA256_DIGEST_BYTES).toHex());
}

QString encrypted(const char* text, const char* key)
{
    // Encrypt hands back an allocated buffer through the reference. The text is copied into the
    // QString before CryptLocalFree releases that buffer.
    char* out = nullptr;
    CommonUtils::Encrypt(text, key, out);
    const QString s = QString::fromLatin1(out);
    CommonUtils::CryptLocalFree(out);
    return s;
}

QByteArray decrypted(const char* text, const char* key)
{
    char* out = nullptr;
    CommonUtils::Decrypt(text, key, out);
    // A null result becomes a null array, and nothing needs to be freed.
    if (!out)
        return QByteArray();
    // The copy ends at the first zero byte, which is how the zero padding of a decrypted text
    // disappears.
    const QByteArray s(out);
    CommonUtils::CryptLocalFree(out);
    return s;
}

const char* orNull(const QByteArray& b)
{
    // Null and empty differ here: QByteArray() turns into a null pointer, while QByteArray("")
    // turns into a valid pointer to an empty string. The data tables rely on this to test both
    // cases. The pointer lives only as long as b.
    return b.isNull() ? nullptr : b.constData();
}

}

// The tests climb from the primitives to their users: SHA-256, single DES3 blocks, CBC contexts,
// the des3() string function, the hex, trim and random helpers, then CommonUtils encryption and
// the IMEI hash, and last Base64. A failure in an early group can therefore explain later ones.
// The tests share only the constant vectors and helpers above, so they do not depend on their
// order.
class TestCrypto : public QObject {
    Q_OBJECT
private slots:
    void sha256OneShot_data();
    void sha256OneShot();
    void sha256Incremental();
    void sha256Errors();

    void des3Block_data();
    void des3Block();
    void cipherCbcKnownAnswer();
    void cipherChainsAcrossCalls();
    void cipherInitRejects_data();
    void cipherInitRejects();
    void cipherLengths_data();
    void cipherLengths();

    void des3KnownAnswer();
    void des3KeyAndIvSizing();
    void des3Padding();

    void strToHex();
    void hexToStr_data();
    void hexToStr();
    void trimStr_data();
    void trimStr();
    void randomBytesCount_data();
    void randomBytesCount();
    void randomBytesIgnoreRand();

    void encryptRoundTrip_data();
    void encryptRoundTrip();
    void encryptTextFormat();
    void encryptTwiceDiffers();
    void decryptKnownAnswer();
    void decryptWrongKey();
    void encryptLongKey();
    void badArguments_data();
    void badArguments();

    void imeiHash_data();
    void imeiHash();

    void base64Vectors_data();
    void base64Vectors();
    void base64Results_data();
    void base64Results();
    void base64NullPointers();
};

void TestCrypto::sha256OneShot_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("digest");

    QTest::newRow("abc") << QByteArray("abc")
                         << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    // 56 bytes leave too little room in a 64-byte block for the padding byte and the 8-byte length
    // (56 + 1 + 8 = 65), so the padding spills into a second block.
    QTest::newRow("448 bits") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                              << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
    // A million bytes are exactly 15625 blocks of 64, so the padding gets a block of its own.
    QTest::newRow("million a") << QByteArray(1000000, 'a')
                               << "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
}

void TestCrypto::sha256OneShot()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, digest);
    unsigned char out[SHA256_DIGEST_BYTES] = {};
    QCOMPARE(sha256(u8(message), static_cast<size_t>(message.size()), out), 0);
    QCOMPARE(hexOf(out), digest);
}

void TestCrypto::sha256Incremental()
{
    // Uneven pieces across block boundaries give the one-shot digest.
    const QByteArray million(1000000, 'a');
    sha256_state state;
    Sha256_Init(&state);
    // The sizes hit different buffer states: 1 and 63 together fill a block, 64 passes through
    // whole, 65 leaves one byte over, and the large pieces span many blocks. One round is 5289
    // bytes, 41 more than a multiple of 64, so the next round starts at another offset.
    const int pieces[] = {1, 63, 64, 65, 1000, 4096};
    int at = 0;
    for (int i = 0; at < million.size(); ++i) {
        // The last piece is cut to what is left: after 189 full rounds 379 bytes remain, so pieces
        // 1, 63, 64 and 65 fit and the next one shrinks from 1000 to 186.
        const int n = qMin(pieces[i % 6], million.size() - at);
        Sha256_Update(&state, u8(million) + at, static_cast<size_t>(n));
        at += n;
    }
    unsigned char out[SHA256_DIGEST_BYTES];
    Sha256_Final(&state, out);
    QCOMPARE(hexOf(out), QStringLiteral("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"));

    // Final resets the state: the next message starts afresh.
    Sha256_Final(&state, out);
    // Nothing was added between the two Final calls, so this is the digest of the empty message.
    QCOMPARE(hexOf(out), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    Sha256_Update(&state, reinterpret_cast<const unsigned char*>("abc"), 3);
    Sha256_Final(&state, out);
    QCOMPARE(hexOf(out), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

void TestCrypto::sha256Errors()
{
    unsigned char out[SHA256_DIGEST_BYTES] = {};
    const unsigned char data[] = "abc";
    // The one-shot function refuses a length of 0, although Init and Final without data give a
    // valid digest. Callers with a possibly empty message have to expect -1.
    QCOMPARE(sha256(data, 0, out), -1);
    QCOMPARE(sha256(data, 3, nullptr), -1);
    QCOMPARE(sha256(nullptr, 3, out), -1);
    // Rejected calls must leave the output as it was. The cast makes a failure print numbers.
    for (unsigned char b : out)
        QCOMPARE(int(b), 0);
}

void TestCrypto::des3Block_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");

    for (int i = 0; i < 3; ++i)
        QTest::addRow("SP 800-67 block %d", i + 1) << kKey << block(kPlain, i) << block(kCipherEcb, i);
    // With three equal keys, encrypt-decrypt-encrypt collapses to single DES, so single-DES
    // vectors can test the triple cipher. In a byte of 01 only the parity bit is set, which DES
    // ignores.
    const QByteArray ones = unhex("010101010101010101010101010101010101010101010101");
    QTest::newRow("SP 800-20 variable text 1") << ones << unhex("8000000000000000") << unhex("95F8A5E5DD31D900");
    QTest::newRow("SP 800-20 variable text 2") << ones << unhex("4000000000000000") << unhex("DD7F121CA5015619");
    QTest::newRow("SP 800-20 variable text 3") << ones << unhex("2000000000000000") << unhex("2E8653104F3834EA");
    // The same key with only its first bit set, again repeated three times; here the key varies
    // and the plaintext stays fixed.
    const QByteArray k = unhex("8001010101010101");
    QTest::newRow("SP 800-20 variable key 1") << k + k + k << unhex("0000000000000000") << unhex("95A8D72813DAA94D");
}

void TestCrypto::des3Block()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);

    des3_key_s schedules;
    // One setup serves both directions.
    des3_key_setup(u8(key), &schedules);
    QByteArray out(8, '\0');
    des3_encrypt(u8(plain), &schedules, u8(out));
    QCOMPARE(out.toHex(), cipher.toHex());
    // Decryption starts from the table's ciphertext rather than from the result above, so each
    // direction is checked by itself.
    des3_decrypt(u8(cipher), &schedules, u8(out));
    QCOMPARE(out.toHex(), plain.toHex());
}

void TestCrypto::cipherCbcKnownAnswer()
{
    const QByteArray iv = unhex("F69F2445DF4F9B17");
    const QByteArray plain = cbcPlainFor(iv);

    // Algorithm 2 with a 24-byte key is the combination that init accepts; cipherInitRejects()
    // covers the others.
    crypto_cipher* ctx = crypto_cipher_init(2, u8(iv), u8(kKey), 24);
    QVERIFY(ctx);
    QByteArray out(24, '\0');
    QCOMPARE(crypto_cipher_encrypt(ctx, u8(plain), u8(out), 24), 0);
    crypto_cipher_deinit(ctx);
    QCOMPARE(out.toHex(), kCipherEcb.toHex());

    // A context carries its chain value from call to call, so decryption starts with a new one
    // that holds the original IV.
    ctx = crypto_cipher_init(2, u8(iv), u8(kKey), 24);
    QVERIFY(ctx);
    QCOMPARE(crypto_cipher_decrypt(ctx, u8(kCipherEcb), u8(out), 24), 0);
    crypto_cipher_deinit(ctx);
    QCOMPARE(out.toHex(), plain.toHex());
}

void TestCrypto::cipherChainsAcrossCalls()
{
    // One block per call continues the chain: the same as one call, also in place.
    const QByteArray iv = unhex("0001020304050607");
    const QByteArray plain = cbcPlainFor(iv);
    // Each direction needs its own context, as each keeps its own place in the chain.
    crypto_cipher* enc = crypto_cipher_init(2, u8(iv), u8(kKey), 24);
    crypto_cipher* dec = crypto_cipher_init(2, u8(iv), u8(kKey), 24);
    QVERIFY(enc && dec);
    QByteArray data = plain;
    // Input and output are the same memory. The second call works only if the context has kept the
    // ciphertext of the first block to XOR into the next.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(crypto_cipher_encrypt(enc, u8(data) + 8 * i, u8(data) + 8 * i, 8), 0);
    QCOMPARE(data.toHex(), kCipherEcb.toHex());
    // Two blocks and then one, to vary the split. When decrypting in place, each ciphertext block
    // has to be saved before it is overwritten, because the next block is XORed with it.
    QCOMPARE(crypto_cipher_decrypt(dec, u8(data), u8(data), 16), 0);
    QCOMPARE(crypto_cipher_decrypt(dec, u8(data) + 16, u8(data) + 16, 8), 0);
    QCOMPARE(data.toHex(), plain.toHex());
    crypto_cipher_deinit(enc);
    crypto_cipher_deinit(dec);
}

void TestCrypto::cipherInitRejects_data()
{
    QTest::addColumn<int>("alg");
    QTest::addColumn<int>("keyLen");
    QTest::addColumn<bool>("nullIv");
    QTest::addColumn<bool>("nullKey");

    // Each row spoils one argument and keeps the others valid, so the rejection has a single
    // cause.
    QTest::newRow("algorithm 1") << 1 << 24 << false << false;
    QTest::newRow("algorithm 3") << 3 << 24 << false << false;
    QTest::newRow("16-byte key") << 2 << 16 << false << false;
    QTest::newRow("32-byte key") << 2 << 32 << false << false;
    QTest::newRow("null iv") << 2 << 24 << true << false;
    QTest::newRow("null key") << 2 << 24 << false << true;
}

void TestCrypto::cipherInitRejects()
{
    QFETCH(int, alg);
    QFETCH(int, keyLen);
    QFETCH(bool, nullIv);
    QFETCH(bool, nullKey);
    // 32 bytes cover the longest key length in the table, so no row claims more bytes than exist.
    const QByteArray key(32, 'k');
    const QByteArray iv(8, 'i');
    // The cast gives both sides of QCOMPARE the same type.
    QCOMPARE(crypto_cipher_init(alg, nullIv ? nullptr : u8(iv), nullKey ? nullptr : u8(key),
                                static_cast<size_t>(keyLen)),
             static_cast<crypto_cipher*>(nullptr));
}

void TestCrypto::cipherLengths_data()
{
    QTest::addColumn<int>("len");
    QTest::addColumn<int>("result");

    // Zero blocks are accepted as a successful call that does nothing; 7 and 9 are refused because
    // the cipher does not pad.
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("7") << 7 << -1;
    QTest::newRow("8") << 8 << 0;
    QTest::newRow("9") << 9 << -1;
    QTest::newRow("32") << 32 << 0;
}

void TestCrypto::cipherLengths()
{
    QFETCH(int, len);
    QFETCH(int, result);
    const QByteArray iv(8, '\0');
    QByteArray in(32, 'p');
    // The filler shows whether anything was written.
    QByteArray out(32, '#');
    crypto_cipher* ctx = crypto_cipher_init(2, u8(iv), u8(kKey), 24);
    QVERIFY(ctx);
    QCOMPARE(crypto_cipher_encrypt(ctx, u8(in), u8(out), static_cast<size_t>(len)), result);
    QCOMPARE(crypto_cipher_decrypt(ctx, u8(in), u8(out), static_cast<size_t>(len)), result);
    crypto_cipher_deinit(ctx);
    // A rejected length must not leave a partial result: with 9, not even the first whole block
    // may be written.
    if (result != 0)
        QCOMPARE(out, QByteArray(32, '#'));
    QCOMPARE(crypto_cipher_encrypt(nullptr, u8(in), u8(out), 8), -1);
}

void TestCrypto::des3KnownAnswer()
{
    const QByteArray iv = unhex("1032547698BADCFE");
    const std::string plain = bytes(cbcPlainFor(iv));
    // The last argument selects the direction: true encrypts, false decrypts.
    QCOMPARE(qbytes(des3(plain, bytes(kKey), bytes(iv), true)).toHex(), kCipherEcb.toHex());
    QCOMPARE(qbytes(des3(bytes(kCipherEcb), bytes(kKey), bytes(iv), false)).toHex(), qbytes(plain).toHex());
}

void TestCrypto::des3KeyAndIvSizing()
{
    const std::string data = "sixteen byte msg";
    const std::string iv = "12345678";
    const std::string key = bytes(kKey);
    const std::string zeros16(16, '\0');

    // A longer key acts as its first 24 bytes.
    QCOMPARE(des3(data, key + "more key", iv, true), des3(data, key, iv, true));
    // A key of 8 bytes acts as that key and 16 zero bytes.
    const std::string k8 = key.substr(0, 8);
    // Padding the key by hand gives the reference for the short key.
    const std::string padded = des3(data, k8 + zeros16, iv, true);
    QCOMPARE(des3(data, k8, iv, true), padded);
    // Shows that the bytes after the eighth matter; otherwise the comparison above would also pass
    // if they were ignored.
    QVERIFY(padded != des3(data, key, iv, true));
    // The IV is cut or zero-padded to 8 bytes.
    QCOMPARE(des3(data, key, iv + "extra", true), des3(data, key, iv, true));
    // The explicit length of 8 is needed, since a string built from the literal alone would stop
    // at its first zero byte.
    QCOMPARE(des3(data, key, "1234", true), des3(data, key, std::string("1234\0\0\0\0", 8), true));
    QCOMPARE(des3(data, key, "", true), des3(data, key, std::string(8, '\0'), true));
}

void TestCrypto::des3Padding()
{
    const std::string key = bytes(kKey);
    const std::string iv(8, '\0');
    // Empty data gives empty output, with no padding block in either direction.
    QCOMPARE(des3("", key, iv, true), std::string());
    QCOMPARE(des3("", key, iv, false), std::string());

    const std::string five = des3("hello", key, iv, true);
    QCOMPARE(five.size(), size_t(8));
    QCOMPARE(five, des3(std::string("hello\0\0\0", 8), key, iv, true));
    // Sizes round up to a multiple of 8: 8 bytes stay 8 and 9 become 16. A full block gets no
    // extra one.
    QCOMPARE(des3("12345678", key, iv, true).size(), size_t(8));
    QCOMPARE(des3("123456789", key, iv, true).size(), size_t(16));
    // Decryption keeps the zero padding.
    QCOMPARE(des3(five, key, iv, false), std::string("hello\0\0\0", 8));
}

void TestCrypto::strToHex()
{
    // The literal starts with a zero byte, hence the explicit length. Bytes from 80 upwards are
    // negative where char is signed and must still give two digits each.
    QCOMPARE(StrToHex(std::string("\x00\x01\x7f\x80\xab\xff", 6)), std::string("00017F80ABFF"));
    QCOMPARE(StrToHex(""), std::string());
}

void TestCrypto::hexToStr_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("upper case") << QByteArray("00017F80ABFF") << unhex("00017F80ABFF");
    QTest::newRow("lower case") << QByteArray("00017f80abff") << unhex("00017F80ABFF");
    QTest::newRow("mixed case") << QByteArray("aBcD") << unhex("ABCD");
    // The last digit of an odd-length text becomes the high half of its byte, so ABC gives AB C0.
    QTest::newRow("odd length") << QByteArray("ABC") << unhex("ABC0");
    QTest::newRow("one digit") << QByteArray("7") << unhex("70");
    // A character that is no hex digit counts as 0 instead of being skipped: 1g gives 10 and 2z
    // gives 20.
    QTest::newRow("other characters keep their place") << QByteArray("1g2z") << unhex("1020");
    QTest::newRow("empty") << QByteArray("") << QByteArray();
}

void TestCrypto::hexToStr()
{
    QFETCH(QByteArray, hex);
    QFETCH(QByteArray, bytes);
    // The fetched variable bytes hides the helper of that name, so the helper is called with a
    // leading ::.
    QCOMPARE(qbytes(HexToStr(::bytes(hex))).toHex(), bytes.toHex());
}

void TestCrypto::trimStr_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("left");   // null: the default set
    QTest::addColumn<QByteArray>("right");  // null: the default set
    QTest::addColumn<QByteArray>("expected");

    const QByteArray null;
    QTest::newRow("default sets") << QByteArray(" \t\r\nabc def\r\n\t ") << null << null << QByteArray("abc def");
    QTest::newRow("only whitespace") << QByteArray(" \t\r\n ") << null << null << QByteArray("");
    // An empty set is not the default set: it trims no characters on its side.
    QTest::newRow("empty sets keep spaces") << QByteArray("  a  ") << QByteArray("") << QByteArray("")
                                            << QByteArray("  a  ");
    // Trailing zero bytes are removed even when both sets are empty. The length is given because
    // the literal contains zeros.
    QTest::newRow("trailing zeros go") << QByteArray("abc\0\0", 5) << QByteArray("") << QByteArray("")
                                       << QByteArray("abc");
    QTest::newRow("inner zero stays") << QByteArray("a\0b\0", 4) << QByteArray("") << QByteArray("")
                                      << QByteArray("a\0b", 3);
    // The zeros have to go first: only then do the line feed and the space stand at the end, where
    // the right set can remove them.
    QTest::newRow("zeros then default set") << QByteArray("abc \n\0", 6) << null << null << QByteArray("abc");
    QTest::newRow("only zeros") << QByteArray("\0\0", 2) << QByteArray("") << QByteArray("") << QByteArray("");
    QTest::newRow("own sets") << QByteArray("xxabcyy") << QByteArray("x") << QByteArray("y") << QByteArray("abc");
    // The left set takes a and the right set takes b, which leaves nothing; trimming must cope
    // with the ends meeting.
    QTest::newRow("sets meet") << QByteArray("ab") << QByteArray("a") << QByteArray("b") << QByteArray("");
    QTest::newRow("empty text") << QByteArray("") << null << null << QByteArray("");
}

void TestCrypto::trimStr()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QByteArray, expected);
    // Compared as hex, so that a leftover zero byte shows up in a failure message.
    QCOMPARE(qbytes(TrimStr(bytes(text), orNull(left), orNull(right))).toHex(), expected.toHex());
}

void TestCrypto::randomBytesCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("size");

    // Requests above 128 are cut to 128 without an error, and negative ones give an empty string.
    // A caller that needs more has to check the size.
    QTest::newRow("200") << 200 << 128;
    QTest::newRow("129") << 129 << 128;
    QTest::newRow("128") << 128 << 128;
    QTest::newRow("8") << 8 << 8;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("-1") << -1 << 0;
}

void TestCrypto::randomBytesCount()
{
    QFETCH(int, count);
    QFETCH(int, size);
    QCOMPARE(GetRandomBytes(count).size(), size_t(size));
}

void TestCrypto::randomBytesIgnoreRand()
{
    // The bytes must not follow the C library generator, whose unseeded
    // sequence is the same in every process.
    std::srand(1);
    const std::string first = GetRandomBytes(16);
    // The same seed again: bytes drawn from rand() would repeat and make both strings equal. Two
    // independent 16-byte values practically never match.
    std::srand(1);
    const std::string second = GetRandomBytes(16);
    QVERIFY(first != second);
    QVERIFY(GetRandomBytes(128) != GetRandomBytes(128));
}

void TestCrypto::encryptRoundTrip_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("hexLength");

    // The hex length is 16 digits for the IV plus two per byte of the padded text. 9 characters
    // pad to 16 bytes, giving 16 + 32 = 48; 100 pad to 104, giving 16 + 208 = 224. An empty text
    // leaves the IV alone.
    QTest::newRow("0") << 0 << 16;
    QTest::newRow("1") << 1 << 32;
    QTest::newRow("7") << 7 << 32;
    QTest::newRow("8") << 8 << 32;
    QTest::newRow("9") << 9 << 48;
    QTest::newRow("100") << 100 << 224;
}

void TestCrypto::encryptRoundTrip()
{
    QFETCH(int, length);
    QFETCH(int, hexLength);
    QByteArray text;
    // Cycles through the printable characters from ! to z, so no zero byte can end the text early.
    // With length 0, constData() still points to an empty string, so this is not the null-text
    // case.
    for (int i = 0; i < length; ++i)
        text += char('!' + i % 90);
    const char* key = "a key of the caller";

    const QString hex = encrypted(text.constData(), key);
    QCOMPARE(hex.size(), hexLength);
    // \A and \z tie the match to the whole string; $ would also accept a line feed at the end.
    QVERIFY2(QRegularExpression("\\A[0-9A-F]*\\z").match(hex).hasMatch(), qPrintable(hex));
    QCOMPARE(decrypted(hex.toLatin1().constData(), key), text);
}

void TestCrypto::encryptTextFormat()
{
    // Hex of the IV, then the CBC ciphertext of the zero-padded text under
    // the zero-padded key and that IV.
    const QByteArray text("format check text");
    const QByteArray key("short key");
    const QByteArray raw = QByteArray::fromHex(encrypted(text.constData(), key.constData()).toLatin1());
    // 8 bytes of IV, then the 17 characters padded to 24.
    QCOMPARE(raw.size(), 8 + 24);

    const QByteArray key24 = key + QByteArray(24 - key.size(), '\0');
    const QByteArray padded = text + QByteArray(24 - text.size(), '\0');
    QByteArray expected(24, '\0');
    // The first 8 bytes of raw serve as the IV, so the expected ciphertext is rebuilt with the
    // same random value that Encrypt chose.
    crypto_cipher* ctx = crypto_cipher_init(2, u8(raw), u8(key24), 24);
    QVERIFY(ctx);
    QCOMPARE(crypto_cipher_encrypt(ctx, u8(padded), u8(expected), 24), 0);
    crypto_cipher_deinit(ctx);
    QCOMPARE(raw.mid(8).toHex(), expected.toHex());
}

void TestCrypto::encryptTwiceDiffers()
{
    const QString first = encrypted("same text", "same key");
    const QString second = encrypted("same text", "same key");
    QVERIFY(first != second);
    // The first 16 digits are the IV, so every call has to draw a new one. Decryption reads it
    // from the text, which is why both results still decrypt below.
    QVERIFY(first.left(16) != second.left(16));
    QCOMPARE(decrypted(first.toLatin1().constData(), "same key"), QByteArray("same text"));
    QCOMPARE(decrypted(second.toLatin1().constData(), "same key"), QByteArray("same text"));
}

// With a zero IV the first CBC block equals the plain block cipher, so the SP 800-67 vector fits
// directly after 16 zero digits. The key is passed as a C string, which works because none of its
// 24 bytes is zero.
void TestCrypto::decryptKnownAnswer()
{
    // A text written elsewhere: zero IV and the SP 800-67 first block.
    QCOMPARE(decrypted("0000000000000000A826FD8CE53B855F", kKey.constData()), QByteArray("The qufc"));
    QCOMPARE(decrypted("0000000000000000a826fd8ce53b855f", kKey.constData()), QByteArray("The qufc"));
}

void TestCrypto::decryptWrongKey()
{
    const QString hex = encrypted("secret text!", "right key");
    char* out = nullptr;
    // Called directly rather than through decrypted(), to check the returned pointer itself. A
    // wrong key is not reported: the format carries no check value, so the caller gets a text of
    // arbitrary bytes.
    CommonUtils::Decrypt(hex.toLatin1().constData(), "wrong key", out);
    QVERIFY(out);
    QVERIFY(QByteArray(out) != QByteArray("secret text!"));
    // 12 characters were padded to 16 bytes, so a properly ended result cannot be longer than
    // that.
    QVERIFY(std::strlen(out) <= 16);
    CommonUtils::CryptLocalFree(out);
}

void TestCrypto::encryptLongKey()
{
    const char* longKey = "0123456789abcdefghijklmnopqrstuvwxyz";
    const QString hex = encrypted("long key text", longKey);
    // The key has 36 characters; decrypting with its first 24 shows that the rest does not take
    // part.
    QCOMPARE(decrypted(hex.toLatin1().constData(), "0123456789abcdefghijklmn"), QByteArray("long key text"));
}

void TestCrypto::badArguments_data()
{
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<QByteArray>("text");  // null: a null pointer
    QTest::addColumn<QByteArray>("key");   // null: a null pointer

    const QByteArray null;
    QTest::newRow("encrypt null text") << true << null << QByteArray("k");
    QTest::newRow("encrypt null key") << true << QByteArray("t") << null;
    QTest::newRow("decrypt null text") << false << null << QByteArray("k");
    QTest::newRow("decrypt null key") << false << QByteArray("00000000000000000000000000000000") << null;
    // 15 digits, one fewer than the 16 that the IV takes.
    QTest::newRow("decrypt shorter than the IV") << false << QByteArray("0123456789ABCDE") << QByteArray("k");
    QTest::newRow("decrypt empty") << false << QByteArray("") << QByteArray("k");
}

void TestCrypto::badArguments()
{
    QFETCH(bool, encrypt);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, key);
    char* out = nullptr;
    if (encrypt)
        CommonUtils::Encrypt(orNull(text), orNull(key), out);
    else
        CommonUtils::Decrypt(orNull(text), orNull(key), out);
    // On failure the caller gets an allocated empty string, not a null pointer, and has to free it
    // like any other result.
    QVERIFY(out);
    QCOMPARE(out[0], '\0');
    CommonUtils::CryptLocalFree(out);
    // Freeing a null pointer is allowed.
    CommonUtils::CryptLocalFree(nullptr);
}

void TestCrypto::imeiHash_data()
{
    QTest::addColumn<QByteArray>("imei");  // null: a null pointer
    QTest::addColumn<bool>("nullOut");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("lines");

    // These texts are compared exactly, including their spelling and the line feed at the end.
    const QString enter = "[Handle_imei_reverse]enter.\n";
    const QString reversed = "[Handle_imei_reverse]out success.\n";
    const QString done = "[Handle_imei_hash]get out sucess.\n";
    QTest::newRow("15 digits") << QByteArray("490154203237518") << false << true
                               << QStringList({enter, reversed, done});
    // 23 characters is the longest accepted input; one more fails in the reversal step, before any
    // hashing.
    QTest::newRow("23 characters") << QByteArray("12345678901234567890123") << false << true
                                   << QStringList({enter, reversed, done});
    QTest::newRow("24 characters") << QByteArray("123456789012345678901234") << false << false
                                   << QStringList({enter, "[Handle_imei_reverse]out_para_len error.\n",
                                                   "[Handle_imei_hash]reverse imei failed.\n"});
    // Reversing nothing succeeds; it is the hash step that fails on an empty message.
    QTest::newRow("empty") << QByteArray("") << false << false
                           << QStringList({enter, reversed, "[Handle_imei_hash]hash imei failed.\n"});
    QTest::newRow("null imei") << QByteArray() << false << false << QStringList("[Handle_imei_hash]null para.\n");
    QTest::newRow("null out") << QByteArray("1") << true << false << QStringList("[Handle_imei_hash]null para.\n");
}

void TestCrypto::imeiHash()
{
    QFETCH(QByteArray, imei);
    QFETCH(bool, nullOut);
    QFETCH(bool, ok);
    QFETCH(QStringList, lines);

    // Larger than the 44 characters of a result, so that writes beyond them become visible.
    QByteArray out(64, '#');
    LogCapture log;
    QCOMPARE(CommonUtils::Handle_IMEI_Hash(orNull(imei), nullOut ? nullptr : out.data()), ok);
    QCOMPARE(log.lines(QtDebugMsg), lines);

    if (!ok) {
        // A failed call leaves the caller's buffer as it was, so its content must not be taken for
        // a hash.
        QCOMPARE(out, QByteArray(64, '#'));
        return;
    }
    QByteArray reversedImei = imei;
    // The reference is computed with Qt's own SHA-256 and Base64, independently of the code under
    // test.
    std::reverse(reversedImei.begin(), reversedImei.end());
    const QByteArray expected = QCryptographicHash::hash(reversedImei, QCryptographicHash::Sha256).toBase64();
    // The 32 digest bytes form 11 groups of up to three, and each group gives four characters.
    QCOMPARE(expected.size(), 44);
    QCOMPARE(out.left(44), expected);
    // The function writes no terminating zero: the byte after the 44 characters is untouched, so
    // the caller has to end the string.
    QCOMPARE(out.mid(44), QByteArray(20, '#'));
}

void TestCrypto::base64Vectors_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("encoded");

    // One, two and three bytes in the last group give two, one and no padding characters.
    QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
    QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
    QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
    QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
    QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
    QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
    // Contains a zero byte, bytes with the high bit set, and values that encode to + and /.
    QTest::newRow("all byte values") << unhex("00FFFE80017F3E3F") << QByteArray("AP/+gAF/Pj8=");
}

void TestCrypto::base64Vectors()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, encoded);

    // Exact capacity; the guard bytes after it stay untouched.
    QByteArray out(encoded.size() + 4, '#');
    // The length argument works both ways: the capacity goes in and the number of bytes written
    // comes out.
    int outLen = encoded.size();
    QCOMPARE(cl_base64Encode(plain.constData(), plain.size(), out.data(), &outLen), 0);
    QCOMPARE(outLen, encoded.size());
    QCOMPARE(out, encoded + "####");

    QByteArray back(plain.size() + 4, '#');
    // Set again, because the encoder overwrote it. For Zg== a capacity of 1 is enough, since
    // padding characters need no room.
    outLen = plain.size();
    QCOMPARE(cl_base64Decode(encoded.constData(), encoded.size(), back.data(), &outLen), 0);
    QCOMPARE(outLen, plain.size());
    QCOMPARE(back.toHex(), (plain + "####").toHex());
}

void TestCrypto::base64Results_data()
{
    QTest::addColumn<bool>("encode");
    QTest::addColumn<QByteArray>("in");  // null: a null pointer
    QTest::addColumn<int>("inLen");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("outLen");
    QTest::addColumn<QByteArray>("written");

    const QByteArray null;
    const QByteArray none;
    // Result 1 stands for a missing or empty input, 6 for too little capacity and -1 for text that
    // cannot be decoded. The length becomes 0 with 1 and -1, but keeps the given capacity with 6.
    QTest::newRow("encode null input") << true << null << 3 << 16 << 1 << 0 << none;
    QTest::newRow("encode length 0") << true << QByteArray("foo") << 0 << 16 << 1 << 0 << none;
    QTest::newRow("encode zero capacity") << true << QByteArray("foo") << 3 << 0 << 6 << 0 << none;
    // foob needs 8 characters. With room for 7 nothing is written, not even the first complete
    // group, and the length stays 7 rather than naming the size needed.
    QTest::newRow("encode capacity one short") << true << QByteArray("foob") << 4 << 7 << 6 << 7 << none;
    QTest::newRow("encode capacity larger") << true << QByteArray("fo") << 2 << 16 << 0 << 4 << QByteArray("Zm8=");
    QTest::newRow("decode null input") << false << null << 4 << 16 << 1 << 0 << none;
    QTest::newRow("decode length 0") << false << QByteArray("Zm9v") << 0 << 16 << 1 << 0 << none;
    QTest::newRow("decode zero capacity") << false << QByteArray("Zm9v") << 4 << 0 << 6 << 0 << none;
    QTest::newRow("decode capacity one short") << false << QByteArray("Zm9vYmFy") << 8 << 5 << 6 << 5 << none;
    QTest::newRow("decode only padding") << false << QByteArray("====") << 4 << 16 << -1 << 0 << none;
    QTest::newRow("decode one character") << false << QByteArray("Q") << 1 << 16 << -1 << 0 << none;
    // A single character after the full group holds only 6 bits, too few for a byte, so the text
    // is refused.
    QTest::newRow("decode lone last character") << false << QByteArray("Zm9vY") << 5 << 16 << -1 << 0 << none;
    // The valid first group is not delivered: a text that fails to decode leaves the output
    // untouched.
    QTest::newRow("decode outside alphabet") << false << QByteArray("Zm9v!A==") << 8 << 16 << -1 << 0 << none;
    QTest::newRow("decode line break") << false << QByteArray("Zm9v\nYmFy") << 9 << 16 << -1 << 0 << none;
    QTest::newRow("decode unpadded") << false << QByteArray("Zm8") << 3 << 16 << 0 << 2 << QByteArray("fo");
    // Decoding ends at the first padding character, and the four characters after it are ignored
    // without an error.
    QTest::newRow("decode stops at padding") << false << QByteArray("Zg==Zm9v") << 8 << 16 << 0 << 1
                                             << QByteArray("f");
    // A positive input length does not limit the read: with length 1 all eight characters are
    // decoded. The input therefore has to end with a zero byte.
    QTest::newRow("decode reads to the zero byte") << false << QByteArray("Zm9vYmFy") << 1 << 16 << 0 << 6
                                                   << QByteArray("foobar");
}

void TestCrypto::base64Results()
{
    QFETCH(bool, encode);
    QFETCH(QByteArray, in);
    QFETCH(int, inLen);
    QFETCH(int, capacity);
    QFETCH(int, result);
    QFETCH(int, outLen);
    QFETCH(QByteArray, written);

    const int guard = 16;
    // The guard bytes behind the stated capacity reveal a write past it, and keep the buffer
    // non-empty when the capacity is 0.
    QByteArray out(capacity + guard, '#');
    int length = capacity;
    const int rc = encode ? cl_base64Encode(orNull(in), inLen, out.data(), &length)
                          : cl_base64Decode(orNull(in), inLen, out.data(), &length);
    QCOMPARE(rc, result);
    QCOMPARE(length, outLen);
    // Compares the whole buffer: the expected bytes first, then untouched filler up to the end of
    // the guard.
    QCOMPARE(out, written + QByteArray(capacity + guard - written.size(), '#'));
}

void TestCrypto::base64NullPointers()
{
    int n = 8;
    QCOMPARE(cl_base64Encode("foo", 3, nullptr, &n), 1);
    QCOMPARE(n, 0);
    // The failed call set the length to 0, so it is filled in again to make the second check
    // meaningful.
    n = 8;
    QCOMPARE(cl_base64Decode("Zm9v", 4, nullptr, &n), 1);
    QCOMPARE(n, 0);
    // Not initialized, as neither call gets far enough to use it: a null length pointer is refused
    // with 1.
    char buf[8];
    QCOMPARE(cl_base64Encode("foo", 3, buf, nullptr), 1);
    QCOMPARE(cl_base64Decode("Zm9v", 4, buf, nullptr), 1);
}

QTEST_GUILESS_MAIN(TestCrypto)
#include "tst_crypto.moc"
